// Processes that open a new data folder at the same moment: eight operator credits and one game,
// round after round. Every credit that reported success is in the wallet exactly once, and there
// is one account.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend/embedded_backend.h"
#include "platform/backend/operator_commands.h"
#include "tests/support/fake_backend.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

constexpr int kRounds = 25;
constexpr int kOperators = 8;

std::int64_t count_rows(const std::string& db, const char* table) {
  sqlite3* raw = nullptr;
  std::int64_t n = -1;
  if (sqlite3_open_v2(db.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    const std::string sql = std::string("SELECT COUNT(*) FROM ") + table;
    if (sqlite3_prepare_v2(raw, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(raw);
  return n;
}

// Starts `body` in a child that waits for the gate pipe to close first, so every child starts at once.
pid_t start_child(const int gate[2], const std::function<int()>& body) {
  pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::close(gate[1]);
  char c;
  while (::read(gate[0], &c, 1) < 0) {
  }
  int code = 100;
  try {
    code = body();
  } catch (...) {
  }
  ::_exit(code);
}

int exit_code(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(FreshFolderRace, EveryCreditThatReportedSuccessIsInTheWalletOnceAndThereIsOneAccount) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  int refused = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string folder = dir.file("round-" + std::to_string(round));
    std::filesystem::create_directories(folder);
    const std::string db = folder + "/backend.sqlite";
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);

    std::vector<pid_t> operators;
    for (int i = 0; i < kOperators; ++i) {
      // Powers of two: the sum of those that reported success names exactly which ones they were.
      const std::string amount = std::to_string(1 << i);
      operators.push_back(start_child(gate, [&db, amount] {
        std::ostringstream out, err;
        return run_backend_command(db, {"credit-diamond", amount}, out, err);
      }));
    }
    const pid_t game = start_child(gate, [&db] {
      EmbeddedBackend backend(EmbeddedBackendOptions{.db_path = db, .locale = "ko_KR"});
      auto in = run_backend_call([&](BackendCallback cb) { backend.sign_in_guest(cb); });
      if (!in || !in->ok()) return 1;
      auto init = run_backend_call([&](BackendCallback cb) { backend.wallet_init(cb); });
      return init && init->ok() ? 0 : 2;
    });
    ::close(gate[0]);
    ::close(gate[1]);  // opens the gate: every child's read returns

    std::int64_t credited = 0;
    for (int i = 0; i < kOperators; ++i) {
      const int code = exit_code(operators[i]);
      if (code == 0)
        credited += 1 << i;
      else
        ++refused;
    }
    EXPECT_EQ(exit_code(game), 0) << "the game signed in and read its wallet";

    std::ostringstream out, err;
    ASSERT_EQ(run_backend_command(db, {"wallet"}, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("DD " + std::to_string(credited) + "\n"), std::string::npos) << out.str();
    EXPECT_EQ(count_rows(db, "accounts"), 1);
    EXPECT_EQ(count_rows(db, "installs"), 1);
    for (const auto& e : std::filesystem::directory_iterator(folder))
      EXPECT_EQ(e.path().filename().string().find("unusable"), std::string::npos) << e.path();
  }
  // A credit may be refused (it then says so and writes nothing), but a healthy folder refuses none.
  EXPECT_EQ(refused, 0);
}

}  // namespace
}  // namespace eng
