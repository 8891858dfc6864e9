// Stand-in for the draw order by depth until unit presentation is built: the order rule
// 200 - trunc((y + 10) * 10) on the object and every node below it, again each frame for units.
#pragma once
#include <vector>

#include "platform/core/object.h"

namespace game {

class Unit;

class SpriteOrders : public eng::Component {
 public:
  float orderValue = 0;
  bool isUnit = false;
  bool isResource = false;
  bool isFixed = false;

  static int OrderFor(float y);
  void Init();
  void Init_fixed(int i);
  void Start() override;
  void Update() override;
  const char* type_name() const override { return "SpriteOrders"; }

 private:
  void collect();
  void apply(int order);
  // With the fields above these share the component's first cache line: a unit that stood still
  // reads nothing else of it.
  bool collected_ = false;
  bool isLife_ = false;
  eng::HotRef<Unit> unit_;  // the object's unit, found once in Init
  std::vector<eng::GameObject*> nodes_;
};

}  // namespace game
