// A battle on the shipped content played through its HUD: soldiers and a camp bought, a level
// upgraded, soldiers selected and sent across the field, enemies met, with a screenshot at each
// stage kept as test output.
#include <gtest/gtest.h>

#include "battle/ScreenScroll.h"
#include "battle/ScreenZoom.h"
#include "battle/StageManager.h"
#include "battle/TouchSensor.h"
#include "battle/Unit.h"
#include "battle/Units.h"
#include "battle/Units_produceItem.h"
#include "battle/Units_upgrade_list.h"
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

// Draws the world first and the windows over it into an offscreen image of 720 by 1280, so a
// picture needs no display. A failed save is recorded but does not stop the battle being played.
std::string shot(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(GAME_BINARY).parent_path() / "screenshots";
  std::filesystem::create_directories(dir);
  auto r = eng::Renderer::create_offscreen(720, 1280);
  // The current renderer is shared state and r lives only as long as this call, so the earlier one
  // is put back before returning; otherwise later frames would find a renderer that is gone.
  eng::Renderer* previous = eng::Renderer::current();
  eng::Renderer::set_current(r.get());
  r->begin_frame({0.16f, 0.18f, 0.12f, 1});
  eng::World::render(*r);
  eng::ui_bridge::render(*r);
  r->end_frame();
  eng::Renderer::set_current(previous);
  const std::string file = (dir / (name + ".png")).string();
  EXPECT_TRUE(r->save_png(file));
  return file;
}

// Queues the press and the release at the node's centre within one frame. The rectangle is read at
// the moment of the tap, so callers let a window run some frames after opening it. A null node
// ends only this helper, not the test that called it.
void tap_node(test::BattleWorld& w, eng::GameObject* o) {
  ASSERT_NE(o, nullptr);
  const eng::Vec2 p = eng::UiSystem::screen_rect(o).center();
  eng::Input::push_pointer({eng::PointerEvent::Kind::Down, p, 1});
  eng::Input::push_pointer({eng::PointerEvent::Kind::Up, p, 1});
  w.frame();
  eng::Input::end_frame();
}

// Unlike a tap on a node, the press and the release fall in separate frames, so the battle runs
// one frame with the pointer held down.
void tap_field(test::BattleWorld& w, eng::Vec2 p) {
  eng::Input::push_pointer({eng::PointerEvent::Kind::Down, p, 1});
  w.frame();
  eng::Input::end_frame();
  eng::Input::push_pointer({eng::PointerEvent::Kind::Up, p, 1});
  w.frame();
  eng::Input::end_frame();
}

TEST(BattlePlay, ABattleIsPlayedThroughItsHudAndWindows) {
  test::BattleWorld w(test::BattleWorldOptions{.content_root = "", .tables = ""});
  ASSERT_TRUE(test::GameUi::load_language());
  eng::Scene::main().set_input_phase([] { eng::UiSystem::dispatch_input(); });
  userData::data_ingame["0"] = userData_defaultValues::getLeaderDefaultData();
  userData::set_myUnitIds({499, 500, 501, 502});
  userData::set_myBaseIds({1000, 1001});
  userData::set_unlocked_upgrade_itemIds({0, 3, 4});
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
  v::trSystem()->add_component<ScreenZoom>();

  test::StartBattle(w);
  // The condition is never true, so this simply lets the battle run until the time limit.
  w.until([] { return false; }, 1.0);
  shot("play_1_start");
  StageManager::set_coin(600);

  tap_node(w, Hud::trBtn_produce_unit.get());
  w.frames(20);
  shot("play_2_soldiers");
  for (int id : {500, 501, 502}) {
    Units_produceItem* it = Units_produce_unit::w().item(id);
    ASSERT_NE(it, nullptr);
    tap_node(w, it->game_object().find("price"));
  }
  // The three soldiers just bought and the one the battle began with.
  EXPECT_EQ(Units::pool_ally.size(), 4u);
  Units_produce_unit::Press_close();
  w.frames(20);

  tap_node(w, Hud::trBtn_produce_camp.get());
  w.frames(20);
  shot("play_3_camps");
  ASSERT_NE(Units_produce_camp::w().item(1001), nullptr);
  tap_node(w, Units_produce_camp::w().item(1001)->game_object().find("price"));
  EXPECT_EQ(StageManager::selectedBaseId, 1001);
  Units_produce_camp::Press_close();
  w.frames(20);

  tap_node(w, Hud::trBtn_upgrade.get());
  w.frames(20);
  // Item 3 is among the upgrade ids unlocked before the battle; the list is looked up by that id.
  tap_node(w, Units_upgrade_list::upgradeItem_objs[3]->find("price"));
  EXPECT_EQ(Units_upgrade::getUpgradeCount(3), 1);
  shot("play_4_upgrade");
  Units_upgrade::Press_close();
  w.frames(20);

  tap_node(w, Hud::trBtn_selectAll.get());
  EXPECT_EQ(Units::selectedUnits.size(), 4u);
  tap_field(w, {560, 700});
  w.until([] { return false; }, 2.0);
  shot("play_5_move");
  // Stops as soon as the first enemy is on the field, or at the limit of 30. The wait after it
  // gives both sides time to meet before the picture.
  w.until([] { return !Units::pool_enemy.empty(); }, 30);
  w.until([] { return false; }, 6.0);
  shot("play_6_fight");
  EXPECT_FALSE(Units::pool_enemy.empty());
}

}  // namespace
