// A whole battle, headless with a fixed step and seed on the small fixture: Continue, Begin at
// 1.7 s, the camp and the first soldier, the waves, the clear, the end, and a second battle that
// starts clean. The event trace of two runs must match.
#include <gtest/gtest.h>

#include <sstream>

#include "battle/Result.h"
#include "battle/Unit_var.h"
#include "battle/Wave.h"
#include "tests/battle/battle_support.h"

namespace {

using game::Units;
using game::states;

// Plays one battle to its result and returns what happened, second by second.
std::string PlayBattle(test::BattleWorld& w, int* wavesSeen) {
  std::ostringstream trace;
  test::StartBattle(w);
  trace << "begin t=" << eng::Time::time() << " camp=" << Units::base()->uniqueId()
        << " soldiers=" << Units::pool_ally.size() << "\n";
  int lastWave = -1;
  for (int i = 0; i < 60 * 90 && states::stateScene == "battle"; ++i) {
    w.frame();
    if (auto* wave = game::v::trSystem()->get_component<game::Wave>()) {
      if (wave->levelId != lastWave) {
        lastWave = wave->levelId;
        ++*wavesSeen;
        trace << "wave " << lastWave << " target=" << wave->targetKillCount << " at frame " << i << "\n";
      }
    }
    if (i % 60 == 0) {
      trace << i / 60 << "s";
      for (auto& [id, u] : Units::all_units)
        trace << " " << id << ":" << u->state_name() << "@" << u->pos().x << "," << u->pos().y << "/" << u->var->hp();
      trace << "\n";
    }
  }
  trace << "end " << states::stateScene << " kills=" << game::Result::killCount() << "\n";
  return trace.str();
}

TEST(WholeBattle, TheFixtureBattlePlaysToItsClearAndASecondBattleStartsClean) {
  test::BattleWorld w;
  int waves = 0;
  const std::string trace = PlayBattle(w, &waves);
  w.until([] { return states::stateScene == "result"; }, 2);
  ASSERT_EQ(states::stateScene, "result") << trace;
  EXPECT_EQ(game::Result::resultType, "clear") << trace;
  EXPECT_EQ(waves, 2) << trace;
  EXPECT_GE(game::Result::killCount(), 5) << trace;

  game::Result::Press_close();
  w.frames(2);
  EXPECT_TRUE(Units::pool_obj.empty());
  EXPECT_EQ(game::v::trUnits()->child_count(), 0u);
  EXPECT_EQ(game::v::trPools()->child_count(), 0u);
  EXPECT_EQ(game::v::trFxs()->child_count(), 0u);
  EXPECT_EQ(game::v::trSystem()->get_component<game::Wave>(), nullptr);
  EXPECT_TRUE(game::v::trIngame()->get_components_in_children<game::Wave_generator>(true).empty());

  game::userData::set_selectedMapId(0);
  test::StartBattle(w);
  EXPECT_EQ(Units::base()->uniqueId(), 1);
  EXPECT_EQ(Units::pool_ally.size(), 1u);
  EXPECT_TRUE(Units::pool_enemy.empty());
}

TEST(WholeBattle, TheSameSeedPlaysTheSameBattleFrameForFrame) {
  std::string first, second;
  {
    test::BattleWorld w;
    int waves = 0;
    first = PlayBattle(w, &waves);
  }
  {
    test::BattleWorld w;
    int waves = 0;
    second = PlayBattle(w, &waves);
  }
  EXPECT_EQ(first, second);
  EXPECT_NE(first.find("wave 1"), std::string::npos) << first;
}

}  // namespace
