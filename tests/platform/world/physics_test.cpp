/*
 * Checks point, circle and ray queries over colliders attached to scene objects. Adding a collider
 * registers it with the static Physics2D, which the queries read; results are filtered by layer
 * mask and sorted by distance, with ties in creation order. Moves reach the queries through a
 * frame or an explicit sync_transforms call, while enabling and disabling act at once. Most tests
 * compare the names of the objects hit, so both membership and order count.
 */
#include "platform/world/physics.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/random.h"
#include "platform/res/resources.h"
#include "tests/platform/world/world_scene.h"

namespace {

using eng::Collider2D;
using eng::Physics2D;
using eng::Vec2;

// Puts each collider on an object of its own in a fresh scene. The layer is a bit index, so layer
// 2 answers to mask 1u << 2.
struct Rig {
  test::WorldScene w;
  Collider2D* circle(const char* name, Vec2 at, float r, int layer = 0) {
    auto* c = w.object(name, at)->add_component<Collider2D>();
    c->set_circle(r);
    c->set_layer(layer);
    return c;
  }
  Collider2D* box(const char* name, Vec2 at, Vec2 size, int layer = 0) {
    auto* c = w.object(name, at)->add_component<Collider2D>();
    c->set_box(size);
    c->set_layer(layer);
    return c;
  }
};

// Keeps the query's order, so comparing names also checks the sorting.
std::vector<std::string> names(const std::vector<Collider2D*>& cs) {
  std::vector<std::string> out;
  for (auto* c : cs) out.push_back(c->game_object().name());
  return out;
}
std::vector<std::string> names(const std::vector<eng::RaycastHit2D>& hs) {
  std::vector<std::string> out;
  for (auto& h : hs) out.push_back(h.collider->game_object().name());
  return out;
}
using Names = std::vector<std::string>;

TEST(WorldPhysics, PointAndCircleOverlapsHonourShapesLayersAndOrder) {
  Rig g;
  g.circle("a", {0, 0}, 1);
  g.box("b", {1.5f, 0}, {1, 2}, 1);
  g.circle("c", {0.5f, 0}, 0.6f, 2);
  g.circle("far", {10, 0}, 1);
  struct Case {
    const char* what;
    Vec2 p;
    float r;  // < 0: a point query
    uint32_t mask;
    Names want;
  };
  // The box spans x 1..2. A circle at x 3 with radius 1 just touches it and counts, while 0.99
  // misses. At (0.6, 0) the centre of "c" is 0.1 away and that of "a" 0.6, hence the order,
  // although "a" was created first.
  const Case cases[] = {
      {"point inside two circles, nearest centre first", {0.6f, 0}, -1, eng::kAllLayers, {"c", "a"}},
      {"point in the box only", {1.9f, 0.9f}, -1, eng::kAllLayers, {"b"}},
      {"point on nothing", {5, 5}, -1, eng::kAllLayers, {}},
      {"layer mask leaves out layer 2", {0.6f, 0}, -1, (1u << 0) | (1u << 1), {"a"}},
      {"circle reaching the box's edge", {3, 0}, 1.0f, eng::kAllLayers, {"b"}},
      {"circle just short of the box's edge", {3, 0}, 0.99f, eng::kAllLayers, {}},
      {"circle touching circles", {-1.5f, 0}, 0.6f, eng::kAllLayers, {"a"}},
      {"big circle, by distance to centre", {0, 0}, 3, eng::kAllLayers, {"a", "c", "b"}},
      {"only layer 1", {0, 0}, 3, 1u << 1, {"b"}},
  };
  for (const Case& c : cases) {
    const auto got = c.r < 0 ? Physics2D::overlap_point(c.p, c.mask) : Physics2D::overlap_circle(c.p, c.r, c.mask);
    EXPECT_EQ(names(got), c.want) << c.what;
  }
}

TEST(WorldPhysics, RaysReportEveryHitNearestFirstWithPointsNormalsAndZeroLengthRaysHitWhatContainsTheOrigin) {
  Rig g;
  g.circle("near", {3, 0}, 1);
  g.box("wall", {6, 0}, {1, 4}, 3);
  g.circle("aside", {3, 5}, 1);
  // The direction has length 2, yet distances come back in world units: 2 to the circle's edge at
  // x 2 and 5.5 to the wall's face at 6 - 0.5.
  auto hits = Physics2D::raycast({0, 0}, {2, 0}, 10);
  ASSERT_EQ(names(hits), (Names{"near", "wall"}));
  EXPECT_NEAR(hits[0].distance, 2, 1e-4f);
  EXPECT_NEAR(hits[0].point.x, 2, 1e-4f);
  EXPECT_EQ(hits[0].normal, (Vec2{-1, 0}));
  EXPECT_NEAR(hits[1].distance, 5.5f, 1e-4f);
  EXPECT_EQ(hits[1].normal, (Vec2{-1, 0}));
  EXPECT_EQ(names(Physics2D::raycast({0, 0}, {1, 0}, 4)), (Names{"near"})) << "the wall lies beyond the distance";
  EXPECT_EQ(names(Physics2D::raycast({0, 0}, {1, 0}, 10, 1u << 3)), (Names{"wall"}));
  EXPECT_EQ(names(Physics2D::raycast({0, 0}, {-1, 0}, 10)), (Names{})) << "behind the origin";
  // A ray of length 0 acts as a point query: the origin lies 0.5 from the centre of a circle of
  // radius 1.
  auto inside = Physics2D::raycast({3, 0.5f}, {1, 0}, 0);
  ASSERT_EQ(names(inside), (Names{"near"}));
  EXPECT_EQ(inside[0].distance, 0);
  // The ray starts at the centre of "near", which therefore comes first at distance 0, ahead of
  // "aside", entered at y 4.
  EXPECT_EQ(names(Physics2D::raycast({3, 0}, {0, 1}, 10)), (Names{"near", "aside"})) << "starting inside counts at 0";
}

TEST(WorldPhysics, TiesGoInCreationOrder) {
  Rig g;
  g.circle("first", {0, 0}, 1);
  g.circle("second", {0, 0}, 1);
  g.circle("third", {0, 0}, 1);
  EXPECT_EQ(names(Physics2D::overlap_point({0, 0})), (Names{"first", "second", "third"}));
  // The ray enters all three circles at distance 4, so only creation order can separate them.
  EXPECT_EQ(names(Physics2D::raycast({-5, 0}, {1, 0}, 10)), (Names{"first", "second", "third"}));
}

TEST(WorldPhysics, CollidersFollowMovingObjectsEachFrameAndLeaveWhenDisabledOrDestroyed) {
  Rig g;
  auto* parent = g.w.object("unit", {0, 0});
  auto* col = g.w.object("col_unit", {0, 0.5f}, parent)->add_component<Collider2D>();
  col->set_circle(0.3f);
  auto* other = g.circle("other", {0, 0.5f}, 0.3f);
  g.w.frame();
  EXPECT_EQ(names(Physics2D::overlap_point({0, 0.5f})), (Names{"col_unit", "other"}));

  parent->transform().position = {4, 0};  // the crowd or game code moves the unit
  g.w.frame();
  // Only the parent was moved; the collider on its child must follow.
  EXPECT_EQ(names(Physics2D::overlap_point({4, 0.5f})), (Names{"col_unit"}));
  EXPECT_EQ(names(Physics2D::overlap_point({0, 0.5f})), (Names{"other"})) << "the unit left";
  parent->transform().scale = {2, 2};
  Physics2D::sync_transforms();
  // Scale 2 puts the centre at y 1 and makes the radius 0.6, reaching y 1.6. The probe at 1.55
  // would miss if only the offset scaled, since the circle would end at 1.3.
  EXPECT_EQ(names(Physics2D::overlap_point({4, 1.0f + 0.55f})), (Names{"col_unit"})) << "offset and radius scale";

  col->set_enabled(false);
  // No frame or sync runs between disabling and this query, nor between enabling and the next.
  EXPECT_EQ(names(Physics2D::overlap_circle({4, 1}, 2)), (Names{}));
  col->set_enabled(true);
  EXPECT_EQ(names(Physics2D::overlap_circle({4, 1}, 2)), (Names{"col_unit"}));
  // Destroying the parent takes the child's collider with it.
  g.w.scene.destroy(parent);
  g.w.frame();
  EXPECT_EQ(names(Physics2D::overlap_circle({0, 0}, 50)), (Names{"other"}));
  EXPECT_EQ(Physics2D::collider_count(), 1u);
  g.w.scene.destroy(&other->game_object());
  g.w.frame();
  EXPECT_EQ(Physics2D::collider_count(), 0u);
}

TEST(WorldPhysics, OnlyMovedCollidersAreSyncedAndNoMoveIsMissed) {
  Rig g;
  auto* unit = g.w.object("unit", {0, 0});
  auto* col = g.w.object("col_unit", {0, 0}, unit)->add_component<Collider2D>();
  col->set_circle(0.3f);
  g.w.frame();
  // The steps share one unit and run in order, each starting from where the last one left it.
  struct Step {
    const char* what;
    std::function<void()> move;
    Vec2 at;
  };
  const Step steps[] = {
      {"moved, read back, moved again before the sync",
       [&] {
         // The read between two writes must not use up the notice of a move: the sync has to see
         // (2, 0), not (1, 0).
         unit->transform().position = {1, 0};
         (void)col->game_object().world_position();
         unit->transform().position = {2, 0};
       },
       {2, 0}},
      {"moved while disabled, then enabled", [&] {
         // The move happens while the collider is out of the queries, so enabling must bring it
         // back at its present place.
         col->set_enabled(false);
         unit->transform().position = {3, 1};
         col->set_enabled(true);
       },
       {3, 1}},
      {"its own node moved in world space", [&] { col->game_object().set_world_position({-2, -1}); }, {-2, -1}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.move();
    Physics2D::sync_transforms();
    EXPECT_EQ(names(Physics2D::overlap_point(s.at)), (Names{"col_unit"}));
  }
  // A moved object destroyed before the next sync leaves nothing behind to sync.
  unit->transform().position = {5, 5};
  g.w.scene.destroy(unit);
  g.w.frame();
  // A second frame runs with the objects gone, so a leftover entry in the list of moved ones would
  // be met here.
  g.w.frame();
  EXPECT_EQ(Physics2D::collider_count(), 0u);
}

TEST(WorldPhysics, ManyCollidersAnswerLikeABruteForceScan) {
  Rig g;
  std::vector<Collider2D*> all;
  // A fixed seed gives the same layout and queries on each run.
  eng::Random rng(5);
  for (int i = 0; i < 400; ++i) {
    const Vec2 at{rng.range(-20.0f, 20.0f), rng.range(-10.0f, 10.0f)};
    // Odd turns make circles on layers 1 and 3, even turns boxes on layers 0 and 2.
    all.push_back(i % 2 ? g.circle("c", at, rng.range(0.1f, 0.6f), i % 4)
                        : g.box("b", at, {rng.range(0.2f, 1.0f), rng.range(0.2f, 1.0f)}, i % 4));
  }
  for (int q = 0; q < 50; ++q) {
    const Vec2 p{rng.range(-20.0f, 20.0f), rng.range(-10.0f, 10.0f)};
    // Every third query takes layers 0 and 2 only, which here means boxes alone.
    const uint32_t mask = q % 3 ? eng::kAllLayers : 0b0101;
    size_t want = 0;
    for (auto* c : all)
      if ((mask >> c->layer()) & 1u && c->contains(p)) ++want;
    // Only the number of hits is compared, as names repeat and the scan does not sort by distance.
    EXPECT_EQ(Physics2D::overlap_point(p, mask).size(), want);
  }
}

TEST(WorldPhysics, CollidersComeFromTemplateKeys) {
  test::WorldScene w;
  auto* o = w.instantiate(nlohmann::json::parse(R"({"name": "u", "transform": {"pos": [2, 0]},
      "components": [{"type": "Collider2D", "shape": "box", "size": [1, 2], "offset": [0, 1], "layer": 9}]})"));
  auto* c = o->get_component<Collider2D>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->shape(), eng::ColliderShape::Box);
  EXPECT_EQ(c->layer(), 9);
  // The offset lifts the box to x 1.5..2.5, y 0..2. The probe at (2.4, 1.9) sits just inside its
  // upper corner and would miss a box centred on the node, which ends at y 1.
  EXPECT_EQ(names(Physics2D::overlap_point({2.4f, 1.9f}, 1u << 9)), (Names{"u"}));
  EXPECT_EQ(names(Physics2D::overlap_point({2.4f, 1.9f}, 1u << 8)), (Names{}));
}

}  // namespace
