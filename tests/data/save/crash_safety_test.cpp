// Crash safety of the local save: a child process saves in a loop and is killed with SIGKILL at
// random moments; every next start must find the last complete save (or the one after it, when
// that one completed unreported), never a damaged or empty one, and no leftovers.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "data/nanoo_data.h"
#include "data/userData.h"
#include "platform/core/log.h"
#include "platform/io/app_paths.h"
#include "platform/io/files.h"
#include "tests/support/temp_dir.h"

extern char** environ;

using namespace game;

namespace {

constexpr const char* kChildDir = "SAVE_CRASH_CHILD_DIR";
constexpr const char* kChildFrom = "SAVE_CRASH_CHILD_FROM";
constexpr int kReportFd = 100;

// The late-game model with its save counter set to `seq`.
void late_game_model(long seq) {
  static const std::string text =
      eng::fs::read(std::string(GAME_FIXTURES_DIR) + "/save/late_game.txt").value_or("");
  ASSERT_TRUE(nanoo_data::MakeLoadData(text));
  userData::set_loaded(true);
  userData::data_outgame["SAVE_SEQ"] = std::to_string(seq);
}

long seq_of(const std::string& text) {
  const size_t at = text.find("\"SAVE_SEQ\":\"");
  return at == std::string::npos ? -1 : std::atol(text.c_str() + at + 12);
}

// In a child started by the crash test it saves until it is killed, reporting each finished save
// on the report pipe; run plainly it checks that a run of saves always leaves the newest one.
TEST(SaveCrashChild, EachSaveInALoopLeavesTheNewestCompleteSave) {
  const char* child_dir = std::getenv(kChildDir);
  test::TempDir own;
  eng::AppPaths::set_data_dir(child_dir ? child_dir : own.path());
  eng::Log::set_stderr(child_dir == nullptr);
  const long from = child_dir ? std::atol(std::getenv(kChildFrom)) : 0;
  late_game_model(from);
  for (long seq = from + 1; child_dir || seq <= from + 20; ++seq) {
    userData::data_outgame["SAVE_SEQ"] = std::to_string(seq);
    ASSERT_TRUE(userData::Save());
    if (child_dir) {
      const std::string line = std::to_string(seq) + "\n";
      if (::write(kReportFd, line.data(), line.size()) < 0) _exit(3);
    } else {
      EXPECT_EQ(seq_of(nanoo_data::Load()), seq);
    }
  }
  eng::AppPaths::set_data_dir("");
}

class SaveCrash : public testing::Test {
 protected:
  void TearDown() override {
    eng::AppPaths::set_data_dir("");
    userData::Reset();
  }
  // Starts the child on the data folder, its saves numbered from `from` + 1.
  pid_t spawn_child(const std::string& data_dir, long from, int report_write) {
    std::vector<std::string> env_text;
    for (char** e = environ; *e; ++e) env_text.emplace_back(*e);
    env_text.push_back(std::string(kChildDir) + "=" + data_dir);
    env_text.push_back(std::string(kChildFrom) + "=" + std::to_string(from));
    std::vector<char*> envp;
    for (auto& s : env_text) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string exe = "/proc/self/exe";
    std::string filter = "--gtest_filter=SaveCrashChild.EachSaveInALoopLeavesTheNewestCompleteSave";
    char* argv[] = {exe.data(), filter.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, report_write, kReportFd);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
  }
};

TEST_F(SaveCrash, AKilledSaveLeavesTheLastCompleteSaveAndNoLeftovers) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  std::mt19937 rng(20250308);
  long verified = 0;  // the save the last start found
  int kills = 0, mid_run = 0, cut_saves = 0;
  // Generous: under a loaded machine each child takes longer to start.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
  while (kills < 60 && std::chrono::steady_clock::now() < deadline) {
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    const pid_t pid = spawn_child(dir.path(), verified, fds[1]);
    ::close(fds[1]);
    ASSERT_GT(pid, 0);

    // Let it finish a few saves, then kill it somewhere in the middle of the next ones.
    long reported = verified;
    std::string pending;
    const int saves_before_kill = std::uniform_int_distribution<int>(0, 6)(rng);
    auto drain = [&](int timeout_ms) {
      pollfd p{fds[0], POLLIN, 0};
      if (::poll(&p, 1, timeout_ms) <= 0) return false;
      char buf[256];
      const ssize_t n = ::read(fds[0], buf, sizeof buf);
      if (n <= 0) return false;
      pending.append(buf, n);
      for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1))
        reported = std::max(reported, std::atol(pending.substr(0, nl).c_str()));
      return true;
    };
    while (reported < verified + saves_before_kill && drain(5000)) {
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own";
    while (drain(0)) {
    }
    ::close(fds[0]);
    ++kills;

    // The next start.
    eng::AppPaths::set_data_dir(dir.path());
    userData::Reset();
    cut_saves += eng::fs::list(nanoo_data::path_saveFolder()).size() > 1;
    const std::string text = nanoo_data::Load();
    const std::vector<std::string> left = eng::fs::list(nanoo_data::path_saveFolder());
    EXPECT_TRUE(left.empty() || left == std::vector<std::string>{"queue_gamedata.json"}) << left.size() << " files";
    if (reported == 0 && text.empty()) continue;  // killed before its first save
    ASSERT_TRUE(nanoo_data::MakeLoadData(text)) << "after kill " << kills;
    const long found = seq_of(text);
    EXPECT_TRUE(found == reported || found == reported + 1) << "found " << found << ", reported " << reported;
    mid_run += found > verified;
    verified = found;
  }
  RecordProperty("kills", kills);
  RecordProperty("cut_saves", cut_saves);
  EXPECT_GE(kills, 20);
  EXPECT_GT(mid_run, kills / 2) << "most kills came after some saves";
}

}  // namespace
