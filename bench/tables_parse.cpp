// Parses the five design table files shipped in assets/tables/, reporting time and peak heap use.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>

#include "data/json.h"
#include "platform/core/log.h"

namespace {

// Measures how long the design tables take to parse and how far the heap grows meanwhile. The
// replaced global new and delete send the program's ordinary allocations through two helpers that
// keep a live byte count and its peak. The benchmark hands the file texts to game::json once, then
// on each pass drops the parsed tables, lowers the peak to the live level and parses again.
std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};
constexpr std::size_t kHeader = 16;  // keeps the default new alignment

// Stores the requested size in front of the block so that counted_free can subtract the same
// amount. A request for 100 bytes takes 116 from malloc but counts as 100.
void* counted_alloc(std::size_t n) {
  void* base = std::malloc(n + kHeader);
  if (!base) throw std::bad_alloc();
  *static_cast<std::size_t*>(base) = n;
  // fetch_add returns the old value, so n is added again to get the level after this allocation.
  std::size_t live = g_live.fetch_add(n) + n;
  std::size_t peak = g_peak.load();
  // A failed exchange reloads peak, so the loop ends once this thread stores its level or another
  // has stored one at least as high.
  while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
  }
  return static_cast<char*>(base) + kHeader;
}

// The pointer must come from counted_alloc, since the size is read from the 16 bytes before it.
void counted_free(void* p) {
  if (!p) return;
  char* base = static_cast<char*>(p) - kHeader;
  g_live.fetch_sub(*reinterpret_cast<std::size_t*>(base));
  std::free(base);
}

// The file of `key` in the folder: its name ends with "_" + key + ".json" (the version id comes first).
std::string find_table(const std::filesystem::path& dir, std::string_view key) {
  std::string suffix(1, '_');
  suffix.append(key).append(".json");
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = e.path().filename().string();
    // The length check comes first because the subtraction would wrap for a name shorter than the
    // suffix. Key "strs" matches "8390_strs.json".
    if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      std::ifstream in(e.path(), std::ios::binary);
      std::ostringstream s;
      s << in.rdbuf();
      return s.str();
    }
  }
  return {};
}

void BM_ParseShippedTables(benchmark::State& state) {
  eng::Log::set_stderr(false);
  // GAME_BENCH_TABLES_DIR points the bench at another folder of the five files.
  const char* override_dir = std::getenv("GAME_BENCH_TABLES_DIR");
  const std::filesystem::path dir =
      override_dir ? std::filesystem::path(override_dir) : std::filesystem::path(GAME_ASSETS_DIR) / "tables";
  game::json::Reset();
  std::size_t bytes = 0;
  for (auto key : game::json::file_keys) {
    std::string text = find_table(dir, key);
    if (text.empty()) {
      state.SkipWithError(("no table file for \"" + std::string(key) + "\" in " + dir.string()).c_str());
      return;
    }
    // Counted before the text is moved away.
    bytes += text.size();
    game::json::SetDownload(std::string(key), std::move(text));
  }
  std::size_t peak_growth = 0;
  for (auto _ : state) {
    game::json::ResetTables();
    // Taken after the reset, so the previous pass's tables do not count. Setting the peak to the
    // same level keeps the unsigned difference from wrapping.
    const std::size_t before = g_live.load();
    g_peak.store(before);
    bool ok = game::json::ParsingJson();
    peak_growth = std::max(peak_growth, g_peak.load() - before);
    if (!ok) {
      state.SkipWithError("the shipped tables failed to parse; see the log");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
  state.counters["input_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
  state.counters["peak_heap_MB"] = static_cast<double>(peak_growth) / (1024.0 * 1024.0);
  game::json::Reset();
}
BENCHMARK(BM_ParseShippedTables)->Unit(benchmark::kMillisecond);

}  // namespace

// These forms must stay together: a block from one side handled by the default other side would be
// freed at the wrong address.
void* operator new(std::size_t n) { return counted_alloc(n); }
void* operator new[](std::size_t n) { return counted_alloc(n); }
void operator delete(void* p) noexcept { counted_free(p); }
void operator delete[](void* p) noexcept { counted_free(p); }
void operator delete(void* p, std::size_t) noexcept { counted_free(p); }
void operator delete[](void* p, std::size_t) noexcept { counted_free(p); }
