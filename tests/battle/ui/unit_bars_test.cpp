// A unit's bars over the fight: the cool-down bar put by between two cool-downs comes back as the
// same object, drawn last as a bar taken from the pool would be, and goes to the pool with its
// unit's death; a put-by bar destroyed meanwhile is never used again; a bar that stays put still
// shows a changed fill, and follows its unit and the camera as soon as either moves; the kept view
// converts as the camera and canvas do after every change to either or to the screen.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/BattleCamera.h"
#include "battle/Unit.h"
#include "battle/Unit_ai.h"
#include "battle/Unit_info.h"
#include "battle/Unit_var.h"
#include "kit/v.h"
#include "platform/app/screen.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/world/camera.h"
#include "platform/ui/ui_system.h"
#include "tests/battle/battle_support.h"

namespace {

using game::Unit;

// A soldier standing alone, away from the others, with no walk of its own.
Unit* LoneSoldier(test::BattleWorld& w) {
  test::StartBattle(w);
  Unit* s = test::Soldiers()[0];
  s->ai->Remove_agent();
  s->game_object().set_world_position({1, 1});
  w.frame();
  return s;
}

// Where the bar's centre is drawn against where its anchor (or, without one, the point above the
// unit) is seen, in screen pixels.
float Offset(const eng::GameObject* bar, const Unit& u, const char* anchor) {
  const eng::Rect r = eng::UiSystem::screen_rect(bar);
  const eng::GameObject* a = u.game_object().find(anchor);
  const eng::Vec2 at = a ? a->world_position() : u.pos() + eng::Vec2{0, 1.2f};
  const eng::Vec2 want = game::BattleCamera::world_to_screen(at);
  return std::hypot(r.x + r.w / 2 - want.x, r.y + r.h / 2 - want.y);
}

eng::GameObject* CoolBar(Unit* s, test::BattleWorld& w, bool cooling) {
  s->ai->timer_attack = cooling ? 0 : s->var->ap_speed() + 1;
  w.frame();
  return s->info->objProgress_coolAttack.get();
}

TEST(UnitBars, ACoolDownBarPutByComesBackDrawnLastAndGoesToThePoolWithItsUnit) {
  test::BattleWorld w;
  Unit* s = LoneSoldier(w);
  eng::GameObject* bar = CoolBar(s, w, true);
  ASSERT_NE(bar, nullptr);
  const eng::Ref<eng::GameObject> kept = bar->ref();
  EXPECT_TRUE(bar->active_in_hierarchy());
  EXPECT_LT(Offset(bar, *s, "pos_progressCoolAttack"), 0.5f);

  ASSERT_EQ(CoolBar(s, w, false), nullptr) << "the cool-down is over";
  EXPECT_FALSE(bar->active_self());
  EXPECT_EQ(bar->parent(), game::v::trInstanceUI()) << "put by, not parked";
  // Something else shown meanwhile draws after it, until the bar comes back.
  s->info->Show_progress();
  w.frame();
  ASSERT_NE(s->info->objProgress_hp.get(), nullptr);

  s->game_object().set_world_position({-2, 0.5f});
  EXPECT_EQ(CoolBar(s, w, true), bar) << "the same bar comes back";
  EXPECT_TRUE(bar->active_in_hierarchy());
  const auto& siblings = bar->parent()->children();
  EXPECT_EQ(siblings.back().get(), bar) << "drawn last, over the hit-point bar";
  EXPECT_LT(Offset(bar, *s, "pos_progressCoolAttack"), 0.5f) << "at the unit's new place";

  ASSERT_EQ(CoolBar(s, w, false), nullptr);
  s->info->Hide_progress_coolAttack();
  EXPECT_EQ(bar->parent(), game::v::trPools()) << "a put-by bar is parked with its unit's bars";
  EXPECT_TRUE(kept);
}

TEST(UnitBars, APutByBarDestroyedMeanwhileIsNotUsedAgain) {
  test::BattleWorld w;
  Unit* s = LoneSoldier(w);
  eng::GameObject* bar = CoolBar(s, w, true);
  ASSERT_NE(bar, nullptr);
  const eng::Ref<eng::GameObject> old = bar->ref();
  ASSERT_EQ(CoolBar(s, w, false), nullptr);
  eng::Scene::main().destroy(bar);
  w.frame();
  ASSERT_FALSE(old);

  eng::GameObject* fresh = CoolBar(s, w, true);
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->active_in_hierarchy());
  EXPECT_LT(Offset(fresh, *s, "pos_progressCoolAttack"), 0.5f);
  // And putting it by again, and parking with the unit, still work on the fresh one.
  ASSERT_EQ(CoolBar(s, w, false), nullptr);
  s->info->Hide_progress_coolAttack();
  EXPECT_EQ(fresh->parent(), game::v::trPools());
}

TEST(UnitBars, AStillBarShowsAChangedFillAndFollowsItsUnitAndTheCamera) {
  test::BattleWorld w;
  Unit* s = LoneSoldier(w);
  s->info->Show_progress();
  w.frames(2);
  eng::GameObject* bar = s->info->objProgress_hp.get();
  ASSERT_NE(bar, nullptr);
  const auto* fill = bar->find("bar")->get_component<eng::Image>();
  ASSERT_NE(fill, nullptr);
  EXPECT_FLOAT_EQ(fill->fill_amount, s->var->hp_ratio());
  const eng::Rect still = eng::UiSystem::screen_rect(bar);

  struct Step {
    const char* what;
    void (*change)(Unit&);
    bool moves;
  };
  const Step steps[] = {
      {"a hit taken standing", [](Unit& u) { u.var->set_hp(u.var->hp_max() * 0.4f); }, false},
      {"the unit stepping aside", [](Unit& u) { u.game_object().set_world_position({2.5f, -1}); }, true},
      {"the camera panning",
       [](Unit&) { game::BattleCamera::set_position(game::BattleCamera::position() + eng::Vec2{1.5f, 0.5f}); }, true},
      {"a second hit, the camera back", [](Unit& u) {
         u.var->set_hp(u.var->hp_max() * 0.25f);
         game::BattleCamera::set_position(game::BattleCamera::position() - eng::Vec2{1.5f, 0.5f});
       }, true},
  };
  eng::Rect before = still;
  for (const Step& step : steps) {
    step.change(*s);
    w.frame();
    // The bar shows the ratio its update read; the regeneration after it adds a trace.
    EXPECT_NEAR(fill->fill_amount, s->var->hp_ratio(), 0.005f) << step.what;
    EXPECT_LT(Offset(bar, *s, "pos_progressHp"), 0.5f) << step.what;
    const eng::Rect now = eng::UiSystem::screen_rect(bar);
    EXPECT_EQ(now.x != before.x || now.y != before.y, step.moves) << step.what;
    before = now;
  }
}

TEST(UnitBars, TheKeptViewConvertsAsTheCameraAndCanvasDoAfterEveryChange) {
  test::BattleWorld w;
  test::StartBattle(w);
  eng::Camera* cam = eng::Camera::main();
  ASSERT_NE(cam, nullptr);
  eng::Canvas* canvas = nullptr;
  for (eng::GameObject* o = game::v::trInstanceUI(); o && !canvas; o = o->parent())
    canvas = o->get_component<eng::Canvas>();
  ASSERT_NE(canvas, nullptr);
  const int sw = eng::Screen::width(), sh = eng::Screen::height();
  const eng::Vec2 so = eng::Screen::origin();
  struct Change {
    const char* what;
    void (*apply)(eng::Camera&, eng::Canvas&);
  };
  const Change changes[] = {
      {"as it stands", [](eng::Camera&, eng::Canvas&) {}},
      {"the camera moved", [](eng::Camera& c, eng::Canvas&) { c.game_object().transform().position = {2.5f, -1.25f}; }},
      {"zoomed", [](eng::Camera& c, eng::Canvas&) { c.size *= 0.7f; }},
      {"a safe area", [](eng::Camera& c, eng::Canvas&) { c.viewport = {0, 0.05f, 1, 0.9f}; }},
      {"the window resized and letterboxed",
       [](eng::Camera&, eng::Canvas&) { eng::Screen::set_view(900, 1200, {90, 0}); }},
      {"the canvas matching the height", [](eng::Camera&, eng::Canvas& k) { k.match = 1; }},
      {"another reference size", [](eng::Camera&, eng::Canvas& k) { k.reference_resolution = {1080, 1920}; }},
  };
  const eng::Vec2 points[] = {{0, 0}, {1.5f, 2.25f}, {-6, 3}};
  for (const Change& c : changes) {
    c.apply(*cam, *canvas);
    for (eng::Vec2 p : points) {
      const eng::Vec2 want = canvas->screen_to_canvas(cam->world_to_screen(p));
      const eng::Vec2 got = game::BattleCamera::world_to_canvas(p, *canvas);
      EXPECT_EQ(got.x, want.x) << c.what;
      EXPECT_EQ(got.y, want.y) << c.what;
    }
  }
  eng::Screen::set_view(sw, sh, so);
}

}  // namespace
