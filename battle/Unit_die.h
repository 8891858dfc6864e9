// A unit's end: a soldier rises at once as a zombie, a camp falls for 2 s, rises and ends the
// stage; a killed enemy is counted toward the wave, the battle, the account and three quests.
#pragma once
#include "platform/core/object.h"

namespace game {

class Unit_die : public eng::Component {
 public:
  bool isTransform = false;
  float timer = 0;
  float transformDuration = 2;

  // A player unit (soldier or camp) dies.
  void Set_transform();
  // Final death of any unit.
  void Process();
  // Removal without rewards or counters.
  void Process_bySystem();

  void Update() override;
  const char* type_name() const override { return "Unit_die"; }

 private:
  void MakeObjEnemy();
};

}  // namespace game
