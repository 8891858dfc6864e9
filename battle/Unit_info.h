// A unit's bars and markers: the health bar shown on hits (until 2.3 s after the last one once
// healed), the attack cool-down bar, and the selection and hold markers.
#pragma once
#include "platform/core/object.h"

namespace eng {
class Image;
}

namespace game {

class Fx_worldUI;
class Unit;

class Unit_info : public eng::Component {
 private:
  // A bar's parts, looked up once per bar taken from the pool rather than every frame; what a
  // bar that stayed put reads first.
  struct BarParts {
    const eng::GameObject* bar = nullptr;
    // Where it was placed last and the fill it shows: a bar whose point stayed put is not touched
    // again, only its fill when that changed. The bar is this unit's alone while taken.
    eng::Vec2 at;
    float shown = 0;
    bool placed = false;  // placed once since taken
    eng::HotRef<eng::Image> fill;
    eng::HotRef<Fx_worldUI> world;
  };

 public:
  // The fields every unit's frame reads come first, the cool-down bar's (shown through most of
  // a fight) before the hit-point bar's. Hot handles: see eng::HotRef.
  Unit* unit = nullptr;
  bool isShow = false;
  float timer = 0;
  float timeLimit = 2.3f;
  eng::HotRef<eng::GameObject> objProgress_coolAttack, trPos_progressCoolAttack;

 private:
  BarParts coolParts_;

 public:
  eng::HotRef<eng::GameObject> objProgress_hp, trPos_progressHp;

  void Start() override;
  void Show_progress();
  void Hide_progress();
  void Show_selector() { set_node("selector", true); }
  void Hide_selector() { set_node("selector", false); }
  void Show_hold() { set_node("hold", true); }
  void Hide_hold() { set_node("hold", false); }
  void Show_progress_coolAttack();
  // Back to the pool, with a bar put by since the last cool-down.
  void Hide_progress_coolAttack();
  // Bars back to the pool, markers off.
  void Reset();
  void Update() override;
  const char* type_name() const override { return "Unit_info"; }

 private:
  void set_node(const char* name, bool on);
  void place(const eng::HotRef<eng::GameObject>& bar, const eng::HotRef<eng::GameObject>& anchor, float fill,
             BarParts& parts);
  // Between two cool-downs the bar is put by, hidden where it is, rather than parked and taken
  // again: a soldier that steps out of range and back would move it through the pool each time.
  void stow_coolAttack();
  BarParts hpParts_;
  eng::HotRef<eng::GameObject> stowedCool_;
};

}  // namespace game
