// World transforms are cached per object; every change up the parent chain must show in the next
// read, and components taken out of processing must sit out of the frame loop in their place.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace {

using eng::GameObject;
using eng::Vec2;

// The world position computed afresh up the chain, as the cache must give it.
Vec2 walked_position(const GameObject* o) {
  if (!o->parent()) return o->transform().position;
  const GameObject* p = o->parent();
  Vec2 s{1, 1};
  float r = 0;
  for (const GameObject* q = p; q; q = q->parent()) {
    s = {s.x * q->transform().scale.x, s.y * q->transform().scale.y};
    r += q->transform().rotation;
  }
  Vec2 local{o->transform().position.x * s.x, o->transform().position.y * s.y};
  if (r != 0) {
    const float rad = r * 3.14159265358979f / 180.0f;
    local = {local.x * std::cos(rad) - local.y * std::sin(rad), local.x * std::sin(rad) + local.y * std::cos(rad)};
  }
  const Vec2 base = walked_position(p);
  return {base.x + local.x, base.y + local.y};
}

TEST(WorldTransform, EveryChangeUpTheChainShowsInTheNextRead) {
  eng::Scene scene;
  GameObject* a = scene.create("a");
  GameObject* b = scene.create("b", a);
  GameObject* c = scene.create("c", b);
  GameObject* other = scene.create("other");
  c->transform().position = {1, 2};
  b->transform().position = {0.5f, -1};
  other->transform().position = {10, 10};
  other->transform().scale = {2, 2};
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"the root moves", [&] { a->transform().position = {3, 4}; }},
      {"the middle scales", [&] { b->transform().scale = {2, -1}; }},
      {"the root turns", [&] { a->transform().rotation = 90; }},
      {"the leaf is placed in world space", [&] { c->set_world_position({-2, 5}); }},
      {"the middle moves under another root", [&] { b->set_parent(other); }},
      {"the new root moves", [&] { other->transform().position = {-4, 1}; }},
      {"the middle becomes a root", [&] { b->set_parent(nullptr); }},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    (void)c->world_position();  // a clean cache, so a missed change would show
    s.change();
    const Vec2 want = walked_position(c);
    EXPECT_NEAR(c->world_position().x, want.x, 1e-4f);
    EXPECT_NEAR(c->world_position().y, want.y, 1e-4f);
  }
}

// Marking stops at a node none of whose children holds a cached world transform, so which nodes
// were read between changes decides how far a change is marked: reads and changes of any node in
// a seeded order must each give the freshly walked value.
TEST(WorldTransform, ReadsAndChangesInAnyOrderGiveTheWalkedValues) {
  eng::Scene scene;
  std::vector<GameObject*> nodes{scene.create("root"), scene.create("other")};
  eng::Random rng(7);
  for (int i = 0; i < 14; ++i) nodes.push_back(scene.create(std::to_string(i), nodes[static_cast<size_t>(rng.range(0, static_cast<int>(nodes.size())))]));
  const auto pick = [&] { return nodes[static_cast<size_t>(rng.range(0, static_cast<int>(nodes.size())))]; };
  for (int step = 0; step < 2000; ++step) {
    GameObject* o = pick();
    switch (rng.range(0, 6)) {
      case 0: o->transform().position = {rng.range(-5.0f, 5.0f), rng.range(-5.0f, 5.0f)}; break;
      case 1: o->transform().scale = {rng.range(0.5f, 2.0f), rng.range(0.5f, 2.0f)}; break;
      case 2: o->transform().rotation = rng.range(-180.0f, 180.0f); break;
      case 3: o->set_world_position({rng.range(-5.0f, 5.0f), rng.range(-5.0f, 5.0f)}); break;
      case 4: {
        GameObject* to = pick();
        if (to != o && !to->is_descendant_of(o)) o->set_parent(to);
        break;
      }
      default: {
        SCOPED_TRACE("step " + std::to_string(step));
        const Vec2 want = walked_position(o);
        ASSERT_NEAR(o->world_position().x, want.x, 1e-3f);
        ASSERT_NEAR(o->world_position().y, want.y, 1e-3f);
      }
    }
  }
  for (GameObject* o : nodes) {
    const Vec2 want = walked_position(o);
    EXPECT_NEAR(o->world_position().x, want.x, 1e-3f) << o->name();
    EXPECT_NEAR(o->world_position().y, want.y, 1e-3f) << o->name();
  }
}

TEST(WorldTransform, SetWorldPositionLandsWhereAsked) {
  eng::Scene scene;
  GameObject* a = scene.create("a");
  GameObject* b = scene.create("b", a);
  a->transform().position = {1, 1};
  a->transform().scale = {0.5f, 2};
  a->transform().rotation = 30;
  b->set_world_position({4, -3});
  EXPECT_NEAR(b->world_position().x, 4, 1e-4f);
  EXPECT_NEAR(b->world_position().y, -3, 1e-4f);
  EXPECT_NEAR(b->world_scale().x, 0.5f, 1e-6f);
  EXPECT_NEAR(b->world_rotation(), 30, 1e-6f);
}

std::vector<std::string> g_calls;

struct Probe : eng::Component {
  std::string id;
  explicit Probe(std::string i) : id(std::move(i)) {}
  void Update() override { g_calls.push_back(id + ".Update"); }
  void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
};

TEST(Processing, AComponentOutOfProcessingSitsOutOfTheLoopAndComesBackInItsPlace) {
  eng::Time::reset();
  g_calls.clear();
  eng::Scene scene;
  GameObject* o = scene.create("o");
  o->add_component<Probe>("a");
  auto* b = o->add_component<Probe>("b");
  o->add_component<Probe>("c");
  scene.frame(1.0 / 60);
  g_calls.clear();
  b->set_processing(false);
  scene.frame(1.0 / 60);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "c.Update", "a.LateUpdate", "c.LateUpdate"}));
  g_calls.clear();
  b->set_processing(true);
  scene.frame(1.0 / 60);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate",
                                               "c.LateUpdate"}));
  // Disabled and out of processing: enabling alone doesn't bring it back.
  g_calls.clear();
  b->set_processing(false);
  b->set_enabled(false);
  b->set_enabled(true);
  scene.frame(1.0 / 60);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "c.Update", "a.LateUpdate", "c.LateUpdate"}));
}

TEST(Processing, ManyRemovalsKeepTheUpdateOrder) {
  eng::Time::reset();
  g_calls.clear();
  eng::Scene scene;
  std::vector<Probe*> probes;
  GameObject* o = scene.create("o");
  for (int i = 0; i < 12; ++i) probes.push_back(o->add_component<Probe>(std::to_string(i)));
  scene.frame(1.0 / 60);
  for (int i = 0; i < 12; i += 3) scene.destroy(probes[static_cast<size_t>(i)]);
  scene.frame(1.0 / 60);  // removed at its end; the lists are squeezed
  g_calls.clear();
  o->add_component<Probe>("new");
  scene.frame(1.0 / 60);
  scene.frame(1.0 / 60);
  std::vector<std::string> updates;
  for (auto& c : g_calls)
    if (c.size() > 7 && c.substr(c.size() - 7) == ".Update") updates.push_back(c);
  const std::vector<std::string> once{"1.Update", "2.Update", "4.Update", "5.Update", "7.Update",
                                      "8.Update", "10.Update", "11.Update"};
  std::vector<std::string> want = once;
  want.push_back("new.Update");
  want.insert(want.end(), once.begin(), once.end());
  want.push_back("new.Update");
  // "new" starts the frame after it was added, so the first frame has it once too.
  EXPECT_EQ(updates, want);
}

}  // namespace
