// Battlefield touch input driven by scripted pointer events: taps against drags, long presses at
// battle speed, what a tap selects or commands, and when taps are refused.
#include <gtest/gtest.h>

#include <map>

#include "battle/BattleCamera.h"
#include "battle/ScreenScroll.h"
#include "battle/TouchSensor.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "tests/battle/ui/battle_ui.h"
#include "tests/support/log_capture.h"

namespace {

using namespace game;

// Feeds scripted pointer events to the touch sensor and reads back the commands that come out as
// short strings. SetUp puts up the HUD, adds the scroller and replaces the sensor's queries and
// commands with lambdas: hits, units, onMesh and selected are the battlefield a test lays out, and
// log is the outcome in call order. The commands only write to log, so a tap never changes
// selected or a unit's isSelected; a test that needs the new state sets it by hand. Events take
// effect when a frame runs, which is why press() runs frames between them.
class Touch : public testing::Test {
 protected:
  void SetUp() override {
    w.battle_hud();
    v::trSystem()->add_component<ScreenScroll>();
    TouchSensor::Pre();
    touch_calls& c = TouchSensor::calls();
    c.overlap_point = [this](eng::Vec2) { return hits; };
    c.unit_of = [this](eng::GameObject* o) {
      auto it = units.find(o);
      return it == units.end() ? TouchUnit{} : it->second;
    };
    c.on_navmesh = [this](eng::Vec2, float) { return onMesh; };
    c.selected_living_allies = [this] { return selected; };
    c.selectedCount = [this] { return static_cast<int>(selected.size()); };
    c.Set_ground = [this](int id, eng::Vec2) { log.push_back("ground " + std::to_string(id)); };
    c.attack = [this](int a, int t) { log.push_back("attack " + std::to_string(a) + ">" + std::to_string(t)); };
    c.Play_wanted = [this](int t) { log.push_back("wanted " + std::to_string(t)); };
    c.deselect = [this](int id) { log.push_back("deselect " + std::to_string(id)); };
    c.Set_unselectUnitAll = [this] { log.push_back("clear"); };
    c.select = [this](int id) { log.push_back("select " + std::to_string(id)); };
    c.pointer_effect = [this](const std::string& name, eng::Vec2) { log.push_back(name); };
    w.frames(2);
  }

  // A unit's tap collider under the finger.
  void unit(int id, bool ai, float y, bool isSelected = false) {
    eng::GameObject* body = eng::Scene::main().create("unit_" + std::to_string(id), v::trUnits());
    eng::GameObject* col = eng::Scene::main().create("col_touch", body);
    // Keyed by the collider, not the body, because the sensor passes unit_of the objects it got
    // from overlap_point. An object not in the map gives a default TouchUnit.
    units[col] = TouchUnit{id, ai, isSelected, {0, y}};
    hits.push_back(col->ref());
  }

  // Down at `from`, `frames` frames held (moving to `to` on the first), up.
  void press(eng::Vec2 from, eng::Vec2 to, int frames = 3) {
    eng::Input::push_pointer({eng::PointerEvent::Kind::Down, from, 1});
    w.ui.frame();
    eng::Input::push_pointer({eng::PointerEvent::Kind::Move, to, 1});
    // The frame after the down event counts too, so the finger is held for frames + 1 frames: the
    // default 3 gives 4.
    for (int i = 0; i < frames; ++i) w.ui.frame();
    eng::Input::push_pointer({eng::PointerEvent::Kind::Up, to, 1});
    w.ui.frame();
  }
  void tap(eng::Vec2 p) { press(p, p); }

  test::BattleUi w;
  std::vector<eng::Ref<eng::GameObject>> hits;
  std::map<eng::GameObject*, TouchUnit> units;
  std::vector<int> selected;
  std::vector<std::string> log;
  bool onMesh = true;
  const eng::Vec2 mid{360, 640};
};

TEST_F(Touch, AMoveOfTenPixelsIsStillATapAndElevenStartsADragInstead) {
  selected = {4};
  press(mid, mid + eng::Vec2{10, 0});
  EXPECT_EQ(log, (std::vector<std::string>{"ground 4", "mousePointer"}));
  log.clear();
  const eng::Vec2 before = BattleCamera::position();
  eng::Input::push_pointer({eng::PointerEvent::Kind::Down, mid, 1});
  w.ui.frame();
  eng::Input::push_pointer({eng::PointerEvent::Kind::Move, mid + eng::Vec2{11, 0}, 1});
  w.ui.frame();
  EXPECT_TRUE(v::trSystem()->get_component<ScreenScroll>()->isScrolling);
  // From 11 pixels right of the start to 200 left of it, the finger travels left, so the camera's
  // x must grow.
  eng::Input::push_pointer({eng::PointerEvent::Kind::Move, mid + eng::Vec2{-200, 0}, 1});
  w.ui.frame();
  EXPECT_GT(BattleCamera::position().x, before.x) << "the camera moves against the finger";
  eng::Input::push_pointer({eng::PointerEvent::Kind::Up, mid + eng::Vec2{-200, 0}, 1});
  w.ui.frame();
  EXPECT_TRUE(log.empty()) << "a drag is no tap";
  EXPECT_FALSE(v::trSystem()->get_component<ScreenScroll>()->isScrolling);
}

TEST_F(Touch, ALongPressCountsBattleTimeSoAtSpeedTwoItIsLongAfterAQuarterSecond) {
  test::LogCapture logs;
  selected = {4};
  eng::Time::set_time_scale(2);
  press(mid, mid, 12);  // 13 frames held: 0.22 real, 0.43 battle seconds
  EXPECT_EQ(logs.count({"TOUCH LONG"}), 0);
  // The two presses lie on either side of a limit of half a battle second. In real time this one
  // lasts only 0.32 seconds, so it counts as long only because the time scale doubles it.
  press(mid, mid, 18);  // 19 frames: 0.32 real, 0.63 battle seconds
  EXPECT_EQ(logs.count({"TOUCH LONG"}), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"ground 4", "mousePointer", "ground 4", "mousePointer"}))
      << "a long press acts as a tap";
}

TEST_F(Touch, OfTwoOverlappingAlliesTheLowerOnScreenIsSelected) {
  unit(1, false, 0.4f);
  // Ally 2 comes second in the hits but has the smaller y, so taking the first hit would fail
  // here.
  unit(2, false, -0.2f);
  tap(mid);
  EXPECT_EQ(log, (std::vector<std::string>{"select 2"}));
}

TEST_F(Touch, TappingASelectedAllyDeselectsOnlyItAndAnotherReplacesTheSelection) {
  unit(2, false, 0, true);
  selected = {2, 3};
  tap(mid);
  EXPECT_EQ(log, (std::vector<std::string>{"deselect 2"}));
  log.clear();
  // The recorded deselect changed nothing, so the flag is cleared by hand; the map holds just this
  // one unit.
  units.begin()->second.isSelected = false;
  tap(mid);
  EXPECT_EQ(log, (std::vector<std::string>{"clear", "select 2"})) << "multi-selection is off";
  log.clear();
  userData::set_isSelectionMulti(true);
  tap(mid);
  // With multi-selection on there is no "clear" before the select, although selected still lists 2
  // and 3.
  EXPECT_EQ(log, (std::vector<std::string>{"select 2"}));
}

TEST_F(Touch, AnEnemyTapSendsEverySelectedAllyAtATouchedEnemy) {
  unit(9, true, 0);
  tap(mid);
  EXPECT_TRUE(log.empty()) << "with no ally selected nothing happens";
  selected = {1, 2};
  tap(mid);
  // The mark on the enemy is played once for each attacker, straight after that ally's order, not
  // once for the tap.
  EXPECT_EQ(log, (std::vector<std::string>{"attack 1>9", "wanted 9", "attack 2>9", "wanted 9"}));
}

TEST_F(Touch, AGroundTapOffTheNavmeshMovesNobodyAndShowsTheRefusal) {
  selected = {4};
  onMesh = false;
  tap(mid);
  EXPECT_EQ(log, (std::vector<std::string>{"mousePointer_x"}));
}

TEST_F(Touch, TapsOutsideTheBandBetweenTheHudLimitsAreRefused) {
  selected = {4};
  tap({360, 60});    // over the top bar
  tap({360, 1272});  // over the battle bar, under its buttons
  EXPECT_TRUE(log.empty());
  // The same selection with a tap inside the band is the control: it shows that the position alone
  // caused the two refusals. The two entries are the ground order and the pointer effect.
  tap(mid);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(Touch, AProductionWindowRefusesTapsUntilItHasFinishedHiding) {
  selected = {4};
  Units_produce_unit::Show();
  w.frames(2);
  tap(mid);
  EXPECT_TRUE(log.empty());
  Units_produce_unit::OnHide();
  w.ui.frame();
  tap(mid);  // the key is gone, the window is still playing its hide
  EXPECT_TRUE(log.empty());
  // Twenty frames, a third of a second, let the hide play out; the same tap is then accepted.
  w.frames(20);
  tap(mid);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(Touch, WithTheUpgradeWindowOpenAPressLeftOfItsEdgeNeverBeginsAndOneRightOfItIsRefused) {
  selected = {4};
  Units_upgrade::Show();
  w.frames(2);
  // The edge at 34.2% of a 720 pixel wide screen lies near x = 246, so 100 is left of it and 500
  // right of it.
  tap({100, 640});
  EXPECT_EQ(TouchSensor::touchSystem->state, "idle");
  // Pushed by hand instead of through tap(), which would already have released the finger before
  // the state could be read.
  eng::Input::push_pointer({eng::PointerEvent::Kind::Down, {500, 640}, 1});
  w.ui.frame();
  EXPECT_EQ(TouchSensor::touchSystem->state, "stay") << "right of 34.2% the press begins";
  eng::Input::push_pointer({eng::PointerEvent::Kind::Up, {500, 640}, 1});
  w.ui.frame();
  EXPECT_TRUE(log.empty()) << "and is refused at release";
}

TEST_F(Touch, APressHeldWhenTheBattlePausesEndsAsARelease) {
  selected = {4};
  eng::Input::push_pointer({eng::PointerEvent::Kind::Down, mid, 1});
  w.ui.frame();
  // Stopping play while the finger is down must end the press within one frame and still issue the
  // tap's commands, without an up event.
  states::isIngamePlay = false;
  w.ui.frame();
  EXPECT_EQ(log, (std::vector<std::string>{"ground 4", "mousePointer"}));
  EXPECT_EQ(TouchSensor::touchSystem->state, "idle");
  // Lifts the scripted finger too, so that the static input is not left with a pointer down when
  // the test ends.
  eng::Input::push_pointer({eng::PointerEvent::Kind::Up, mid, 1});
  w.ui.frame();
}

}  // namespace
