// Embedded backend speed: a 64 KiB slot saved and loaded, and the top 20 of a 100,000-record board.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend/embedded_backend.h"
#include "platform/core/dispatch.h"
#include "platform/core/log.h"

namespace {

using eng::Backend;
using eng::BackendCallback;
using eng::BackendResult;

// Runs one call to its answer, the way a frame loop would.
BackendResult finish(const std::function<void(BackendCallback)>& start) {
  // The callback writes into this local by reference, so the function must not return before the
  // answer arrives. An answer given during start skips the loop, and a call that never answers
  // would spin here forever.
  std::optional<BackendResult> out;
  start([&](const BackendResult& r) { out = r; });
  while (!out) eng::Dispatch::run_pending();
  return *out;
}

// A throwaway backend in its own temporary directory. Each benchmark creates one, so no records
// carry over between them.
struct Store {
  std::string dir;
  std::unique_ptr<eng::EmbeddedBackend> backend;

  Store() {
    eng::Log::set_stderr(false);
    // mkdtemp replaces the X's in place, which is why the pattern is a writable string.
    std::string pattern = std::filesystem::temp_directory_path().string() + "/korveland-bench-XXXXXX";
    dir = mkdtemp(pattern.data()) ? pattern : "";
    backend = std::make_unique<eng::EmbeddedBackend>(
        eng::EmbeddedBackendOptions{.db_path = dir + "/backend.sqlite", .locale = "en_US"});
    finish([&](BackendCallback cb) { backend->sign_in_guest(cb); });
  }
  ~Store() {
    // The backend goes first, so that its database is no longer in use when the directory is
    // deleted. The error_code overload keeps a failed removal from throwing out of the destructor.
    backend.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

std::string save_text() {
  std::string value = "|||||";
  const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // The text is the same on every run. The multiplier is 49 modulo 64, so the index runs 0, 49, 34
  // and so on, giving A, x, i, and visits all 64 characters before repeating.
  for (size_t i = 0; value.size() < 64 * 1024; ++i) value.push_back(alphabet[(i * 2654435761u) % 64]);
  value.resize(64 * 1024);
  return value;
}

void BM_StorageSave64KiB(benchmark::State& state) {
  Store store;
  std::string value = save_text();
  // Picks the character to change on each pass by flipping its lowest bit, so the length stays 64
  // KiB. The first pass turns the leading '|' into '}'.
  size_t n = 0;
  for (auto _ : state) {
    // A save that changes nothing writes nothing; every real save carries new text.
    value[n++ % value.size()] ^= 1;
    BackendResult r = finish([&](BackendCallback cb) { store.backend->storage_save("savedata", value, true, cb); });
    if (!r.ok()) state.SkipWithError("save failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(value.size()));
}
BENCHMARK(BM_StorageSave64KiB)->Unit(benchmark::kMillisecond);

void BM_StorageLoad64KiB(benchmark::State& state) {
  Store store;
  std::string value = save_text();
  // Saved once before the loop, so only loading is timed.
  finish([&](BackendCallback cb) { store.backend->storage_save("savedata", value, true, cb); });
  for (auto _ : state) {
    BackendResult r = finish([&](BackendCallback cb) { store.backend->storage_load("savedata", cb); });
    // The values are read only after a successful answer, and only the length is compared, which
    // keeps the check cheap inside the timed loop.
    if (!r.ok() || r.values["StorageValue"].get_ref<const std::string&>().size() != value.size())
      state.SkipWithError("load failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(value.size()));
}
BENCHMARK(BM_StorageLoad64KiB)->Unit(benchmark::kMillisecond);

// Fills the board in one transaction beside the store: posting 100,000 records one by one
// would spend the setup in fsyncs.
bool fill_board(const std::string& path, const char* board, int records) {
  // This is a second connection to the database file that the store's backend has open.
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
  // The recursive part counts from 1 to ?2, one record per number. Scores are scattered over 0 to
  // 50020, for example 7919 for i = 1 and 5412 for i = 7. With 100,000 records they must repeat: i
  // and i + 50021 tie. All records share one account id, while their record ids differ.
  const char* sql =
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?2) "
      "INSERT INTO records(board, record_id, account_id, score, extra, seq) "
      "SELECT ?1, 'player-' || i, (SELECT account_id FROM installs LIMIT 1), (i * 7919) % 50021, '3_-1200_US', i "
      "FROM n";
  sqlite3_stmt* st = nullptr;
  bool ok = sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK;
  if (ok) {
    // SQLITE_STATIC makes no copy, so the board name must stay alive until the statement has run.
    sqlite3_bind_text(st, 1, board, -1, SQLITE_STATIC);
    sqlite3_bind_int(st, 2, records);
    // The insert returns no rows, so a single step runs it to the end.
    ok = sqlite3_step(st) == SQLITE_DONE;
  }
  // Finalizing a null statement does nothing, so this also serves the path where preparing failed.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return ok;
}

void BM_LeaderboardRange20Of100k(benchmark::State& state) {
  Store store;
  const char* board = "pelvox-leaderboard-188B2CB4-17D71130";
  if (!fill_board(store.dir + "/backend.sqlite", board, 100000)) {
    state.SkipWithError("could not fill the board");
    return;
  }
  for (auto _ : state) {
    BackendResult r = finish([&](BackendCallback cb) { store.backend->leaderboard_range(board, 0, 20, cb); });
    // The board holds far more than 20 records, so a shorter page counts as a failure.
    if (!r.ok() || r.values["Items"].size() != 20) state.SkipWithError("range failed");
  }
}
BENCHMARK(BM_LeaderboardRange20Of100k)->Unit(benchmark::kMillisecond);

}  // namespace
