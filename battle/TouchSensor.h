// Battlefield touch input: a state machine turns the primary pointer into presses, drags and
// releases; a finished tap selects allies, sends them to attack an enemy or to walk to the ground.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/types.h"

namespace game {

// A unit as the tap sees it.
struct TouchUnit {
  int uniqueId = 0;
  bool isAI = false;
  bool isSelected = false;
  eng::Vec2 pos;
};

// What a tap reads and commands of the battle; tests swap in recorders.
struct touch_calls {
  // The objects of the 2D colliders at a world point.
  std::function<std::vector<eng::Ref<eng::GameObject>>(eng::Vec2)> overlap_point;
  // The unit whose object is the collider's parent; uniqueId 0 when it carries none.
  std::function<TouchUnit(eng::GameObject* colliderObject)> unit_of;
  // Whether the navigation mesh has a point within `d` of `p`.
  std::function<bool(eng::Vec2 p, float d)> on_navmesh;
  // The selected units that are living allies and not enemy-controlled.
  std::function<std::vector<int>()> selected_living_allies;
  std::function<void(int uniqueId, eng::Vec2 w)> Set_ground;
  std::function<void(int allyId, int targetId)> attack;
  std::function<void(int targetId)> Play_wanted;
  std::function<int()> selectedCount;
  std::function<void(int uniqueId)> deselect;
  std::function<void()> Set_unselectUnitAll;
  std::function<void(int uniqueId)> select;
  // Shows the pooled pointer effect `name` at `w`.
  std::function<void(const std::string& name, eng::Vec2 w)> pointer_effect;

  static touch_calls defaults();
};

class TouchSensor_system : public eng::Component {
 public:
  eng::Ref<eng::GameObject> objTouchPoint;
  float pressTimer = 0;
  eng::Vec2 pos_press;
  std::string state = "idle";
  std::vector<eng::Ref<eng::GameObject>> hits;
  bool hitsTaken = false;

  void Prepare();
  void Set_press(eng::Vec2 p);
  void Set_move();
  void Set_touch(bool on);
  void Set_release();
  void Update() override;
  const char* type_name() const override { return "TouchSensor_system"; }
};

class TouchSensor {
 public:
  static inline eng::Ref<TouchSensor_system> touchSystem;

  static void Pre();
  static void Touch_short(const std::vector<eng::Ref<eng::GameObject>>& hits, eng::Vec2 pos_press);
  static void Touch_long(const std::vector<eng::Ref<eng::GameObject>>& hits, eng::Vec2 pos_press);
  // May a press begin or continue at this view point (the upgrade window keeps its side free).
  static bool isAblePress(eng::Vec2 px);
  static bool isAbleTouch(eng::Vec2 pos_press);
  static bool isBtn(const std::vector<eng::Ref<eng::GameObject>>& hits);
  static std::map<int, TouchUnit> getObjs(const std::vector<eng::Ref<eng::GameObject>>& hits);
  static bool IsPositionInsideNavMesh(eng::Vec2 pos);
  static void Touch_cancel() {}
  static void Touch_move() {}

  static touch_calls& calls();
  static void Reset();
};

}  // namespace game
