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
 public:
  Unit* unit = nullptr;
  // Read every frame for every unit: hot handles (see eng::HotRef).
  eng::HotRef<eng::GameObject> objProgress_hp, objProgress_coolAttack;
  eng::HotRef<eng::GameObject> trPos_progressHp, trPos_progressCoolAttack;
  bool isShow = false;
  float timer = 0;
  float timeLimit = 2.3f;

  void Start() override;
  void Show_progress();
  void Hide_progress();
  void Show_selector() { set_node("selector", true); }
  void Hide_selector() { set_node("selector", false); }
  void Show_hold() { set_node("hold", true); }
  void Hide_hold() { set_node("hold", false); }
  void Show_progress_coolAttack();
  void Hide_progress_coolAttack();
  // Bars back to the pool, markers off.
  void Reset();
  void Update() override;
  const char* type_name() const override { return "Unit_info"; }

 private:
  // A bar's parts, looked up once per bar taken from the pool rather than every frame.
  struct BarParts {
    const eng::GameObject* bar = nullptr;
    eng::HotRef<Fx_worldUI> world;
    eng::HotRef<eng::Image> fill;
    bool placed = false;  // placed once since taken
  };
  void set_node(const char* name, bool on);
  void place(const eng::HotRef<eng::GameObject>& bar, const eng::HotRef<eng::GameObject>& anchor, float fill,
             BarParts& parts);
  BarParts hpParts_, coolParts_;
};

}  // namespace game
