// The battle object pool: parked objects are the inactive children of the pools node, found again
// by name; Reset and End throw them away.
#include <gtest/gtest.h>

#include "battle/Bullet.h"
#include "battle/Pool.h"
#include "platform/core/scene.h"
#include "tests/battle/battle_support.h"

namespace {

using game::Pool;

// An object is lent out below the effects node and parked below the pools node, inactive and far
// off at (10000, 10000). Get moves it back but leaves it inactive, so the caller still has to
// place and activate it.
TEST(Pool, TwoRequestsWithoutParkingGiveTwoObjectsAndParkingOneGivesItBack) {
  test::BattleWorld w;
  eng::GameObject* a = Pool::Get("fx", "blood");
  eng::GameObject* b = Pool::Get("fx", "blood");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->parent(), game::v::trFxs());
  Pool::Keep(a);
  EXPECT_FALSE(a->active_self());
  EXPECT_EQ(a->parent(), game::v::trPools());
  EXPECT_EQ(a->world_position(), (eng::Vec2{10000, 10000}));
  eng::GameObject* c = Pool::Get("fx", "blood");
  EXPECT_EQ(c, a);
  EXPECT_FALSE(c->active_self()) << "the caller activates what it takes";
  EXPECT_EQ(c->parent(), game::v::trFxs());
}

// The parking order is b, a, c, as parking b again does not move it. Then a leaves by its parent
// and c by its name, so the first Get finds b and the second has to build a new object.
TEST(Pool, GetTakesTheEarliestParkedOfANameAndSkipsOnesThatLeftThePool) {
  test::BattleWorld w;
  eng::GameObject* a = Pool::Get("fx", "blood");
  eng::GameObject* b = Pool::Get("fx", "blood");
  eng::GameObject* c = Pool::Get("fx", "blood");
  Pool::Keep(b);
  Pool::Keep(a);
  Pool::Keep(b);  // parked again: keeps its place
  Pool::Keep(c);
  a->set_parent(game::v::trFxs());  // taken out some other way
  c->set_name("renamed");
  EXPECT_EQ(Pool::Get("fx", "blood"), b);
  eng::GameObject* fresh = Pool::Get("fx", "blood");
  EXPECT_NE(fresh, a);
  EXPECT_NE(fresh, c);
  EXPECT_NE(fresh, b);
}

TEST(Pool, KeepStripsAUnitNameToItsUnitIdAndLeavesOtherNames) {
  test::BattleWorld w;
  eng::GameObject* u = eng::Scene::main().create("unit_17_0_12", game::v::trUnits());
  eng::GameObject* bar = eng::Scene::main().create("progress_hp", game::v::trUnits());
  eng::GameObject* odd = eng::Scene::main().create("unit_5", game::v::trUnits());
  Pool::Keep(u);
  Pool::Keep(bar);
  Pool::Keep(odd);
  // From unit_17_0_12, which holds unique id, team and unit id, only the last part stays, so any
  // later unit of that kind can reuse the object. A name with fewer parts, such as unit_5, is left
  // alone.
  EXPECT_EQ(u->name(), "unit_12");
  EXPECT_EQ(bar->name(), "progress_hp");
  EXPECT_EQ(odd->name(), "unit_5");
}

TEST(Pool, ABaseRequestLoadsTheSelectedCampAndTakesTheIdAsItsName) {
  test::BattleWorld w;
  // The selected camp decides which template is loaded (1001), while the requested id only becomes
  // the object's name (1003).
  game::StageManager::selectedBaseId = 1001;
  eng::GameObject* o = Pool::Get("base", "1003");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->name(), "1003");
  EXPECT_EQ(Pool::TemplatePath("base", "1003"), "base/1001");
  EXPECT_NE(o->find("sprite"), nullptr);
}

TEST(Pool, AGetAfterResetInTheSameFrameNeverHandsOutAnObjectBeingDestroyed) {
  test::BattleWorld w;
  eng::GameObject* a = Pool::Get("fx", "blood");
  Pool::Keep(a);
  // Reset marks the parked objects for destruction, but they exist until the frame ends. Get must
  // therefore not find `a` again.
  Pool::Reset();
  eng::GameObject* b = Pool::Get("fx", "blood");
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b, a);
  EXPECT_FALSE(b->pending_destroy());
  // A Ref turns false when its object is destroyed, so it can be tested after the frame, where a
  // plain pointer could dangle.
  eng::Ref<eng::GameObject> kept = b->ref();
  w.frame();
  EXPECT_TRUE(kept) << "the new object survives the end of the frame";
  EXPECT_EQ(game::v::trPools()->child_count(), 0u);
}

TEST(Pool, EndEmptiesThePoolsEffectsAndInstanceUiAndLeavesNoBullet) {
  test::BattleWorld w;
  // One object is parked and the others below are still in use, so End has to clear the borrowed
  // ones as well as the pool.
  Pool::Keep(Pool::Get("fx", "blood"));
  Pool::Get("fx", "explosion_s");
  eng::GameObject* bullet = Pool::Get("bullet", "512");
  bullet->add_component<game::Bullet>();
  eng::Scene::main().create("bar", game::v::trInstanceUI());
  Pool::End();
  w.frame();
  EXPECT_EQ(game::v::trPools()->child_count(), 0u);
  EXPECT_EQ(game::v::trFxs()->child_count(), 0u);
  EXPECT_EQ(game::v::trInstanceUI()->child_count(), 0u);
  EXPECT_TRUE(game::v::trIngame()->get_components_in_children<game::Bullet>(true).empty());
}

TEST(Pool, AMissingTemplateGivesNoObject) {
  test::BattleWorld w;
  // The caller gets null, not an empty object, and has to check for it.
  EXPECT_EQ(Pool::Get("fx", "no_such_effect"), nullptr);
}

}  // namespace
