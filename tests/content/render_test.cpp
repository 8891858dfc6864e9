// Maps and units drawn headless through the battle camera with the software renderer, as a player
// would see them at battle zoom: every sprite resolves and rasterises, and the frame shows the
// ground, the camp and the units rather than an empty view.
//
// Set CONTENT_SHOTS to a folder to keep the frames as PNGs (map_<id>.png, units.png) for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/app/screen.h"
#include "platform/core/scene.h"
#include "platform/render/renderer.h"
#include "platform/world/camera.h"
#include "platform/world/sprite_renderer.h"
#include "platform/world/world.h"
#include "tests/content/content_test_support.h"

using namespace content_test;
using eng::GameObject;
using eng::Vec2;

namespace {

constexpr int kW = 720, kH = 1280;

class ContentRender : public testing::Test {
 protected:
  static void SetUpTestSuite() { register_everything(); }
  void SetUp() override {
    eng::Resources::set_roots({GAME_ASSETS_DIR, GAME_GEN_DIR});
    eng::Screen::set_view(kW, kH, {});
    renderer = eng::Renderer::create_offscreen(kW, kH);
    ASSERT_NE(renderer, nullptr);
    eng::World::attach(scene);
    fresh();
  }
  void TearDown() override { scene.clear(); }

  // A battle-like world: the camera at (x, 0.6) with the portrait battle zoom, and the world root.
  void fresh(float camera_x = 0) {
    scene.clear();
    GameObject* cam = scene.create("_camera");
    cam->transform().position = {camera_x, 0.6f};
    cam->add_component<eng::Camera>()->size = 9.1f;
    root = scene.create("ingame");
  }
  // A map at the origin; its nodes keep the draw orders of the template.
  GameObject* put_map(int id) { return eng::Resources::instantiate("prefab/map/" + std::to_string(id), root); }
  // A unit standing at `at`, drawn in front of what stands higher on screen, as the battle orders it.
  GameObject* put(const std::string& path, Vec2 at, bool face_left = false) {
    GameObject* o = eng::Resources::instantiate(path, root);
    o->transform().position = at;
    const int order = 200 - static_cast<int>((at.y + 10) * 10);
    for (auto* sprite : o->get_components_in_children<eng::SpriteRenderer>(true))
      sprite->game_object().sorting_order = order;
    if (face_left)
      if (GameObject* s = o->find("sprite")) s->transform().scale.x = -1;
    for (const char* marker : {"selector", "hold"})
      if (GameObject* m = o->find(marker)) m->set_active(false);
    return o;
  }
  // Draws one frame; returns the complaints logged meanwhile.
  std::string draw(const std::string& shot) {
    Complaints log;
    scene.frame(1.0 / 60);
    renderer->begin_frame({0, 0, 0, 1});
    eng::World::render(*renderer);
    renderer->end_frame();
    if (const char* dir = std::getenv("CONTENT_SHOTS")) {
      std::filesystem::create_directories(dir);
      renderer->save_png(std::string(dir) + "/" + shot + ".png");
    }
    return log.dump();
  }
  // How many of a coarse grid of pixels differ clearly from the frame's top-left pixel.
  int varied_pixels() {
    const eng::Color ref = renderer->read_pixel(4, 4);
    int n = 0;
    for (int y = 20; y < kH; y += 40)
      for (int x = 20; x < kW; x += 40) {
        const eng::Color c = renderer->read_pixel(x, y);
        n += std::abs(c.r - ref.r) + std::abs(c.g - ref.g) + std::abs(c.b - ref.b) > 0.12f;
      }
    return n;
  }

  eng::Scene scene;
  std::unique_ptr<eng::Renderer> renderer;
  GameObject* root = nullptr;
};

TEST_F(ContentRender, EveryMapDrawsAtBattleZoomWithItsCampAndFighters) {
  for (int id = 0; id < 30; ++id) {
    SCOPED_TRACE("map " + std::to_string(id));
    fresh(id % 3 == 0 ? 5.0f : 0.0f);
    put_map(id);
    static const int kCamps[] = {1000, 1001, 1010, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009};
    put("prefab/base/" + std::to_string(kCamps[std::min(id / 3, 10)]), {0, 0});
    put("prefab/unit_ally/499", {2.6f, 0.9f});
    put("prefab/unit_ally/508", {2.9f, -0.9f});
    put("prefab/unit_enemy/" + std::to_string((id / 6) * 10), {5.5f, 0.4f}, true);
    put("prefab/unit_enemy/" + std::to_string((id / 6) * 10 + 3), {6.5f, -1.2f}, true);
    EXPECT_EQ(draw("map_" + std::to_string(id)), "");
    EXPECT_GT(eng::World::stats().drawn, 100u) << "the ground, roads and props fill the view";
    EXPECT_GT(varied_pixels(), 60) << "the frame is nearly one colour";
  }
}

TEST_F(ContentRender, EveryUnitDrawsOnTheBattlefield) {
  // Lineups of soldiers, camps and enemies over map 0, a screen at a time.
  const std::vector<std::vector<std::string>> screens = {
      {"unit_ally/499", "unit_ally/500", "unit_ally/501", "unit_ally/502", "unit_ally/508", "unit_ally/503",
       "unit_ally/504", "unit_ally/505", "unit_ally/512", "unit_ally/509", "unit_ally/515", "unit_ally/514",
       "unit_ally/506", "unit_ally/516", "unit_ally/513", "unit_ally/517", "unit_ally/507", "unit_ally/527"},
      {"unit_ally/510", "unit_ally/528", "unit_ally/518", "unit_ally/529", "unit_ally/511", "unit_ally/519",
       "unit_ally/520", "unit_ally/530", "unit_ally/521", "unit_ally/522", "unit_ally/523", "unit_ally/524",
       "unit_ally/526", "unit_ally/534", "unit_ally/525", "unit_ally/535", "unit_ally/536"},
      {"base/1000", "base/1001", "base/1010", "base/1002", "base/1003", "base/1004", "base/1005", "base/1006",
       "base/1007", "base/1008", "base/1009"},
  };
  std::vector<std::string> enemies;
  for (int i = 0; i < 50; ++i) enemies.push_back("unit_enemy/" + std::to_string(i));
  for (int i : {499, 2000, 2009, 2011}) enemies.push_back("unit_enemy/" + std::to_string(i));
  std::vector<std::vector<std::string>> all = screens;
  for (size_t i = 0; i < enemies.size(); i += 18)
    all.emplace_back(enemies.begin() + i, enemies.begin() + std::min(enemies.size(), i + 18));
  for (size_t s = 0; s < all.size(); ++s) {
    SCOPED_TRACE("screen " + std::to_string(s));
    fresh();
    put_map(0);
    const bool camps = all[s][0].rfind("base/", 0) == 0;
    const int cols = camps ? 2 : 3;
    for (size_t i = 0; i < all[s].size(); ++i) {
      const float x = -3.2f + static_cast<float>(i % cols) * 6.4f / static_cast<float>(cols - 1);
      const float y = (camps ? 7.5f : 7.0f) - static_cast<float>(i / cols) * (camps ? 3.0f : 2.4f);
      put("prefab/" + all[s][i], {x, y});
    }
    EXPECT_EQ(draw("units_" + std::to_string(s)), "");
    EXPECT_GT(varied_pixels(), 60);
  }
}

}  // namespace

namespace {

TEST_F(ContentRender, TheTreeMapObjectStandsDrawnAtTheMapsOrigin) {
  GameObject* map = put_map(0);
  EXPECT_EQ(draw("map_obj_tree_before"), "");
  // The screen rectangle the tree's 2.1 x 3 sprite covers, its feet at the origin.
  const float px = kH / (2 * 9.1f);
  const int x0 = static_cast<int>(kW / 2 - 0.8f * px), x1 = static_cast<int>(kW / 2 + 0.8f * px);
  const int y1 = static_cast<int>(kH / 2 + 0.6f * px), y0 = static_cast<int>(y1 - 2.8f * px);
  std::vector<eng::Color> before;
  for (int y = y0; y < y1; y += 8)
    for (int x = x0; x < x1; x += 8) before.push_back(renderer->read_pixel(x, y));

  GameObject* tree = eng::Resources::instantiate("prefab/map_obj/tree", map);
  ASSERT_NE(tree->get_component<eng::SpriteRenderer>(), nullptr);
  EXPECT_EQ(draw("map_obj_tree"), "");
  size_t changed = 0, i = 0;
  for (int y = y0; y < y1; y += 8)
    for (int x = x0; x < x1; x += 8) {
      const eng::Color a = before[i++], b = renderer->read_pixel(x, y);
      changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.12f;
    }
  EXPECT_GT(changed, before.size() / 3) << "the tree covers much of its rectangle";
}

}  // namespace
