// The self-timers in game time: removal strictly after their span, no time while the battle is
// paused, flights that follow a moving target, bars that ease to their value, and call-backs at
// battle speed.
#include <gtest/gtest.h>

#include "kit/ExpBar.h"
#include "kit/SelfDeactiver.h"
#include "kit/SelfHider.h"
#include "kit/SelfMover.h"
#include "kit/TimeCallback.h"
#include "kit/Timeback.h"
#include "kit/states.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "tests/support/fresh_game.h"

namespace {

using game::states;

// Runs on bare scene objects without the UI. The game is reset before and after each test, because
// the scene, the time scale and isIngamePlay are shared by the whole process.
class SelfTimers : public testing::Test {
 protected:
  void SetUp() override { test::fresh_game(); }
  void TearDown() override { test::fresh_game(); }
  // The scene owns the new object. A test that expects it to be removed takes a Ref first, since
  // the plain pointer would then dangle.
  static eng::GameObject* make(const char* name) { return eng::Scene::main().create(name); }
  static bool alive(eng::Ref<eng::GameObject>& r) { return static_cast<bool>(r); }
};

TEST_F(SelfTimers, AHiderRemovesItsObjectOnlyOnceStrictlyPastItsSpanOfBattleTime) {
  states::isIngamePlay = true;
  eng::GameObject* fx = make("explosion");
  auto ref = fx->ref();
  fx->add_component<game::SelfHider>()->Init(0.5f);
  // 0.25 and 0.5 are exact in binary, so two steps land on the span with no rounding. The third
  // step makes 0.75, the first value greater than 0.5.
  test::frames(2, 0.25);  // exactly 0.5 s
  EXPECT_TRUE(alive(ref)) << "removed at exactly its span";
  test::frames(1, 0.25);
  EXPECT_FALSE(alive(ref));
}

TEST_F(SelfTimers, AHiderMadeWhileTheBattleIsPausedCountsOnlyAfterItResumes) {
  states::isIngamePlay = false;
  eng::GameObject* fx = make("hit");
  auto ref = fx->ref();
  fx->add_component<game::SelfHider>()->Init(2);
  // These frames pass with the battle paused and must add nothing to the span of 2 s. Counted,
  // they would have removed the object long before.
  test::frames(600);
  ASSERT_TRUE(alive(ref));
  states::isIngamePlay = true;
  eng::Time::set_time_scale(2);
  // At time scale 2 each frame adds 1/30 s: 59 frames give 1.97 s, and two more give 2.03 s, just
  // past the span.
  test::frames(59);  // 1.97 s of game time
  EXPECT_TRUE(alive(ref));
  test::frames(2);
  EXPECT_FALSE(alive(ref));
}

TEST_F(SelfTimers, ADeactiverSwitchesItsObjectOffAndRemovesOnlyItself) {
  states::isIngamePlay = true;
  eng::GameObject* o = make("banner");
  auto ref = o->ref();
  o->add_component<game::SelfDeactiver>()->Init(0.5f);
  // 0.75 s, past the span of 0.5. The object survives but is switched off, and the component is
  // gone, so no timer is left on an object that is switched on again.
  test::frames(3, 0.25);
  ASSERT_TRUE(alive(ref));
  EXPECT_FALSE(o->active_self());
  EXPECT_EQ(o->get_component<game::SelfDeactiver>(), nullptr);
}

// The way covered is the square of the elapsed share, measured from the start point to the
// target's present place. After 0.75 s that is 0.5625 * 20 = 11.25, wherever the drop was before.
// Unlike a hider, the mover goes on exactly reaching its span, at 1 s.
TEST_F(SelfTimers, AMoverFollowsItsTargetAndIsRemovedOnArrival) {
  eng::GameObject* target = make("hud_gem");
  target->set_world_position({10, 0});
  eng::GameObject* drop = make("gem_drop");
  auto ref = drop->ref();
  drop->add_component<game::SelfMover>()->Init({0, 0}, {10, 0}, target, 1);
  test::frames(1, 0.5);  // (0.5 / 1)^2 of the way
  EXPECT_FLOAT_EQ(drop->world_position().x, 2.5f);
  target->set_world_position({20, 0});
  test::frames(1, 0.25);  // (0.75)^2 of the way to where the target is now
  EXPECT_FLOAT_EQ(drop->world_position().x, 0.5625f * 20);
  EXPECT_TRUE(alive(ref));
  test::frames(1, 0.25);
  EXPECT_FALSE(alive(ref)) << "at the end of its flight it sits on the target and goes";
}

TEST_F(SelfTimers, AnExpBarRestartsFromEmptyForALowerValueAndEmptiesNearZeroAtOnce) {
  eng::GameObject* o = make("exp_fill");
  auto* img = o->add_component<eng::Image>();
  img->fill_amount = 0.8f;
  auto* bar = o->add_component<game::ExpBar>();
  bar->SetToValue(0.3f);
  // The fill of 0.8 is above the new value of 0.3, so it drops to 0 within the call, before any
  // frame has run.
  EXPECT_FLOAT_EQ(img->fill_amount, 0);
  test::frames(1, 0.25);  // k = 0.5
  // Half of the way from 0 to 0.3.
  EXPECT_FLOAT_EQ(img->fill_amount, 0.15f);
  test::frames(1, 0.5);  // k = 1 reaches the target: the bar is done
  EXPECT_FLOAT_EQ(img->fill_amount, 0.3f);
  EXPECT_EQ(o->get_component<game::ExpBar>(), nullptr);

  img->fill_amount = 0.04f;
  // A second bar can be added because the first removed itself on reaching its value. From 0.04 a
  // single frame is enough to get to 0.
  o->add_component<game::ExpBar>()->SetToZero();
  test::frames(1);
  EXPECT_FLOAT_EQ(img->fill_amount, 0);
  EXPECT_EQ(o->get_component<game::ExpBar>(), nullptr);
}

TEST_F(SelfTimers, ATimeCallbackCallsBackAfterItsSpanOfGameTimeAtBattleSpeed) {
  eng::Time::set_time_scale(2);
  eng::GameObject* sys = make("_system");
  int calls = 0;
  // Adds the flag itself, so only a call that passes true is counted.
  sys->add_component<game::TimeCallback>()->Measure(1.7f, [&](bool ok) { calls += ok; });
  // At scale 2 the span of 1.7 s takes 0.85 s of real time. 50 frames give 1.67 s of game time,
  // and 52 give 1.73 s.
  test::frames(50);  // 0.833 s of real time
  EXPECT_EQ(calls, 0);
  test::frames(2);  // past 0.85 s
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(sys->get_component<game::TimeCallback>(), nullptr);
  // Another 4 s of game time, more than a second span, to show that the call isn't repeated.
  test::frames(120);
  EXPECT_EQ(calls, 1);
}

TEST_F(SelfTimers, ATimebackCountsRealTimeWhenAskedAndCallsOnce) {
  eng::Time::set_time_scale(0);
  eng::GameObject* sys = make("_system");
  int real = 0, scaled = 0;
  sys->add_component<game::Timeback>()->Set(0.5f, true, [&] { ++real; });
  // Two of these components sit on one object and count separately. At time scale 0 the 31 frames,
  // about 0.52 s of real time, complete only the one asked to use real time.
  sys->add_component<game::Timeback>()->SetLive(0.5f, false, [&] { ++scaled; });
  test::frames(31);
  EXPECT_EQ(real, 1);
  EXPECT_EQ(scaled, 0) << "scaled time stands still";
}

}  // namespace
