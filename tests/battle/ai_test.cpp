// The unit AI in small headless scenes with a fixed frame step: the search's tie-break and box,
// the enemy's march and pause, the chase's renewal, the stuck check and the held soldier.
#include <gtest/gtest.h>

#include "battle/Unit_ai.h"
#include "battle/Unit_attack.h"
#include "battle/Unit_var.h"
#include "battle/Wave.h"
#include "platform/world/navigation.h"
#include "shell/v.h"
#include "tests/battle/battle_support.h"

namespace {

using game::Unit;
using game::Units;

// A started battle with no waves running, no enemies, and the back-to-base option as given.
void QuietBattle(test::BattleWorld& w, bool backToBase = false) {
  test::StartBattle(w);
  if (auto* wave = game::v::trSystem()->get_component<game::Wave>()) wave->Pause();
  std::vector<Unit*> enemies;
  for (auto& [id, u] : Units::pool_enemy) enemies.push_back(u);
  for (Unit* e : enemies) e->Keep();
  game::userData::set_isBackToBase(backToBase);
}

// A unit placed at `at`, standing idle without an agent.
Unit* Spawn(int team, int id, eng::Vec2 at) {
  eng::GameObject* o = Units::Make_newUnit(team, id);
  Unit* u = o->get_component<Unit>();
  u->ai->Set_idle();
  o->set_world_position(at);
  return u;
}

// The first soldier, idle without an agent, moved to `at`.
Unit* FirstSoldier(eng::Vec2 at) {
  Unit* s = test::Soldiers().at(0);
  s->ai->Set_idle();
  s->game_object().set_world_position(at);
  return s;
}

// A target that does not think: it neither searches, chases nor marches.
void Passive(Unit* u) { u->ai->set_enabled(false); }

TEST(UnitAi, OfTwoEnemiesEquallyNearTheEarlierInTheRegistryIsChosen) {
  // Both lie 4 from the soldier: inside its sight, outside the enemies' own.
  const struct {
    const char* what;
    eng::Vec2 first, second;
  } table[] = {
      {"the earlier stands above", {-8, 4}, {-8, -4}},
      {"the earlier stands below", {-8, -4}, {-8, 4}},
      {"the earlier stands left", {-12, 0}, {-4, 0}},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.what);
    test::BattleWorld w;
    QuietBattle(w);
    Unit* s = FirstSoldier({-8, 0});
    Unit* a = Spawn(1, 0, c.first);
    Unit* b = Spawn(1, 0, c.second);
    ASSERT_LT(a->uniqueId(), b->uniqueId());
    ASSERT_GT(s->var->sight(), 4);
    ASSERT_LT(a->var->sight(), 4);
    Passive(a);
    Passive(b);
    ASSERT_TRUE(w.until([&] { return s->isTargetUnit(); }, 0.5));
    EXPECT_EQ(s->targetedUniqueId, a->uniqueId());
  }
}

TEST(UnitAi, AnEnemyOnTheBattlefieldsSideEdgeIsNeverChosen) {
  const struct {
    float soldierX, enemyX;
    bool chosen;
  } table[] = {
      {9, 12.99f, true}, {9, 13, false}, {-9, -12.99f, true}, {-9, -13, false}, {9, 13.5f, false},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(testing::Message() << "enemy at x = " << c.enemyX);
    test::BattleWorld w;
    QuietBattle(w);
    Unit* s = FirstSoldier({c.soldierX, 2});
    Unit* e = Spawn(1, 0, {c.enemyX, 2});
    Passive(e);
    ASSERT_GT(s->var->sight(), 4.5f);
    // Several searches run in this time.
    w.until([&] { return s->isTargetUnit(); }, 1);
    EXPECT_EQ(s->isTargetUnit(), c.chosen);
    EXPECT_EQ(s->targetedUniqueId == e->uniqueId(), c.chosen);
    if (!c.chosen) {
      EXPECT_EQ(s->state(), Unit::State::idle);
    }
  }
}

TEST(UnitAi, AnIdleEnemyMarchesOnTheCampAfterThreeSecondsIdlesAndMarchesAgain) {
  test::BattleWorld w;
  QuietBattle(w);
  for (Unit* s : test::Soldiers()) s->Keep();
  // The camp far off in a corner: the enemy never comes within its sight, nor the camp in its.
  Unit* camp = Units::base();
  camp->game_object().set_world_position({12, 5});
  Unit* e = Spawn(1, 0, {-12, -5});
  const eng::Vec2 start = e->pos();
  std::vector<int> marches;  // frames at which it entered "move"
  std::vector<Unit::State> after;  // its state the frame after each march
  Unit::State last = e->state();
  bool watchNext = false;
  for (int i = 1; i <= 60 * 7; ++i) {
    w.frame();
    if (watchNext) {
      after.push_back(e->state());
      watchNext = false;
    }
    if (e->state() == Unit::State::move && last != Unit::State::move) {
      marches.push_back(i);
      watchNext = true;
    }
    last = e->state();
  }
  ASSERT_EQ(marches.size(), 2u);
  EXPECT_NEAR(marches[0], 181, 2);
  EXPECT_NEAR(marches[1] - marches[0], 181, 2);
  EXPECT_EQ(e->targetedUniqueId, camp->uniqueId());
  for (Unit::State st : after) EXPECT_EQ(st, Unit::State::idle);
  // Between marches it kept walking toward the camp.
  EXPECT_GT(e->pos().x, start.x + 1);
  EXPECT_GT(e->pos().y, start.y);
}

TEST(UnitAi, AChasersPathIsRenewedEveryHalfSecondNotEachFrame) {
  test::BattleWorld w;
  QuietBattle(w);
  // Far from the camp, six apart: out of the enemy's sight and out of the soldier's reach.
  Unit* s = FirstSoldier({-12, -3});
  Unit* e = Spawn(1, 0, {-12, 3});
  Passive(e);
  s->ai->Set_target(&e->game_object());
  s->ai->Set_follow();
  ASSERT_EQ(s->state(), Unit::State::follow);
  ASSERT_NE(s->ai->agent, nullptr);
  s->ai->timer_follow = 0;
  EXPECT_EQ(s->ai->agent->destination(), (eng::Vec2{-12, 3}));
  e->game_object().set_world_position({-10, 3});
  w.frames(27);  // 0.45 s: still the old destination
  ASSERT_EQ(s->state(), Unit::State::follow);
  EXPECT_EQ(s->ai->agent->destination(), (eng::Vec2{-12, 3}));
  w.frames(6);  // 0.55 s: renewed once
  ASSERT_EQ(s->state(), Unit::State::follow);
  EXPECT_EQ(s->ai->agent->destination(), (eng::Vec2{-10, 3}));
  EXPECT_LT(s->ai->timer_follow, 0.1f);
  // The next move of the target waits for the next renewal too.
  e->game_object().set_world_position({-9, 3});
  w.frames(2);
  EXPECT_EQ(s->ai->agent->destination(), (eng::Vec2{-10, 3}));
}

TEST(UnitAi, ASoldierStandingStillDuringAMoveForASecondIdles) {
  const struct {
    const char* what;
    bool blocked;
  } table[] = {{"blocked", true}, {"walking freely", false}};
  for (const auto& c : table) {
    SCOPED_TRACE(c.what);
    test::BattleWorld w;
    QuietBattle(w);
    Unit* s = FirstSoldier({-12, -3});
    s->Set_ground({12, 3});
    ASSERT_EQ(s->state(), Unit::State::move);
    ASSERT_NE(s->ai->agent, nullptr);
    // A blocked agent keeps its path but does not move: only the stuck check ends the move.
    if (c.blocked) s->ai->agent->set_stopped(true);
    w.frames(54);  // 0.9 s
    EXPECT_EQ(s->state(), Unit::State::move);
    w.frames(12);  // 1.1 s
    if (c.blocked) {
      EXPECT_EQ(s->state(), Unit::State::idle);
      EXPECT_EQ(s->ai->agent, nullptr);
      EXPECT_EQ(s->targetedUniqueId, -1) << "the ground marker is dropped";
      EXPECT_EQ(s->pos(), (eng::Vec2{-12, -3}));
    } else {
      EXPECT_EQ(s->state(), Unit::State::move);
      EXPECT_GT(s->pos().x, -11.5f);
    }
  }
}

TEST(UnitAi, ASoldierOrderedToThePointUnderItIdlesOnTheNextFrame) {
  test::BattleWorld w;
  QuietBattle(w);
  Unit* s = FirstSoldier({-12, -3});
  s->Set_ground({-12.1f, -3});
  ASSERT_EQ(s->state(), Unit::State::move);
  w.frame();
  EXPECT_EQ(s->state(), Unit::State::idle);
  EXPECT_EQ(s->ai->agent, nullptr);
}

TEST(UnitAi, AHeldSoldierKeepsItsPlaceWhenItsTargetLeavesItsRange) {
  for (bool backToBase : {true, false}) {
    SCOPED_TRACE(backToBase ? "back to base on" : "back to base off");
    test::BattleWorld w;
    QuietBattle(w, backToBase);
    Unit* s = FirstSoldier({-12, -3});
    Unit* e = Spawn(1, 0, {-12, -2.5f});
    Passive(e);
    s->ai->Set_target(&e->game_object());
    s->ai->Set_attack();
    ASSERT_EQ(s->state(), Unit::State::attack);
    s->ai->Set_hold();
    ASSERT_TRUE(s->isHold);
    ASSERT_EQ(s->targetedUniqueId, e->uniqueId()) << "a held soldier keeps its unit target";
    // Out of its attack range, inside its sight.
    e->game_object().set_world_position({-12, 0});
    ASSERT_FALSE(s->ai->isInAttackRange());
    w.frames(60 * 4);  // longer than the longest wait before a walk home
    EXPECT_EQ(s->pos(), (eng::Vec2{-12, -3}));
    EXPECT_EQ(s->state(), Unit::State::idle);
    EXPECT_EQ(s->ai->agent, nullptr);
    EXPECT_TRUE(s->isHold);
    EXPECT_FALSE(s->attack->isProcess);
    // Set_attack from a hit or a tap does not make it chase either.
    s->ai->Set_attack();
    w.frames(30);
    EXPECT_EQ(s->pos(), (eng::Vec2{-12, -3}));
    EXPECT_EQ(s->ai->agent, nullptr);
  }
}

TEST(UnitAi, AHeldSoldierShootsAnEnemyWithinItsReachWithoutLeavingItsPlace) {
  for (bool backToBase : {true, false}) {
    SCOPED_TRACE(backToBase ? "back to base on" : "back to base off");
    test::BattleWorld w;
    QuietBattle(w, backToBase);
    Unit* s = FirstSoldier({-12, -3});
    Unit* e = Spawn(1, 0, {-12, -2.5f});
    Passive(e);
    e->var->set_hp(1000);
    s->ai->Set_hold();
    s->ai->Set_target(&e->game_object());
    ASSERT_TRUE(s->ai->isInAttackRange());
    bool shot = false;
    for (int i = 0; i < 60 * 3 && !shot; ++i) {
      w.frame();
      shot = s->attack->isProcess || e->var->hp() < 1000;
    }
    // Either way: from idle with the option off, or through the periodic search's attack.
    EXPECT_TRUE(shot);
    EXPECT_EQ(s->pos(), (eng::Vec2{-12, -3}));
    EXPECT_TRUE(s->isHold);
  }
}

}  // namespace
