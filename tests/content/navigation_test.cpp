// Every shipped map's navmesh, built by the real navigation from the map's "nav" surface, takes an
// enemy from each of its spawn markers to a home marker and to the camp at the origin.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/scene.h"
#include "platform/world/navigation.h"
#include "tests/content/content_test_support.h"

using namespace content_test;
using eng::GameObject;
using eng::Navigation;
using eng::Vec2;

namespace {

// Loads the 30 shipped maps one at a time, builds each navmesh from its "nav" surface and
// questions it with point lookups and path searches. The mesh sits behind Navigation's static
// calls, not in the fixture, so a surface must be built before any query and the mesh cleared
// before the next map. Each loop therefore ends with fresh(), and TearDown clears up again when a
// failed ASSERT leaves a test in mid-loop.
class MapNavigation : public testing::Test {
 protected:
  static void SetUpTestSuite() { register_everything(); }
  void SetUp() override {
    eng::Resources::set_roots({GAME_ASSETS_DIR, GAME_GEN_DIR});
    root = scene.create("ingame");
  }
  // The next map's scene: the previous map, its surface and its mesh gone.
  void fresh() {
    scene.clear();
    Navigation::clear();
    // Clearing the scene takes the old root with it, so the pointer has to be renewed before the
    // next map is hung under it.
    root = scene.create("ingame");
  }
  void TearDown() override {
    scene.clear();
    Navigation::clear();
  }
  eng::Scene scene;
  GameObject* root = nullptr;
};

float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST_F(MapNavigation, EverySpawnReachesAHomePointAndTheCamp) {
  for (int id = 0; id < 30; ++id) {
    SCOPED_TRACE("map " + std::to_string(id));
    GameObject* map = eng::Resources::instantiate("prefab/map/" + std::to_string(id), root);
    auto* surface = map->find("nav")->get_component<eng::NavSurface>();
    ASSERT_NE(surface, nullptr);
    ASSERT_FALSE(surface->walkable.empty());
    ASSERT_TRUE(surface->build());
    ASSERT_TRUE(Navigation::has_mesh());

    std::vector<Vec2> homes;
    for (const auto& m : map->find("pos_home")->children()) {
      // The point found on the mesh, not the marker itself, becomes the path's target, so the 0.05
      // check below measures the path alone.
      const auto on_mesh = Navigation::sample_position(m->world_position(), 0.3f);
      ASSERT_TRUE(on_mesh.has_value()) << "home " << m->name() << " is off the mesh";
      homes.push_back(*on_mesh);
    }
    const auto camp = Navigation::sample_position({0, 0}, 0.3f);
    ASSERT_TRUE(camp.has_value()) << "the camp's ground is off the mesh";

    for (const auto& m : map->find("pos")->children()) {
      SCOPED_TRACE("spawn " + m->name());
      const auto start = Navigation::sample_position(m->world_position(), 0.3f);
      ASSERT_TRUE(start.has_value()) << "the spawn is off the mesh";
      bool reached = false;
      for (Vec2 h : homes) {
        const auto path = Navigation::find_path(*start, h);
        // A path that merely exists is not enough: its last point must lie within 0.05 of the
        // home. One such home will do, while the camp must be reached from every spawn.
        reached = reached || (!path.empty() && distance(path.back(), h) < 0.05f);
      }
      EXPECT_TRUE(reached) << "no home point is reachable";
      const auto to_camp = Navigation::find_path(*start, *camp);
      ASSERT_FALSE(to_camp.empty());
      EXPECT_LT(distance(to_camp.back(), *camp), 0.05f);
    }
    fresh();
  }
}

TEST_F(MapNavigation, NobodyWalksThroughAPropPondRiverOrTrench) {
  for (int id = 0; id < 30; ++id) {
    SCOPED_TRACE("map " + std::to_string(id));
    GameObject* map = eng::Resources::instantiate("prefab/map/" + std::to_string(id), root);
    auto* surface = map->find("nav")->get_component<eng::NavSurface>();
    ASSERT_TRUE(surface->build());
    ASSERT_FALSE(surface->blockers.empty());
    for (const auto& poly : surface->blockers) {
      Vec2 c{0, 0};
      // The average of the corners: (1,1), (3,1), (3,3), (1,3) give (2,2). It serves as a probe
      // only while it falls inside the polygon, as it does for any convex one.
      for (Vec2 p : poly) c = {c.x + p.x / poly.size(), c.y + p.y / poly.size()};
      EXPECT_FALSE(Navigation::sample_position(c, 0.01f).has_value()) << "blocker at " << c.x << ", " << c.y;
    }
    fresh();
  }
}

TEST_F(MapNavigation, AnEnemyReachesTheCampsAttackRangeFromEverySide) {
  // Melee enemies strike from 1 unit away: the mesh must come that close to the camp's centre.
  for (int id = 0; id < 30; ++id) {
    SCOPED_TRACE("map " + std::to_string(id));
    GameObject* map = eng::Resources::instantiate("prefab/map/" + std::to_string(id), root);
    ASSERT_TRUE(map->find("nav")->get_component<eng::NavSurface>()->build());
    for (Vec2 side : {Vec2{0.9f, 0}, Vec2{-0.9f, 0}, Vec2{0, 0.9f}, Vec2{0, -0.9f}}) {
      // A point found within 0.05 of a probe at 0.9 is at most 0.95 from the centre, still under
      // the 1 unit of reach.
      const auto p = Navigation::sample_position(side, 0.05f);
      EXPECT_TRUE(p.has_value()) << side.x << ", " << side.y;
    }
    fresh();
  }
}

}  // namespace
