// The battle as the player sees it: the opening view frames the camp and the road the enemies
// walk, the wheel zooms within the camera's limits, damage numbers raised together fan out, the
// camp's bar is large, and a locked soldier names the research that unlocks it. Screenshots of
// the opening view and of a dense fight are kept in the build folder (screenshots/).
#include <gtest/gtest.h>

#include <cmath>

#include "battle/BattleCamera.h"
#include "battle/Fx_worldUI.h"
#include "battle/Maps.h"
#include "battle/ScreenScroll.h"
#include "battle/ScreenZoom.h"
#include "battle/StageManager.h"
#include "battle/TouchSensor.h"
#include "battle/Unit.h"
#include "battle/Unit_info.h"
#include "battle/Units.h"
#include "battle/Units_produceItem.h"
#include "data/json_language.h"
#include "data/json_tech.h"
#include "platform/app/screen.h"
#include "platform/app/ui_bridge.h"
#include "platform/input/input.h"
#include "platform/ui/ui_system.h"
#include "platform/world/world.h"
#include "shell/Ingame.h"
#include "tests/battle/battle_support.h"
#include "tests/battle/ui/battle_ui.h"
#include "tests/support/battle_world.h"

namespace {

using namespace game;

void shot(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(GAME_BINARY).parent_path() / "screenshots";
  std::filesystem::create_directories(dir);
  auto r = eng::Renderer::create_offscreen(eng::Screen::width(), eng::Screen::height());
  eng::Renderer* previous = eng::Renderer::current();
  eng::Renderer::set_current(r.get());
  r->begin_frame({0.16f, 0.18f, 0.12f, 1});
  eng::World::render(*r);
  eng::ui_bridge::render(*r);
  r->end_frame();
  eng::Renderer::set_current(previous);
  EXPECT_TRUE(r->save_png((dir / (name + ".png")).string()));
}

TEST(BattleView, FramingLooksTowardsTheSideTheEnemiesComeFromAndKeepsTheCampInView) {
  const struct {
    std::vector<eng::Vec2> spawns;
    float half_width, x;
  } cases[] = {
      {{{12.3f, 1}, {12.3f, -1}}, 3.58f, 0.7f * 3.58f},
      {{{-12.3f, 1}}, 3.58f, -0.7f * 3.58f},
      {{{12.3f, 1}, {-12.3f, 0}}, 3.58f, 0},
      {{}, 3.58f, 0},
      {{{12.3f, 0}}, 40.0f, ScreenScroll::screenRange_horizontal()},  // never past the drag's limit
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(ScreenZoom::FramingX(c.spawns, c.half_width), c.x);
}

TEST(BattleView, DamageNumbersRaisedTogetherOnOneUnitFanOutAndOthersStayPut) {
  const double t0 = 1000;  // a time no earlier test used
  const eng::Vec2 a{3, 1};
  const eng::Vec2 first = Fx_worldUI::Stagger(a, t0);
  const eng::Vec2 second = Fx_worldUI::Stagger(a + eng::Vec2{0.05f, 0}, t0);
  const eng::Vec2 third = Fx_worldUI::Stagger(a, t0 + 0.1);
  EXPECT_EQ(first.x, a.x);
  EXPECT_EQ(first.y, a.y);
  EXPECT_GT(second.y, first.y + 0.25f);
  EXPECT_GT(third.y, second.y + 0.25f);
  EXPECT_GT(std::fabs(second.x - third.x), 0.4f) << "the stack fans to alternate sides";
  // Another unit's number, and the same unit's once the moment has passed, stay where raised.
  const eng::Vec2 far{-2, 0};
  EXPECT_EQ(Fx_worldUI::Stagger(far, t0 + 0.1).y, far.y);
  EXPECT_EQ(Fx_worldUI::Stagger(a, t0 + 1).y, a.y);
}

TEST(BattleView, TheLockedUnitsRequirementIsTheResearchThatUnlocksIt) {
  test::BattleWorld w(test::BattleWorldOptions{.content_root = "", .tables = ""});
  ASSERT_TRUE(test::GameUi::load_language());
  const nlohmann::json strs = test::read_json_file(std::string(GAME_ASSETS_DIR) + "/tables/8390_strs.json");
  json_tech::Load(strs["research"]);
  int checked = 0;
  for (const auto& [key, row] : json_tech::data()) {
    const int techId = std::stoi(key);
    const std::string effect = json_tech::effect(techId);
    const bool camp = effect.rfind("base.", 0) == 0;
    if (!camp && effect.rfind("unit.", 0) != 0) continue;
    const int unitId = std::stoi(effect.substr(5));
    const std::string names = produce_requirements(unitId, camp);
    // Exactly the unlocking research, never its prerequisites (research 0, "Fire", for the Spearman).
    ASSERT_FALSE(json_tech::name(techId).empty()) << techId;
    EXPECT_EQ(names, "<color=#ffdd00>" + json_tech::name(techId) + "</color>") << effect;
    ++checked;
  }
  EXPECT_GT(checked, 30);
  EXPECT_EQ(produce_requirements(500, false), "<color=#ffdd00>" + json_tech::name(500) + "</color>");
}

TEST(BattleView, TheOpeningViewShowsTheCampAndTheRoadTheWheelZoomsWithinLimitsAndTheCampsBarIsLarge) {
  test::BattleWorld w(test::BattleWorldOptions{.content_root = "", .tables = ""});
  ASSERT_TRUE(test::GameUi::load_language());
  eng::Scene::main().set_input_phase([] { eng::UiSystem::dispatch_input(); });
  userData::data_ingame["0"] = userData_defaultValues::getLeaderDefaultData();
  userData::set_myUnitIds({499, 500, 501, 502});
  userData::set_myBaseIds({1000});
  Sound::Pre();
  Resource::Pre();
  Toast::Pre();
  Dialog::Pre();
  Hud::Pre();
  Units_produce_camp::Pre();
  Units_produce_unit::Pre();
  Units_upgrade::Pre();
  Result::Pre();
  TouchSensor::Pre();
  v::trSystem()->add_component<ScreenScroll>();
  auto* zoom = v::trSystem()->add_component<ScreenZoom>();

  test::StartBattle(w);
  w.frames(2);
  const Maps* maps = v::trSystem()->get_component<Maps>();
  ASSERT_NE(maps, nullptr);
  ASSERT_FALSE(maps->spawnPoints.empty());
  // In view: the camp (at the origin), and the road from the side the enemies come from, half
  // the way out at the start and further once the zoom has eased out.
  auto in_view = [](eng::Vec2 p) {
    const eng::Vec2 v = BattleCamera::world_to_viewport(p);
    return v.x > 0.05f && v.x < 0.95f && v.y > 0.05f && v.y < 0.95f;
  };
  const float side = maps->spawnPoints[0].x > 0 ? 1.0f : -1.0f;
  EXPECT_TRUE(in_view({0, 0})) << "the camp";
  EXPECT_TRUE(in_view({side * 5, 0})) << "the road";
  shot("battle_opening_view");
  w.until([&] { return !zoom->isZoomOut; }, 12);
  EXPECT_TRUE(in_view({0, 0}));
  EXPECT_TRUE(in_view({side * 7, 0}));
  EXPECT_FLOAT_EQ(BattleCamera::size(), zoom->minZoom);

  // The wheel: in by steps, never past the closest view; out, never past the resting size.
  const eng::Vec2 field = BattleCamera::world_to_screen({side * 3, 0.6f});
  eng::Input::push_pointer({eng::PointerEvent::Kind::Move, field, 0});
  w.frame();
  eng::Input::end_frame();
  ASSERT_EQ(eng::UiSystem::hit_test(field), nullptr) << "the field point lies under a window";
  eng::Input::push_wheel(1);
  w.frame();
  eng::Input::end_frame();
  EXPECT_LT(BattleCamera::size(), zoom->minZoom);
  for (int i = 0; i < 30; ++i) {
    eng::Input::push_wheel(1);
    w.frame();
    eng::Input::end_frame();
  }
  EXPECT_FLOAT_EQ(BattleCamera::size(), 0.7f * zoom->minZoom);
  for (int i = 0; i < 30; ++i) {
    eng::Input::push_wheel(-1);
    w.frame();
    eng::Input::end_frame();
  }
  EXPECT_FLOAT_EQ(BattleCamera::size(), zoom->minZoom);

  // The fight: the camp's bar, once it shows, is its own large one.
  StageManager::set_coin(2000);
  w.until([] { return Units::pool_enemy.size() >= 6; }, 60);
  w.until([] { return false; }, 8);
  shot("battle_dense_fight");
  Unit* camp = Units::base();
  ASSERT_NE(camp, nullptr);
  ASSERT_TRUE(camp->isCamp());
  ASSERT_NE(camp->info, nullptr);
  camp->info->Show_progress();
  w.frame();
  eng::GameObject* bar = camp->info->objProgress_hp.get();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->name().rfind("progress_hp_camp", 0), 0u) << bar->name();
  const eng::Rect r = eng::UiSystem::screen_rect(bar);
  EXPECT_GE(r.h, 14.0f) << "the camp's bar is a band, not a line";
  EXPECT_GE(r.w, 90.0f);
}

}  // namespace
