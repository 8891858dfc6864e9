// A level-up killed at every disk step in turn (slow: a child process and two starts a step): a child process runs the lobby's check and is
// killed just before its n-th write, fsync, rename or remove; after a restart over the same data
// folder the level and the experience are those of the uncut run, and the rewards lie between
// none and the uncut run's, never paid twice.
#include <gtest/gtest.h>

#include "tests/lobby/kill/kill_child.h"
#include "tests/lobby/lobby_world.h"

namespace {

using game::Lobby;
using game::userData;
using kill_test::End;
using lobby_test::LobbyWorld;

struct Balances {
  int level, exp, gems, ideas;  // ideas counted in pieces
};

Balances read(LobbyWorld& w) {
  return {userData::levelID_leader(), Lobby::exp(), w.value("GEM"), w.value("IDEA") * 100 + w.value("IDEA_PIECE")};
}

TEST(LevelUpKill, AKillAtEveryDiskStepOfALevelUpNeverPaysItTwice) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  // The uncut run: 25 experience make one level (the second needs 20) paying row 1's pieces,
  // ideas and gems.
  Balances uncut{};
  {
    LobbyWorld w(dir.file("uncut"));
    Lobby::set_exp(25);
    ASSERT_TRUE(userData::Save());
    w.run(Lobby::Check_levelup());
    uncut = read(w);
  }
  ASSERT_EQ(uncut.level, 1);
  ASSERT_EQ(uncut.exp, 15);
  ASSERT_GT(uncut.gems, 0);

  constexpr int kMostSteps = 80;
  bool finished = false;
  int killed = 0;
  for (int kill_at = 1; kill_at <= kMostSteps && !finished; ++kill_at) {
    SCOPED_TRACE("killed before step " + std::to_string(kill_at));
    const std::string folder = dir.file("kill-" + std::to_string(kill_at));
    {
      LobbyWorld w(folder);
      Lobby::set_exp(25);
      ASSERT_TRUE(userData::Save());
      const End end = kill_test::run_killed_before(kill_at, [&] {
        auto check = Lobby::Check_levelup();
        for (int i = 0; i < 600 && !check.done(); ++i) w.frame();
        w.frames(30);
        return check.done();
      });
      ASSERT_NE(end, End::Failed) << "the child's check neither ran through nor was killed";
      finished = end == End::Finished;
      killed += end == End::Killed;
    }
    // The next start over what the kill left: its lobby checks the level again.
    LobbyWorld again(folder);
    again.frames(30);
    const Balances after = read(again);
    EXPECT_EQ(after.level, uncut.level);
    EXPECT_EQ(after.exp, uncut.exp);
    EXPECT_GE(after.gems, 0);
    EXPECT_LE(after.gems, uncut.gems) << "a level paid twice";
    EXPECT_GE(after.ideas, 0);
    EXPECT_LE(after.ideas, uncut.ideas) << "a level paid twice";
  }
  EXPECT_TRUE(finished) << "more disk steps than the test allows";
  EXPECT_GT(killed, 3) << "the check's writes were reached";
}

}  // namespace
