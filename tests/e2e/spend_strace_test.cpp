// The real binary killed at every rename of a stat upgrade's start (slow; skipped without strace):
// strace stops the game with SIGKILL at its n-th rename, for every n the uncut run reaches; the
// next start over what the kill left holds the gems and ideas of the start or those of the uncut
// run, and the uncut run's exactly when the stat's level was raised.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "data/userData.h"
#include "lobby/UpgradeStats.h"
#include "tests/e2e/startup_support.h"
#include "tests/lobby/lobby_world.h"

namespace {

using game::userData;
using lobby_test::LobbyWorld;

// strace's path from PATH, "" when it is not installed.
std::string find_strace() {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::string candidate = dir + "/strace";
    if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

struct State {
  int gems, ideas, level;  // ideas counted in pieces; the bought stat's level
  bool operator==(const State&) const = default;
};

std::string show(const State& s) {
  return std::to_string(s.gems) + " gems, " + std::to_string(s.ideas) + " pieces, level " + std::to_string(s.level);
}

const std::string& stat_key() {
  static const std::string key = "buff_" + game::UpgradeStats::uKey(3);
  return key;
}

// What the next start over `folder` reads.
State read(const std::string& folder) {
  LobbyWorld w(folder);
  w.frames(30);
  return {w.value("GEM"), w.value("IDEA") * 100 + w.value("IDEA_PIECE"), userData::buff(stat_key())};
}

void copy_folder(const std::string& from, const std::string& to) {
  std::filesystem::remove_all(to);
  std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

TEST(SpendStrace, TheGameKilledAtEveryRenameOfAStatUpgradeKeepsTheGemsWithTheLevelOrNeither) {
  const std::string strace = find_strace();
  if (strace.empty()) GTEST_SKIP() << "strace is not installed";
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  test::TableServer host;
  ASSERT_TRUE(host.start());
  ASSERT_TRUE(test::write_script("spend_strace.script", {{"CHAIN_WAIT", "30"}}, dir.file("buy.script")));

  // The start: the player who cleared map 0, with gems enough for the upgrade.
  const std::string base = dir.file("base");
  copy_folder(std::string(GAME_FIXTURES_DIR) + "/whole_game/after_clear", base);
  ASSERT_TRUE(test::agree_privacy(base));
  {
    LobbyWorld w(base);
    w.set_balance("GEM", 500);
    ASSERT_TRUE(userData::Save());
  }
  const State start = read(base);

  const auto run = [&](const std::string& folder, const std::string& inject) {
    const std::string trace = folder + ".trace";
    std::vector<std::string> wrapper = {strace, "-f", "-qq", "-o", trace, "-e", "trace=rename,renameat,renameat2"};
    if (!inject.empty()) wrapper.insert(wrapper.end(), {"-e", inject});
    const test::ChildRun r = test::run_game_binary(
        {"--headless", "--seed", "11", "--data-dir", folder, "--table-host", host.base_url(), "--script",
         dir.file("buy.script")},
        {{"https_proxy", host.base_url()}}, dir.path(), std::chrono::seconds(300), false, wrapper);
    return std::make_pair(r, test::read_text(trace));
  };

  // The uncut run, and how many renames it makes.
  const std::string uncut_folder = dir.file("uncut");
  copy_folder(base, uncut_folder);
  const auto [uncut_run, uncut_trace] = run(uncut_folder, "");
  ASSERT_EQ(uncut_run.exit_code, 0) << uncut_run.err;
  const State uncut = read(uncut_folder);
  ASSERT_EQ(uncut.level, start.level + 1) << "the uncut run bought the level";
  ASSERT_LT(uncut.gems, start.gems);
  const int renames = test::occurrences(uncut_trace, "rename");
  ASSERT_GT(renames, 3);

  int killed = 0, with_level = 0;
  for (int n = 1; n <= renames; ++n) {
    SCOPED_TRACE("killed at rename " + std::to_string(n));
    const std::string folder = dir.file("kill-" + std::to_string(n));
    copy_folder(base, folder);
    const auto [r, trace] = run(folder, "inject=rename,renameat,renameat2:signal=SIGKILL:when=" + std::to_string(n));
    const bool was_killed = trace.find("killed by SIGKILL") != std::string::npos;
    if (!was_killed) {
      // The renames of another thread count apart; a run that got past them all is the uncut run.
      EXPECT_EQ(r.exit_code, 0) << r.err;
      continue;
    }
    ++killed;
    const State after = read(folder);
    const bool raised = after.level == start.level + 1;
    with_level += raised;
    EXPECT_TRUE(raised || after.level == start.level) << show(after);
    EXPECT_EQ(after, raised ? uncut : start)
        << show(after) << "; the start had " << show(start) << ", the uncut run " << show(uncut);
  }
  EXPECT_GT(killed, renames / 2) << "the injected kills were reached";
  EXPECT_GT(with_level, 0) << "some kill fell after the upgrade was bought";
  EXPECT_LT(with_level, killed) << "some kill fell before it";
}

}  // namespace
