// The leader level-up on the shipped tables: levels, ceilings, rewards, the popups and the sound,
// a restart that pays nothing again, and ceilings that would never be passed.
#include <gtest/gtest.h>

#include <climits>

#include "lobby/Fx_levelup.h"
#include "tests/lobby/lobby_world.h"

namespace {

using game::Lobby;
using game::userData;
using lobby_test::LobbyWorld;

struct LevelCase {
  int exp;
  int level, exp_after, ceiling;
  int popups, sounds;
  int ideas, gems, pieces;
  const char* unlocked;
};

TEST(LevelUp, ExperienceTurnsIntoLevelsThatPayTheirRowsOnce) {
  // Rows 1 and 2 of the shipped tables pay 5 and 7 ideas, 100 and 200 gems, and unlock the items
  // of "dp" (11) and "hit_rate" (6); each level pays 50 idea pieces, and 100 pieces are an idea.
  const LevelCase cases[] = {
      {9, 0, 9, 10, 0, 0, 0, 0, 0, "0.3"},
      {10, 1, 0, 20, 1, 1, 5, 100, 50, "0.3.11"},
      {35, 2, 5, 40, 2, 1, 13, 300, 0, "0.3.11.6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("experience " + std::to_string(c.exp));
    LobbyWorld w;
    int popups = 0;
    game::states::OnHideWindowsAll.add([&] { ++popups; });
    Lobby::set_exp(c.exp);
    w.run(Lobby::Check_levelup());
    EXPECT_EQ(userData::levelID_leader(), c.level);
    EXPECT_EQ(Lobby::exp(), c.exp_after);
    EXPECT_EQ(userData::exp_max_leader(), c.ceiling);
    EXPECT_EQ(popups, c.popups);
    EXPECT_EQ(LobbyWorld::effects("jingle_reward"), c.sounds);
    EXPECT_EQ(w.value("IDEA"), c.ideas);
    EXPECT_EQ(w.value("GEM"), c.gems);
    EXPECT_EQ(w.value("IDEA_PIECE"), c.pieces);
    EXPECT_EQ(LobbyWorld::leader_value(0, "unlocked_upgrade_itemIds"), c.unlocked);
    EXPECT_EQ(game::states::isOpened("levelup"), c.popups > 0);
  }
}

TEST(LevelUp, ARestartOverTheSameDataFolderPaysNothingAgain) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  {
    LobbyWorld w(dir.path());
    Lobby::set_exp(35);
    w.run(Lobby::Check_levelup());
    ASSERT_EQ(userData::levelID_leader(), 2);
    // No save of its own after the check: the next start reads what the check left on disk.
  }
  LobbyWorld again(dir.path());
  EXPECT_EQ(userData::levelID_leader(), 2);
  EXPECT_EQ(Lobby::exp(), 5);
  EXPECT_EQ(userData::exp_max_leader(), 40);
  again.run(Lobby::Check_levelup());
  EXPECT_EQ(userData::levelID_leader(), 2);
  EXPECT_EQ(again.value("IDEA"), 13);
  EXPECT_EQ(again.value("GEM"), 300);
  EXPECT_EQ(again.value("IDEA_PIECE"), 0);
  EXPECT_EQ(LobbyWorld::effects("jingle_reward"), 0);
}

TEST(LevelUp, ACeilingThatWouldOverflowSaturatesAndTheCheckEnds) {
  LobbyWorld w;
  userData::set_levelID_leader(27);
  userData::set_exp_max_leader(1 << 30);
  Lobby::set_exp(INT_MAX);
  w.run(Lobby::Check_levelup(), 600);
  EXPECT_EQ(userData::levelID_leader(), 28);
  EXPECT_EQ(userData::exp_max_leader(), INT_MAX);
  EXPECT_EQ(Lobby::exp(), INT_MAX - (1 << 30));
}

TEST(LevelUp, ADamagedCeilingOfZeroDoesNotLoopForEver) {
  LobbyWorld w;
  userData::set_exp_max_leader(0);
  Lobby::set_exp(3);
  w.run(Lobby::Check_levelup(), 600);
  // Read as 1: the 3 experience buy the levels at 1 and 2, and the ceiling of 4 stops the loop.
  EXPECT_EQ(userData::levelID_leader(), 2);
  EXPECT_EQ(Lobby::exp(), 0);
  EXPECT_EQ(userData::exp_max_leader(), 4);
}

TEST(LevelUp, ClosingAReplacedPopupAdvancesTheTutorialOnce) {
  LobbyWorld w(std::string(), /*tutorialDone=*/false);
  game::Tutorial::processId = 3;
  Lobby::set_exp(35);  // two items: the second popup replaces the first
  w.run(Lobby::Check_levelup());
  auto* popup = game::v::trSystem()->get_component<game::Fx_levelup>();
  ASSERT_NE(popup, nullptr);
  w.frames(2);
  w.tap("window/layer_fx/fx_levelup/layout/btn_close");
  EXPECT_EQ(game::Tutorial::processId, 4);
  EXPECT_FALSE(game::states::isOpened("levelup"));
  // A second tap while the popup fades finds it closed: the tutorial stays.
  w.tap("window/layer_fx/fx_levelup/layout/btn_close");
  EXPECT_EQ(game::Tutorial::processId, 4);
}

}  // namespace
