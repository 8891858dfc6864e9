// A whole battle, headless with a fixed step and seed on the small fixture: Continue, Begin at
// 1.7 s, the camp and the first soldier, the waves, the clear, the end, and a second battle that
// starts clean. The detailed trace of two runs must match, and the coarse event trace (frame and
// event: spawns, deaths, waves, the result, the end) must match the one pinned in
// tests/fixtures/battle/whole_battle_events.txt, so a change to the simulation shows here.
//
// After a deliberate change to the simulation, regenerate the pinned trace with
//   BATTLE_TRACE_UPDATE=1 build/test/test_battle --gtest_filter='WholeBattle.*Pinned*'
// and review its diff before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "battle/Result.h"
#include "battle/Unit_var.h"
#include "battle/Wave.h"
#include "tests/battle/battle_support.h"

namespace {

using game::Units;
using game::states;

constexpr const char* kPinnedEvents = GAME_FIXTURES_DIR "/battle/whole_battle_events.txt";

// Notes each unit's first frame, its fall and its leaving the registry as "<frame> <event>" lines:
// in battle a unit leaves the registry when it dies ("death"), at the end with the tear-down.
class EventTrace {
 public:
  void note(int frame, const std::string& event) { out_ << frame << " " << event << "\n"; }
  void units(int frame, const char* leaving = "death") {
    std::set<int> now;
    for (auto& [id, u] : Units::all_units) {
      now.insert(id);
      if (seen_.insert(id).second)
        note(frame, "spawn " + std::to_string(id) + " team " + std::to_string(u->teamId()) + " unit " +
                        std::to_string(u->unitId()));
      if (u->state() == game::Unit::State::die && dead_.insert(id).second) note(frame, "falls " + std::to_string(id));
    }
    for (int id : seen_)
      if (!now.count(id) && gone_.insert(id).second) note(frame, std::string(leaving) + " " + std::to_string(id));
  }
  std::string str() const { return out_.str(); }

 private:
  std::ostringstream out_;
  std::set<int> seen_, dead_, gone_;
};

struct Played {
  std::string detail;  // second by second: every unit's state, position and health
  std::string events;  // the coarse event trace
};

// Plays one battle to its result, then closes the result window.
Played PlayBattle(test::BattleWorld& w, int* wavesSeen, bool close = false) {
  std::ostringstream trace;
  EventTrace events;
  test::StartBattle(w);
  trace << "begin t=" << eng::Time::time() << " camp=" << Units::base()->uniqueId()
        << " soldiers=" << Units::pool_ally.size() << "\n";
  events.note(0, "begin");
  events.units(0);
  int lastWave = -1;
  int i = 0;
  for (; i < 60 * 90 && states::stateScene == "battle"; ++i) {
    w.frame();
    events.units(i + 1);
    if (auto* wave = game::v::trSystem()->get_component<game::Wave>()) {
      if (wave->levelId != lastWave) {
        lastWave = wave->levelId;
        ++*wavesSeen;
        trace << "wave " << lastWave << " target=" << wave->targetKillCount << " at frame " << i << "\n";
        events.note(i + 1, "wave " + std::to_string(lastWave) + " target " + std::to_string(wave->targetKillCount));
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
  events.note(i, "result " + game::Result::resultType + " kills " + std::to_string(game::Result::killCount()) +
                     " scene " + states::stateScene);
  if (close) {
    w.until([] { return states::stateScene == "result"; }, 2);
    game::Result::Press_close();
    w.frames(2);
    events.units(i + 2, "removed");
    events.note(i + 2, "end scene " + states::stateScene + " units " + std::to_string(Units::pool_obj.size()));
  }
  return {trace.str(), events.str()};
}

// The pinned file without its comment lines.
std::string ReadPinned() {
  std::ifstream f(kPinnedEvents);
  std::string line, out;
  while (std::getline(f, line))
    if (!line.empty() && line[0] != '#') out += line + "\n";
  return out;
}

TEST(WholeBattle, TheFixtureBattlePlaysToItsClearAndASecondBattleStartsClean) {
  test::BattleWorld w;
  int waves = 0;
  const std::string trace = PlayBattle(w, &waves).detail;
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
    first = PlayBattle(w, &waves).detail;
  }
  {
    test::BattleWorld w;
    int waves = 0;
    second = PlayBattle(w, &waves).detail;
  }
  EXPECT_EQ(first, second);
  EXPECT_NE(first.find("wave 1"), std::string::npos) << first;
}

TEST(WholeBattle, TheFixtureBattleFollowsItsPinnedEventTrace) {
  test::BattleWorld w;
  int waves = 0;
  const std::string events = PlayBattle(w, &waves, true).events;
  if (std::getenv("BATTLE_TRACE_UPDATE")) {
    std::ofstream f(kPinnedEvents, std::ios::trunc);
    f << "# The coarse event trace of the fixture battle (tests/battle/whole_battle_test.cpp): frame, event.\n"
      << "# Regenerate after a deliberate change to the simulation, then review the diff:\n"
      << "#   BATTLE_TRACE_UPDATE=1 build/test/test_battle --gtest_filter='WholeBattle.*Pinned*'\n"
      << events;
    ASSERT_TRUE(f.good()) << "could not write " << kPinnedEvents;
    std::cout << "wrote " << kPinnedEvents << "\n";
    return;
  }
  const std::string pinned = ReadPinned();
  ASSERT_FALSE(pinned.empty()) << kPinnedEvents << " is missing; see the top of this file to write it";
  EXPECT_EQ(events, pinned) << "the fixture battle no longer plays as pinned; if the change is meant, regenerate "
                            << kPinnedEvents << " (see the top of this file) and review its diff";
  // The trace itself covers the whole battle.
  EXPECT_NE(events.find(" wave 1 "), std::string::npos) << events;
  EXPECT_NE(events.find(" death "), std::string::npos) << events;
  EXPECT_NE(events.find(" result clear "), std::string::npos) << events;
  EXPECT_NE(events.find(" end scene "), std::string::npos) << events;
}

}  // namespace
