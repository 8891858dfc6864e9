// A fresh game ready for a battle, in-process and headless: the first scene, the small battle
// fixture (tests/fixtures/battle) or the shipped content, the tables, a signed-in wallet, a save
// model with a finished tutorial, a seeded random source and a fixed frame step.
#pragma once
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/BattleRandom.h"
#include "data/json_config.h"
#include "data/json_enemy.h"
#include "data/json_map.h"
#include "data/json_unit.h"
#include "data/json_upgrade_item.h"
#include "data/json_wave.h"
#include "data/userData.h"
#include "kit/states.h"
#include "kit/v.h"
#include "lobby/Lobby.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/res/resources.h"
#include "platform/world/particles.h"
#include "platform/world/world.h"
#include "shell/gameStarter.h"
#include "shell/register_components.h"
#include "tests/data/currency/currency_world.h"
#include "tests/support/first_scene.h"

namespace test {

inline nlohmann::json read_json_file(const std::string& path) {
  std::ifstream f(path);
  return nlohmann::json::parse(f, nullptr, false);
}

struct BattleWorldOptions {
  // Resource root searched before the assets folder; empty for the shipped content alone.
  std::string content_root = std::string(GAME_FIXTURES_DIR) + "/battle";
  // The tables as one document with the sections config, unit, enemy, map, upgrade_item, wave and
  // wave_units; empty for the shipped tables.
  std::string tables = std::string(GAME_FIXTURES_DIR) + "/battle/tables.json";
  uint64_t seed = 7;
  int mapId = 0;
  bool tutorialClear = true;
};

class BattleWorld : public CurrencyWorld {
 public:
  explicit BattleWorld(BattleWorldOptions o = {}) : options(std::move(o)) {
    std::vector<std::string> roots;
    if (!options.content_root.empty()) roots.push_back(options.content_root);
    roots.push_back(GAME_ASSETS_DIR);
    eng::Resources::set_roots(roots);
    eng::Resources::clear_cache();
    boot_first_scene({.world = true});
    LoadTables();
    game::userData::set_loaded(true);
    if (options.tutorialClear) game::userData::data_outgame["IS_TUTORIAL"] = "t";
    game::userData::data_ingame["0"];
    game::Lobby::focused_leaderId = 0;
    game::userData::set_selectedMapId(options.mapId);
    game::states::stateScene = "lobby";
    game::states::isPlay = true;
    eng::Random::shared().set_seed(options.seed);
    eng::ParticleEmitter::random().set_seed(options.seed);
  }

  void LoadTables() {
    if (options.tables.empty()) {
      const std::string dir = std::string(GAME_ASSETS_DIR) + "/tables/";
      nlohmann::json strs = read_json_file(dir + "8390_strs.json");
      game::json_config::Load(strs["config"]);
      game::json_unit::Load(strs["unit"]);
      game::json_enemy::Load(strs["enemy"]);
      game::json_map::Load(strs["map"]);
      game::json_upgrade_item::Load(strs["upgrade_item"]);
      game::json_wave::Load(read_json_file(dir + "8390_wave.json"));
      game::json_wave::LoadUnits(read_json_file(dir + "8390_wave_units.json")["units"]);
      return;
    }
    nlohmann::json t = read_json_file(options.tables);
    game::json_config::Load(t["config"]);
    game::json_unit::Load(t["unit"]);
    game::json_enemy::Load(t["enemy"]);
    game::json_map::Load(t["map"]);
    game::json_upgrade_item::Load(t["upgrade_item"]);
    game::json_wave::Load(t["wave"]);
    game::json_wave::LoadUnits(t["wave_units"]["units"]);
  }

  // One frame of the fixed step; backend answers due by then arrive.
  void frame(double dt = 1.0 / 60) {
    eng::Scene::main().frame(dt);
    fake->pump(1, dt);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Frames until `done` holds or `seconds` of frames have run; whether it held.
  template <class F>
  bool until(F done, double seconds) {
    const int n = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < n; ++i) {
      if (done()) return true;
      frame();
    }
    return done();
  }

  BattleWorldOptions options;
};

}  // namespace test
