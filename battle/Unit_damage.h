// Incoming damage: the defender's reaction, dodge and defence, hit points, and death.
#pragma once
#include <map>
#include <string>

#include "platform/core/object.h"

namespace game {

class Unit;

class Unit_damage : public eng::Component {
 public:
  // "die" when the defender was already dead or dies of this hit, else "".
  std::string Process(const std::map<std::string, int>& attackerInfo, float dmg, const std::string& type);
  void Call_ally() {}
  const char* type_name() const override { return "Unit_damage"; }
};

}  // namespace game
