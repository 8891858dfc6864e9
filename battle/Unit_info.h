// Stand-in for the unit's bars and markers until unit presentation is built: the selection and
// hold markers are the template's own nodes switched on and off; no bars.
#pragma once
#include "platform/core/object.h"

namespace game {

class Unit;

class Unit_info : public eng::Component {
 public:
  Unit* unit = nullptr;
  bool isShow = false;

  void Start() override;
  void Show_progress() { isShow = true; }
  void Hide_progress() { isShow = false; }
  void Show_selector() { set_node("selector", true); }
  void Hide_selector() { set_node("selector", false); }
  void Show_hold() { set_node("hold", true); }
  void Hide_hold() { set_node("hold", false); }
  void Show_progress_coolAttack() {}
  void Hide_progress_coolAttack() {}
  // Bars back, markers off.
  void Reset();

  const char* type_name() const override { return "Unit_info"; }

 private:
  void set_node(const char* name, bool on);
};

}  // namespace game
