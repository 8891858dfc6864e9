// Incoming damage: the defender's reaction, dodge and defence, hit points, and death.
#pragma once
#include <string>

#include "platform/core/object.h"
#include "platform/core/types.h"

namespace game {

class Unit;

// Who dealt a hit, as captured when it was dealt: the attacker is found again by its unique id
// when the hit lands.
struct Attacker {
  int teamId = 0;
  int uniqueId = 0;
  int unitId = 0;
};

class Unit_damage : public eng::Component {
 public:
  // "die" when the defender was already dead or dies of this hit, else "".
  std::string Process(const Attacker& attackerInfo, float dmg, const std::string& type);
  // A hit that got through, dodge and defence done: hit points fall by `damage`, the number
  // (style `type`, shown as coming from `from`) and the health bar show, and at 0 the unit dies by
  // `killer`. A splash shows the bar before the number. True when the unit died of it.
  bool Land(Unit* killer, eng::Vec2 from, float damage, const std::string& type, bool barFirst = false);
  void Call_ally() {}
  const char* type_name() const override { return "Unit_damage"; }
};

}  // namespace game
