// Game objects and components live in the object heap, packed and reused. Under the address
// sanitizer a freed slot is poisoned until reused, so a read through a stale pointer in these tests
// fails the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/object_heap.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace {

using eng::GameObject;
using eng::ObjectHeap;

TEST(ObjectHeap, SlotsStartOnACacheLineAndNeverOverlap) {
  ObjectHeap heap;
  struct Live {
    unsigned char* p;
    size_t size;
    unsigned char fill;
  };
  std::vector<Live> live;
  const size_t sizes[] = {1, 63, 64, 65, 200, 248, 456, 1000, ObjectHeap::kLargest, ObjectHeap::kLargest + 1, 20000};
  unsigned char fill = 1;
  for (int round = 0; round < 40; ++round)
    for (size_t size : sizes) {
      auto* p = static_cast<unsigned char*>(heap.allocate(size));
      ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % ObjectHeap::kLine, 0u) << size;
      std::memset(p, fill, size);
      live.push_back({p, size, fill++});
    }
  // Every other slot freed and taken again, by sizes in another order.
  std::vector<Live> kept;
  for (size_t i = 0; i < live.size(); ++i) {
    if (i % 2)
      heap.deallocate(live[i].p, live[i].size);
    else
      kept.push_back(live[i]);
  }
  for (size_t i = std::size(sizes); i-- > 0;)
    for (int round = 0; round < 20; ++round) {
      auto* p = static_cast<unsigned char*>(heap.allocate(sizes[i]));
      ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % ObjectHeap::kLine, 0u);
      std::memset(p, fill, sizes[i]);
      kept.push_back({p, sizes[i], fill++});
    }
  for (const Live& l : kept)
    for (size_t k = 0; k < l.size; ++k) ASSERT_EQ(l.p[k], l.fill) << "slot of " << l.size << " overwritten at " << k;
  EXPECT_EQ(heap.stats().live_slots, static_cast<size_t>(std::count_if(kept.begin(), kept.end(), [](const Live& l) {
              return l.size <= ObjectHeap::kLargest;
            })));
  for (const Live& l : kept) heap.deallocate(l.p, l.size);
  EXPECT_EQ(heap.stats().live_slots, 0u);
}

TEST(ObjectHeap, AFreedSlotIsReusedBySameSizeLowestAddressFirst) {
  ObjectHeap heap;
  void* a = heap.allocate(248);
  void* b = heap.allocate(250);  // the same four lines
  void* c = heap.allocate(248);
  ASSERT_LT(a, b);
  ASSERT_LT(b, c);
  heap.deallocate(c, 248);
  heap.deallocate(a, 248);
  // Freed slots wait behind later frees under the sanitizer: push these two past the wait.
  std::vector<void*> fillers;
  for (size_t i = 0; i < ObjectHeap::kReuseDelay; ++i) fillers.push_back(heap.allocate(64));
  for (void* f : fillers) heap.deallocate(f, 64);
  EXPECT_EQ(heap.allocate(200), a);  // another size of the same class
  EXPECT_EQ(heap.allocate(256), c);
  const size_t blocks = heap.stats().blocks;
  void* fresh = heap.allocate(248);  // nothing free of the class: packed after the rest
  EXPECT_NE(fresh, a);
  EXPECT_NE(fresh, c);
  EXPECT_EQ(heap.stats().blocks, blocks);
}

struct Counter : eng::Component {
  std::vector<std::string>* log = nullptr;
  std::string id;
  int updates = 0;
  void Update() override { ++updates; }
  void OnDestroy() override {
    if (log) log->push_back(id);
  }
};

// A tree is freed and another built in its slots; what was moved out of it survives, handles to
// what was freed go null, and the new objects hold their own values.
TEST(ObjectHeap, ATreeRebuiltInFreedSlotsLeavesTheMovedObjectAndTheHandlesRight) {
  eng::Time::reset();
  std::vector<std::string> destroyed;  // outlives the scene, whose end destroys the rest
  eng::Scene scene;
  GameObject* keep = scene.create("keep");
  GameObject* tree = scene.create("tree");
  std::vector<eng::Ref<GameObject>> refs;
  std::vector<eng::HotRef<Counter>> parts;
  GameObject* moved = nullptr;
  for (int i = 0; i < 6; ++i) {
    GameObject* o = scene.create("n" + std::to_string(i), tree);
    o->transform().position = {static_cast<float>(i), 0};
    o->ensure_rect().size_delta = {static_cast<float>(i), 7};
    auto* c = o->add_component<Counter>();
    c->log = &destroyed;
    c->id = o->name();
    refs.push_back(o->ref());
    parts.push_back(c->ref_as<Counter>());
    if (i == 2) moved = o;
  }
  for (auto& p : parts) ASSERT_TRUE(p);
  scene.frame(1.0 / 60);
  moved->set_parent(keep);
  scene.destroy(tree);
  scene.flush_destroys();
  // In child order, without the moved one.
  EXPECT_EQ(destroyed, (std::vector<std::string>{"n0", "n1", "n3", "n4", "n5"}));
  for (size_t i = 0; i < refs.size(); ++i) {
    EXPECT_EQ(static_cast<bool>(refs[i]), i == 2) << i;
    EXPECT_EQ(static_cast<bool>(parts[i]), i == 2) << i;
  }
  // Enough new objects and parts to take every freed slot.
  std::vector<Counter*> fresh;
  for (size_t i = 0; i < ObjectHeap::kReuseDelay / 2 + 16; ++i) {
    GameObject* o = scene.create("fresh" + std::to_string(i), keep);
    o->transform().position = {-1, static_cast<float>(i)};
    fresh.push_back(o->add_component<Counter>());
  }
  EXPECT_EQ(moved->parent(), keep);
  EXPECT_EQ(moved->transform().position, (eng::Vec2{2, 0}));
  ASSERT_NE(moved->rect(), nullptr);
  EXPECT_EQ(moved->rect()->size_delta, (eng::Vec2{2, 7}));
  EXPECT_EQ(moved->world_position(), (eng::Vec2{2, 0}));
  auto* survivor = moved->get_component<Counter>();
  ASSERT_NE(survivor, nullptr);
  EXPECT_EQ(parts[2].get(), survivor);
  scene.frame(1.0 / 60);
  EXPECT_EQ(survivor->updates, 2);
  for (Counter* c : fresh) EXPECT_EQ(c->updates, 1);
  EXPECT_EQ(scene.find("keep/n2"), moved);
  EXPECT_EQ(keep->child_count(), fresh.size() + 1);
  for (size_t i = 0; i < fresh.size(); ++i) EXPECT_EQ(keep->child(i + 1)->transform().position.y, static_cast<float>(i));
}

}  // namespace
