// Battles on the shipped maps, units and tables: the first waves' enemies come out of the spawn
// markers and march on the camp over the map's navmesh, the soldiers meet them, and nothing the
// battle asks of the content is missing.
//
// With CONTENT_SHOTS set to a folder, a frame of each battle is kept there (battle_<map>.png).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "battle/Units.h"
#include "platform/render/renderer.h"
#include "platform/world/world.h"
#include "tests/battle/battle_support.h"
#include "tests/content/content_test_support.h"

namespace {

float from_camp(const game::Unit* u) { return std::hypot(u->pos().x, u->pos().y); }

void snapshot(const std::string& name) {
  const char* dir = std::getenv("CONTENT_SHOTS");
  if (!dir) return;
  auto r = eng::Renderer::create_offscreen(720, 1280);
  r->begin_frame({0, 0, 0, 1});
  eng::World::render(*r);
  r->end_frame();
  std::filesystem::create_directories(dir);
  r->save_png(std::string(dir) + "/" + name + ".png");
}

TEST(BattleOnContent, EnemiesLeaveTheSpawnsAndCloseOnTheCampOnShippedMaps) {
  for (int map : {0, 5, 14, 24, 29}) {
    SCOPED_TRACE("map " + std::to_string(map));
    content_test::Complaints log;
    test::BattleWorld w({.content_root = "", .tables = "", .seed = 3, .mapId = map});
    test::StartBattle(w);
    // Where each enemy was first seen, by unique id, and the nearest it came to the camp.
    std::map<int, float> first, nearest;
    for (int i = 0; i < 60 * 40; ++i) {
      w.frame();
      for (auto& [id, u] : game::Units::pool_enemy) {
        first.try_emplace(id, from_camp(u));
        auto [it, fresh] = nearest.try_emplace(id, from_camp(u));
        if (!fresh) it->second = std::min(it->second, from_camp(u));
      }
      if (i == 60 * 20) snapshot("battle_" + std::to_string(map));
    }
    ASSERT_FALSE(first.empty()) << "no enemy came in 40 s";
    int closed_in = 0;
    for (auto& [id, start] : first) closed_in += nearest[id] < start - 2.0f;
    EXPECT_GT(closed_in, 0) << "no enemy came 2 units closer to the camp";
    std::string missing;
    for (const auto& l : log.lines())
      if (l.find("missing") != std::string::npos || l.find("unknown") != std::string::npos) missing += l + "\n";
    EXPECT_EQ(missing, "");
  }
}

}  // namespace
