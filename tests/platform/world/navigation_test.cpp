/*
 * Drives navigation from built surfaces through path queries to agents walking as a crowd. A
 * surface turns walkable polygons, less the blockers grown by the agent radius, into the one mesh
 * that the static Navigation calls and the agents share. Building must therefore come before a
 * query or a destination can succeed, and later blockers count only after another build. Agents
 * are created on scene objects, given destinations, and then moved by stepping frames, after which
 * the tests read the objects' world positions. Several tests compare positions bit for bit, so the
 * order of steps within a frame matters.
 */
#include "platform/world/navigation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/platform/world/world_scene.h"
#include "tests/support/log_capture.h"

namespace {

using eng::NavAgent;
using eng::Navigation;
using eng::NavSurface;
using eng::Vec2;

// A 40 x 20 field with a wall in the middle (x -1..1, y -4..4): ways round above and below.
const nlohmann::json kField = nlohmann::json::parse(R"({
  "name": "nav",
  "components": [{"type": "NavSurface", "cell": 0.1, "agent_radius": 0.2,
                  "walkable": [[[-20, -10], [20, -10], [20, 10], [-20, 10]]],
                  "blockers": [[[-1, -4], [1, -4], [1, 4], [-1, 4]]]}]})");

// The field's left half only: a wall from the top leaves a gap at the bottom.
const nlohmann::json kCorridor = nlohmann::json::parse(R"({
  "name": "nav",
  "transform": {"pos": [100, 0]},
  "components": [{"type": "NavSurface",
                  "walkable": [[[-10, -5], [10, -5], [10, 5], [-10, 5]]],
                  "blockers": [[[-1, -3], [1, -3], [1, 6], [-1, 6]]]}]})");

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Sums the legs between neighbouring points; an empty path or a single point gives 0.
float length(const std::vector<Vec2>& path) {
  float d = 0;
  for (size_t i = 1; i < path.size(); ++i) d += (path[i] - path[i - 1]).length();
  return d;
}

// Needs no mesh to create the agent, but a destination is refused until there is one. The default
// of 3.5 equals the speed a fresh NavAgent has by itself.
NavAgent* agent(test::WorldScene& w, Vec2 at, float speed = 3.5f) {
  auto* a = w.object("unit", at)->add_component<NavAgent>();
  a->set_speed(speed);
  return a;
}

TEST(WorldNavigation, APathGoesAroundABlockerOnAMeshBuiltFromATemplateInTheNodesSpace) {
  test::WorldScene w;
  auto* surface = w.instantiate(kCorridor)->get_component<NavSurface>();
  ASSERT_NE(surface, nullptr);
  ASSERT_TRUE(surface->build());
  ASSERT_TRUE(Navigation::has_mesh());
  // The node stands at x 100, so the local wall x -1..1 lies at 99..101 in the world. It runs past
  // the field's top edge, which leaves only the gap between y -5 and -3.
  const auto path = Navigation::find_path({95, 3}, {105, 3});  // across the wall
  ASSERT_GE(path.size(), 3u);
  EXPECT_NEAR(path.front().x, 95, 1e-3f);
  EXPECT_NEAR(path.back().x, 105, 1e-3f);
  float lowest = 10;
  for (Vec2 p : path) lowest = std::min(lowest, p.y);
  EXPECT_LT(lowest, -3) << "under the wall's end";
  // Even hugging the wall's end, (95, 3) to (99, -3) is 7.2 units, the crossing is 2 and the way
  // back 7.2, about 16.4 in all. The agent radius only makes it longer.
  EXPECT_GT(length(path), 16) << "down to the gap and back up";
  for (size_t i = 1; i < path.size(); ++i) {
    // No leg crosses the wall (x 99..101 above y -3).
    const Vec2 a = path[i - 1], b = path[i];
    // Samples the leg at steps of a hundredth, so a leg of 7 units is probed about every 0.07, far
    // finer than the 2 unit wall.
    for (float t = 0; t <= 1; t += 0.01f) {
      const Vec2 p = a + (b - a) * t;
      // The bounds are strict because a path may touch the wall's edge without crossing it.
      EXPECT_FALSE(p.x > 99 && p.x < 101 && p.y > -3) << p.x << "," << p.y;
    }
  }
  const auto open = Navigation::find_path({95, -4.5f}, {95, 4});
  EXPECT_EQ(open.size(), 2u) << "a straight line where nothing is in the way";
  // The target y 8 lies above the field's top at y 5. Such a goal gives an empty path, not one to
  // the nearest reachable point.
  EXPECT_TRUE(Navigation::find_path({95, 3}, {100, 8}).empty()) << "off the mesh";
}

// The least distance from `p` to the path's legs.
float clearance(const std::vector<Vec2>& path, Vec2 p) {
  // This large start value is what comes back for a path with fewer than two points.
  float best = 1e9f;
  for (size_t i = 1; i < path.size(); ++i) {
    const Vec2 a = path[i - 1], ab = path[i] - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    // Projects the point onto the leg's line as a fraction of the leg. A leg of zero length would
    // divide by zero, so its start is used instead.
    float t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0;
    // Keeps the nearest point on the leg itself, so a point past either end is measured to that
    // end.
    t = std::clamp(t, 0.0f, 1.0f);
    best = std::min(best, (a + ab * t - p).length());
  }
  return best;
}

TEST(WorldNavigation, AnActiveBlockerBesideTheSurfaceIsLeftOutOfItsNextBuild) {
  const nlohmann::json map = nlohmann::json::parse(R"({
    "name": "map",
    "children": [
      {"name": "nav", "components": [{"type": "NavSurface", "walkable": [[[-10, -5], [10, -5], [10, 5], [-10, 5]]]}]},
      {"name": "props"}]})");
  // At (2, 0), scaled 2: its unit square covers x 1..3, y -1..1 in the world.
  const nlohmann::json rock = nlohmann::json::parse(R"({
    "name": "rock", "transform": {"pos": [2, 0], "scale": [2, 2]},
    "components": [{"type": "NavBlocker", "footprint": [[-0.5, -0.5], [0.5, -0.5], [0.5, 0.5], [-0.5, 0.5]]}]})");
  struct Case {
    const char* what;
    bool active;
    bool beside;  // under the surface's parent, or elsewhere in the scene
    bool blocked;
  } cases[] = {
      {"an active blocker on the map", true, true, true},
      {"an inactive one", false, true, false},
      {"one outside the map", true, false, false},
  };
  for (const Case& c : cases) {
    test::WorldScene w;
    eng::GameObject* m = w.instantiate(map);
    auto* surface = m->find("nav")->get_component<NavSurface>();
    ASSERT_TRUE(surface->build()) << c.what;
    // Two points mean start and goal only, a straight leg. This shows that any later corner comes
    // from the rock.
    EXPECT_EQ(Navigation::find_path({-5, 0}, {8, 0}).size(), 2u) << c.what << ": straight before the rock";

    // Under "props" the rock is in the same map as the surface, though not its child. Under the
    // scene root it is outside the map, and the build must ignore it.
    eng::GameObject* r = eng::Resources::instantiate_json(rock, c.beside ? m->find("props") : w.root, "test");
    ASSERT_EQ(r->get_component<eng::NavBlocker>()->footprint.size(), 4u);
    r->set_active(c.active);
    // Neither adding nor deactivating a blocker touches the finished mesh, so the path is still
    // straight here.
    EXPECT_EQ(Navigation::find_path({-5, 0}, {8, 0}).size(), 2u) << c.what << ": the mesh waits for a build";
    ASSERT_TRUE(surface->build()) << c.what;
    const auto path = Navigation::find_path({-5, 0}, {8, 0});
    ASSERT_GE(path.size(), 2u) << c.what;
    if (c.blocked) {
      // The footprint's half side plus the agent's radius, less a cell.
      EXPECT_GT(clearance(path, {2, 0}), 1.0f + 0.2f - 0.1f) << c.what;
      EXPECT_GE(path.size(), 3u) << c.what << ": round a corner";
    } else {
      EXPECT_EQ(path.size(), 2u) << c.what << ": straight through";
    }
  }
}

TEST(WorldNavigation, SamplePositionFindsTheNearestMeshPointWithinTheDistanceOnly) {
  test::WorldScene w;
  ASSERT_TRUE(w.instantiate(kField)->get_component<NavSurface>()->build());
  struct Case {
    const char* what;
    Vec2 p;
    float max;
    bool found;
    Vec2 want;
    float eps;
  };
  // The mesh ends one agent radius short of each edge: the wall's side at 1 + 0.2 = 1.2 and the
  // field's edge at 20 - 0.2 = 19.8. From x 23 that edge is 3.2 away, so a reach of 1 fails and 4
  // succeeds. The tolerance 0.11 allows for one cell of 0.1.
  const Case cases[] = {
      {"on the mesh: the point itself", {5, 5}, 0.1f, true, {5, 5}, 1e-3f},
      {"inside the wall, too far", {0, 0}, 0.5f, false, {}, 0},
      {"inside the wall, within reach: its side", {0.2f, 0}, 2, true, {1.2f, 0}, 0.11f},
      {"beyond the field's edge, too far", {23, 0}, 1, false, {}, 0},
      {"beyond the field's edge, within reach", {23, 0}, 4, true, {19.8f, 0}, 0.11f},
  };
  for (const Case& c : cases) {
    const auto got = Navigation::sample_position(c.p, c.max);
    ASSERT_EQ(got.has_value(), c.found) << c.what;
    if (!got) continue;
    EXPECT_NEAR(got->x, c.want.x, c.eps) << c.what;
    EXPECT_NEAR(got->y, c.want.y, c.eps) << c.what;
    EXPECT_LE((*got - c.p).length(), c.max + 1e-4f) << c.what;
  }
  // The point was on the mesh a moment ago, so finding nothing now shows that clearing drops the
  // mesh itself.
  Navigation::clear();
  EXPECT_FALSE(Navigation::sample_position({5, 5}, 1));
}

TEST(WorldNavigation, A500AgentCrowdReachesItsDestinationsAroundTheWallWithoutNaN) {
  test::WorldScene w;
  nlohmann::json field = kField;  // 80 x 30, the same wall
  field["components"][0]["walkable"] = nlohmann::json::parse("[[[-40, -15], [40, -15], [40, 15], [-40, 15]]]");
  ASSERT_TRUE(w.instantiate(field)->get_component<NavSurface>()->build());
  std::vector<NavAgent*> agents;
  std::vector<Vec2> goals;
  for (int i = 0; i < 500; ++i) {
    // 25 x 20, 1.1 apart (room to pass between standing agents); the block crosses the wall.
    const int col = i % 25, row = i / 25;
    // Starts span x -36 to -9.6 and y -10.45 to 10.45. Goals lie 44 units to the right, so the
    // middle rows must go round the wall while the outer ones can walk straight.
    const Vec2 at{-36 + col * 1.1f, -10.45f + row * 1.1f};
    agents.push_back(agent(w, at));
    goals.push_back({at.x + 44, at.y});
  }
  EXPECT_EQ(Navigation::agent_count(), 500u);
  // All agents exist before the first destination is set, so the whole crowd starts walking on the
  // same frame.
  for (size_t i = 0; i < agents.size(); ++i) ASSERT_TRUE(agents[i]->set_destination(goals[i]));
  for (int f = 0; f < 600; ++f) {
    // Steps of 0.1 s make 600 frames a minute of walking. At speed 3.5 the 44 units take about 13
    // s, which leaves ample time for detours and jams.
    w.frame(0.1);
    // Checks every 5 s of scene time, so a NaN is caught near its onset and not only at the end.
    if (f % 50 == 0) {
      for (auto* a : agents) ASSERT_TRUE(finite(a->game_object().world_position()) && finite(a->velocity()));
    }
  }
  int far = 0;
  for (size_t i = 0; i < agents.size(); ++i) {
    const Vec2 p = agents[i]->game_object().world_position();
    ASSERT_TRUE(finite(p));
    // Goals are 1.1 apart, so an agent within 0.5 of its own goal cannot be standing on a
    // neighbour's.
    if ((p - goals[i]).length() > 0.5f) ++far;
  }
  EXPECT_EQ(far, 0) << "agents still on their way after 60 s";
}

// Leaves `byte` over a stretch of the stack below the caller, where the next calls' frames go.
[[gnu::noinline]] void scribble_stack(unsigned char byte) {
  // Volatile keeps the writes to this otherwise unread array from being dropped, and noinline
  // above gives it a stack frame of its own, released before the next call.
  volatile unsigned char junk[64 * 1024];
  for (auto& b : junk) b = byte;
}

// Where a crossing crowd stands after 8 s; each step is taken over a stack left holding `byte`.
std::vector<Vec2> crossing_after_steps_over(unsigned char byte) {
  test::WorldScene w;
  EXPECT_TRUE(w.instantiate(kField)->get_component<NavSurface>()->build());
  std::vector<NavAgent*> agents;
  for (int i = 0; i < 12; ++i) {
    // Two files walking into each other, so every agent steers round the oncoming ones.
    const bool left = i % 2 == 0;
    agents.push_back(agent(w, {left ? -8.0f : 8.0f, 5.0f + 0.35f * (i / 2)}));
    // The rows are reversed at the far side: the first agent goes from y 5 to 6.75 while the sixth
    // from the same side goes from 6.75 to 5. Files thus cross among themselves as well as meeting
    // head on.
    EXPECT_TRUE(agents.back()->set_destination({left ? 8.0f : -8.0f, 5.0f + 0.35f * (5 - i / 2)}));
  }
  for (int f = 0; f < 480; ++f) {
    // Repeated before each frame, because a step overwrites part of the stack with its own values.
    scribble_stack(byte);
    w.frame();
  }
  std::vector<Vec2> out;
  for (auto* a : agents) out.push_back(a->game_object().world_position());
  return out;
}

// The avoidance reads nothing it did not write: steps over different stack leftovers (a stale
// float, another run's pointers) give the same crowd to the bit.
TEST(WorldNavigation, ACrowdStepsTheSameWhateverTheStackHeldBefore) {
  // The zero-filled run is the reference that the other four fills are compared with.
  const std::vector<Vec2> a = crossing_after_steps_over(0x00);
  for (unsigned char byte : {0x3e, 0xbe, 0x41, 0xc1}) {
    const std::vector<Vec2> b = crossing_after_steps_over(byte);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].x, b[i].x) << "agent " << i << ", stack byte " << int(byte);
      EXPECT_EQ(a[i].y, b[i].y) << "agent " << i << ", stack byte " << int(byte);
    }
  }
}

TEST(WorldNavigation, AnAgentStopsAndGoesKeepingItsDestinationAndStandsWithinItsStoppingDistance) {
  test::WorldScene w;
  ASSERT_TRUE(w.instantiate(kField)->get_component<NavSurface>()->build());
  NavAgent* a = agent(w, {-10, 0}, 2);
  a->set_stopping_distance(1);
  EXPECT_TRUE(a->set_destination({10, 0}));
  EXPECT_TRUE(a->has_path());
  w.frames(60);
  const Vec2 walked = a->game_object().world_position();
  EXPECT_GT(walked.x, -9);
  const float left = a->remaining_distance();
  // At speed 2 one second covers at most about 2 of the 20 straight units, so 15.5 is a loose
  // lower bound even before the detour is counted.
  EXPECT_GT(left, 18 - 2 - 0.5f) << "the way round the wall";
  EXPECT_GT(a->velocity().length(), 1);

  a->set_stopped(true);
  w.frames(60);
  // Exact equality: a stopped agent may not drift or be nudged at all.
  EXPECT_EQ(a->game_object().world_position(), walked);
  EXPECT_EQ(a->velocity(), (Vec2{}));
  EXPECT_TRUE(a->has_path());
  EXPECT_TRUE(a->is_stopped());

  // No new destination is given; the agent must resume along the path it kept.
  a->set_stopped(false);
  w.frames(30);
  EXPECT_GT(a->game_object().world_position().x, walked.x);
  EXPECT_LT(a->remaining_distance(), left);
  w.frames(60 * 20);
  const Vec2 end = a->game_object().world_position();
  EXPECT_NEAR((end - Vec2{10, 0}).length(), 1, 0.15f) << "stands at its stopping distance";
  EXPECT_EQ(a->velocity(), (Vec2{}));
  // Arriving does not drop the path; it stays until reset_path is called.
  EXPECT_TRUE(a->has_path());

  a->reset_path();
  EXPECT_FALSE(a->has_path());
  EXPECT_EQ(a->remaining_distance(), 0);
}

TEST(WorldNavigation, ADestroyedAgentLeavesTheCrowdAndTheOthersGoOn) {
  test::WorldScene w;
  ASSERT_TRUE(w.instantiate(kField)->get_component<NavSurface>()->build());
  NavAgent* a = agent(w, {-10, 6});
  NavAgent* b = agent(w, {-10, -6});
  NavAgent* disabled = agent(w, {-12, 0});
  EXPECT_EQ(Navigation::agent_count(), 3u);
  disabled->set_enabled(false);
  // Disabling takes effect at once, with no frame in between, and an agent outside the crowd
  // refuses destinations.
  EXPECT_EQ(Navigation::agent_count(), 2u);
  EXPECT_FALSE(disabled->set_destination({0, 0}));
  a->set_destination({10, 6});
  b->set_destination({10, -6});
  w.frames(30);
  w.scene.destroy(&a->game_object());
  // Destruction is deferred, so the count is read only after this frame has run.
  w.frame();
  EXPECT_EQ(Navigation::agent_count(), 1u);
  // Agent b needs about 6 s for its 20 units at speed 3.5, passing below the wall. It must get
  // there although its neighbour left the crowd midway.
  w.frames(60 * 10);
  EXPECT_LT((b->game_object().world_position() - Vec2{10, -6}).length(), 0.1f);
  // Coming back needs no new build; the agent joins the mesh that is already there.
  disabled->set_enabled(true);
  EXPECT_EQ(Navigation::agent_count(), 2u);
  EXPECT_TRUE(disabled->set_destination({0, 8}));
}

// Three walkers; the middle one stops at frame 20 (its agent destroyed, or put by) and walks again
// at frame 50 (a new agent, or the renewed one enabled again), each time after the others were
// steered that frame. The walk of every object, frame by frame.
std::vector<Vec2> stop_and_go(bool put_by) {
  test::WorldScene w;
  EXPECT_TRUE(w.instantiate(kField)->get_component<NavSurface>()->build());
  NavAgent* walkers[3];
  for (int i = 0; i < 3; ++i) {
    walkers[i] = agent(w, {-10, 4.0f - 4.0f * static_cast<float>(i)});
    walkers[i]->set_destination({10, 0});
  }
  // Held by the object, since the agent component on it may be destroyed while the object lives
  // on.
  eng::GameObject& middle = walkers[1]->game_object();
  NavAgent* a = walkers[1];
  std::vector<Vec2> walk;
  for (int f = 0; f < 120; ++f) {
    if (f == 20) {
      a->reset_path();
      if (put_by)
        w.scene.disable_later(a);
      else
        w.scene.destroy(a);
      // Both ways out are deferred: the agent counts until the next frame has run, then the count
      // is 2. Leaving at different moments would make the two walks differ.
      EXPECT_EQ(Navigation::agent_count(), 3u) << "still in this frame's crowd";
    }
    if (f == 50) {
      if (put_by) {
        EXPECT_EQ(middle.get_component<NavAgent>(), a) << "kept";
        EXPECT_FALSE(a->enabled());
        // Set while the agent is disabled, so that the speed of 3.5 checked below can only come
        // from renew.
        a->set_speed(9);  // settings of its last walk, forgotten
        // Must precede enabling, so that the agent rejoins the crowd with a new agent's settings.
        a->renew();
        a->set_enabled(true);
      } else {
        a = middle.add_component<NavAgent>();
      }
      EXPECT_EQ(a->speed(), 3.5f);
      EXPECT_TRUE(a->set_destination({10, 2}));
    }
    w.frame();
    if (f == 20) {
      EXPECT_EQ(Navigation::agent_count(), 2u);
    }
    // The middle walker is read through its object and pushed last, so each frame stores the
    // first, the third and then the middle one.
    for (NavAgent* n : {walkers[0], walkers[2]}) walk.push_back(n->game_object().world_position());
    walk.push_back(middle.world_position());
  }
  return walk;
}

TEST(WorldNavigation, AnAgentPutByLeavesTheCrowdAsADestroyedOneAndWalksAgainAsANewOne) {
  const std::vector<Vec2> destroyed = stop_and_go(false), put_by = stop_and_go(true);
  ASSERT_EQ(destroyed.size(), put_by.size());
  for (size_t i = 0; i < destroyed.size(); ++i) {
    // Compared exactly for all three walkers, so a trace left in the crowd by the put-by agent
    // would show in its neighbours' steering too.
    EXPECT_EQ(destroyed[i].x, put_by[i].x) << "frame " << i / 3 << ", walker " << i % 3;
    EXPECT_EQ(destroyed[i].y, put_by[i].y) << "frame " << i / 3 << ", walker " << i % 3;
  }
  // Index 3 * frame + 2 picks the middle walker. Without this check two runs in which it never
  // walked again would also match.
  EXPECT_GT(put_by[3 * 119 + 2].x, put_by[3 * 50 + 2].x + 1) << "the middle walker went on";
}

TEST(WorldNavigation, AgentsFollowTheirObjectsWhenGameCodeMovesThemAndWaitForAMesh) {
  test::WorldScene w;
  NavAgent* a = agent(w, {-5, 5});
  EXPECT_FALSE(a->on_mesh());
  EXPECT_FALSE(a->set_destination({5, 5})) << "no mesh yet";
  auto* nav = w.instantiate(kField);
  ASSERT_TRUE(nav->get_component<NavSurface>()->build());
  // No frame has run since the build, so joining is part of building and not of the next step.
  EXPECT_TRUE(a->on_mesh()) << "joins when the mesh is built";
  // Writes the transform directly instead of warping. The next frame must take up the new place
  // and not pull the object back to where the crowd last had it.
  a->game_object().transform().position = {5, -5};  // a pooled unit put at its spawn point
  w.frame();
  EXPECT_EQ(a->game_object().world_position(), (Vec2{5, -5}));
  EXPECT_TRUE(a->set_destination({6, -5}));
  w.frames(120);
  EXPECT_LT((a->game_object().world_position() - Vec2{6, -5}).length(), 0.1f);
  EXPECT_TRUE(a->warp({-15, 0}));
  // Warping moves the object at once, without waiting for a frame.
  EXPECT_EQ(a->game_object().world_position(), (Vec2{-15, 0}));

  w.scene.destroy(nav);  // the map goes at the battle's end
  w.frame();
  EXPECT_FALSE(Navigation::has_mesh());
  EXPECT_FALSE(a->on_mesh());
  EXPECT_EQ(a->velocity(), (Vec2{}));
  // One more step with an agent but no mesh has to run through.
  w.frame();
}

TEST(WorldNavigation, ABuildWithNothingWalkableFailsWithALogLineNamingTheNode) {
  test::WorldScene w;
  test::LogCapture log;
  // The blocker covers -1..2 on both axes, the whole unit square of walkable ground and more, so
  // no cell is left.
  auto* o = w.instantiate(nlohmann::json::parse(R"({"name": "nav", "components": [{"type": "NavSurface",
      "walkable": [[[0, 0], [1, 0], [1, 1], [0, 1]]], "blockers": [[[-1, -1], [2, -1], [2, 2], [-1, 2]]]}]})"));
  EXPECT_FALSE(o->get_component<NavSurface>()->build());
  EXPECT_FALSE(Navigation::has_mesh());
  EXPECT_EQ(log.count({"NavSurface", "world/nav", "nothing walkable"}), 1);
  // A surface without polygons fails to build too.
  auto* empty = w.object("nav2")->add_component<NavSurface>();
  EXPECT_FALSE(empty->build());
}

TEST(WorldNavigation, AgentKeysComeFromTemplates) {
  test::WorldScene w;
  auto* o = w.instantiate(nlohmann::json::parse(R"({"name": "u", "components": [{"type": "NavAgent",
      "speed": 1.5, "radius": 0.3, "stopping_distance": 0.4, "acceleration": 8}]})"));
  auto* a = o->get_component<NavAgent>();
  ASSERT_NE(a, nullptr);
  EXPECT_FLOAT_EQ(a->speed(), 1.5f);
  EXPECT_FLOAT_EQ(a->radius(), 0.3f);
  EXPECT_FLOAT_EQ(a->stopping_distance(), 0.4f);
  EXPECT_FLOAT_EQ(a->acceleration(), 8);
  // Refused values leave the old ones in place; they are neither clamped nor replaced by defaults.
  a->set_speed(-1);
  a->set_radius(std::nanf(""));
  EXPECT_FLOAT_EQ(a->speed(), 1.5f) << "a negative speed is refused";
  EXPECT_FLOAT_EQ(a->radius(), 0.3f) << "so is NaN";
}

}  // namespace
