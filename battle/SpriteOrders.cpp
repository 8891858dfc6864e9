#include "battle/SpriteOrders.h"

#include <bit>
#include <cstdint>

#include "battle/Unit.h"
#include "kit/states.h"

namespace game {

int SpriteOrders::OrderFor(float y) { return 200 - static_cast<int>((y + 10) * 10); }

void SpriteOrders::collect() {
  if (collected_) return;
  collected_ = true;
  nodes_.clear();
  std::vector<eng::GameObject*> stack{&game_object()};
  while (!stack.empty()) {
    eng::GameObject* o = stack.back();
    stack.pop_back();
    nodes_.push_back(o);
    for (auto& c : o->children()) stack.push_back(c.get());
  }
}

void SpriteOrders::apply(int order) {
  collect();
  for (eng::GameObject* o : nodes_) o->sorting_order = order;
}

void SpriteOrders::Init() {
  Unit* u = get_component<Unit>();
  unit_ = u ? u->ref_as<Unit>() : eng::Ref<Unit>{};
  isUnit = u != nullptr;
  isResource = !isUnit && game_object().find("coin") != nullptr;
  orderValue = game_object().world_position().y;
  apply(OrderFor(orderValue));
}

void SpriteOrders::Init_fixed(int i) {
  isUnit = isResource = false;
  isFixed = true;
  orderValue = static_cast<float>(i + 1);
  apply(i + 1);
}

void SpriteOrders::Start() {
  if (!isFixed) Init();
}

void SpriteOrders::Update() {
  if (!states::isIngamePlay || isFixed) return;
  // A unit that stood still keeps its order and its value: nothing to do, and its unit's part
  // need not be read.
  const float y = game_object().world_position().y;
  if (collected_ && (isUnit || isResource) && std::bit_cast<uint32_t>(y) == std::bit_cast<uint32_t>(orderValue) &&
      game_object().sorting_order == OrderFor(y))
    return;
  if (isUnit) {
    Unit* u = unit_.get();
    if (!u || u->destroyed() || !u->isLife) return;
  } else if (!isResource) {
    return;
  }
  orderValue = y;
  const int order = OrderFor(orderValue);
  // The object itself is the first of the collected nodes: reading it spares the list's memory.
  if (collected_ && game_object().sorting_order == order) return;
  apply(order);
}

}  // namespace game
