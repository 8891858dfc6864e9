// The battle's windows and HUD on the real scene and the shipped tables, over a real embedded wallet:
// every battle window prepared as at start-up, a leader section, and screenshots kept as test output.
#pragma once
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "battle/Dialog_unitInfo.h"
#include "battle/Hud.h"
#include "battle/Result.h"
#include "battle/Units_produce_camp.h"
#include "battle/Units_produce_unit.h"
#include "battle/Units_upgrade.h"
#include "battle/battleui_calls.h"
#include "data/Resource.h"
#include "data/json.h"
#include "data/userData.h"
#include "data/userData_defaultValues.h"
#include "kit/Dialog.h"
#include "kit/Sound.h"
#include "kit/Toast.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "lobby/Lobby.h"
#include "platform/app/ui_bridge.h"
#include "platform/core/random.h"
#include "platform/io/files.h"
#include "platform/render/renderer.h"
#include "tests/data/currency/currency_world.h"
#include "tests/kit/dialogs/game_ui.h"

namespace test {

class BattleUi {
 public:
  CurrencyWorld money;
  GameUi ui;

  BattleUi() {
    EXPECT_TRUE(load_tables());
    eng::Random::shared().set_seed(7);
    game::userData::set_loaded(true);
    game::userData::data_outgame["IS_TUTORIAL"] = "IS_TUTORIAL";
    game::Lobby::focused_leaderId = 0;
    game::userData::data_ingame["0"] = game::userData_defaultValues::getLeaderDefaultData();
    game::Sound::Pre();
    game::Resource::Pre();
    game::Toast::Pre();
    game::Dialog::Pre();
    game::Hud::Pre();
    game::Units_produce_camp::Pre();
    game::Units_produce_unit::Pre();
    game::Units_upgrade::Pre();
    game::Result::Pre();
    game::states::stateScene = "battle";
    game::states::isIngamePlay = true;
  }

  static bool load_tables() {
    for (const char* key : {"strs", "language"}) {
      auto text = eng::fs::read(std::string(GAME_ASSETS_DIR) + "/tables/8390_" + key + ".json");
      if (!text || !game::json::ParseFile(key, *text)) return false;
    }
    return true;
  }

  // Shows the HUD's common layer in battle form without waiting for the wallet.
  void battle_hud() {
    tool_show(game::Hud::tr.get());
    if (auto* b = game::Hud::tr_battle.get()) b->set_active(true);
    if (auto* m = game::Hud::tr_menu.get()) m->set_active(false);
    tool_show(game::Hud::trCommon.get());
    for (const char* n : {"diamond", "idea", "timeTicket"})
      if (auto* o = game::Hud::tr_resource->find(n)) o->set_active(false);
  }
  static void tool_show(eng::GameObject* o) { game::tool::ShowLayout(o); }

  void frames(int n) { ui.frames(n); }

  // Renders the frame in software and keeps it under the build's screenshots folder.
  static std::string shot(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(GAME_BINARY).parent_path() / "screenshots";
    std::filesystem::create_directories(dir);
    auto r = eng::Renderer::create_offscreen(720, 1280);
    eng::Renderer* previous = eng::Renderer::current();
    eng::Renderer::set_current(r.get());
    r->begin_frame({0.16f, 0.18f, 0.12f, 1});
    eng::ui_bridge::render(*r);
    r->end_frame();
    eng::Renderer::set_current(previous);
    const std::string file = (dir / (name + ".png")).string();
    EXPECT_TRUE(r->save_png(file));
    return file;
  }
};

}  // namespace test
