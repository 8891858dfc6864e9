// Sibling lists are searched from the index an object last had and shifted as bytes: under any
// mix of moves their order must stay what a plain list would keep.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "platform/core/scene.h"

namespace {

using eng::GameObject;

// Sibling lists under a seeded mix of moves, inserts at an index and reorders match a plain
// model of the lists, so a stale remembered index is never taken for the object's place.
TEST(SiblingLists, MovesInsertsAndReordersKeepTheOrderAModelKeeps) {
  eng::Scene scene;
  GameObject* lists[3] = {scene.create("a"), scene.create("b"), scene.create("c")};
  std::vector<std::vector<GameObject*>> model(3);
  for (int i = 0; i < 300; ++i) {
    const size_t l = static_cast<size_t>(i % 3);
    model[l].push_back(scene.create(std::to_string(i), lists[l]));
  }
  eng::Random rng(29);
  const auto where = [&](GameObject* o) {
    for (size_t l = 0; l < 3; ++l)
      if (o->parent() == lists[l]) return l;
    return size_t{3};
  };
  for (int step = 0; step < 3000; ++step) {
    size_t from = static_cast<size_t>(rng.range(0, 3));
    if (model[from].empty()) continue;
    // Mostly from near the front or the back, as pools and world UI take and give back.
    const int n = static_cast<int>(model[from].size());
    const int pick = rng.range(0, 4);
    const int lo = pick == 1 ? std::max(0, n - 8) : 0, hi = pick == 0 ? std::min(n, 8) : n;
    const size_t at = static_cast<size_t>(rng.range(lo, hi));
    GameObject* o = model[from][at];
    const int kind = rng.range(0, 10);
    if (kind < 6) {
      const size_t to = static_cast<size_t>(rng.range(0, 3));
      if (to == from) continue;
      model[from].erase(model[from].begin() + static_cast<std::ptrdiff_t>(at));
      o->set_parent(lists[to]);
      model[to].push_back(o);
    } else if (kind < 8) {
      const size_t to = static_cast<size_t>(rng.range(0, 3));
      const int index = rng.range(0, static_cast<int>(model[to].size()) + 1);
      model[from].erase(model[from].begin() + static_cast<std::ptrdiff_t>(at));
      o->set_parent(lists[to], index);
      const size_t put = std::min(static_cast<size_t>(index), model[to].size());
      model[to].insert(model[to].begin() + static_cast<std::ptrdiff_t>(put), o);
    } else {
      const int index = rng.range(0, n);
      model[from].erase(model[from].begin() + static_cast<std::ptrdiff_t>(at));
      o->set_sibling_index(index);
      model[from].insert(model[from].begin() + index, o);
    }
    ASSERT_LT(where(o), 3u);
    if (step % 100 == 0 || step == 2999)
      for (size_t l = 0; l < 3; ++l) {
        ASSERT_EQ(lists[l]->child_count(), model[l].size()) << "step " << step;
        for (size_t i = 0; i < model[l].size(); ++i) {
          ASSERT_EQ(lists[l]->child(i), model[l][i]) << "step " << step << ", list " << l << ", index " << i;
          ASSERT_EQ(model[l][i]->sibling_index(), static_cast<int>(i));
        }
      }
  }
  // Objects moved through the lists free cleanly with their last parents.
  scene.destroy(lists[1]);
  scene.flush_destroys();
  EXPECT_EQ(scene.roots().size(), 2u);
  EXPECT_EQ(lists[0]->child_count() + lists[2]->child_count(), model[0].size() + model[2].size());
}

}  // namespace
