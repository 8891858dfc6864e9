// The unit registry of a battle: live units by unique id and team, spawning, the camp, the
// selection with its group commands, and the pause and resume of everything that moves.
#pragma once
#include <map>
#include <vector>

#include "platform/core/object.h"

namespace game {

class Unit;

class Units {
 public:
  static inline std::vector<int> selectedUnits;
  // Ordered by unique id, which is the order units were made in: the registry order that breaks
  // ties between equally near targets.
  static inline std::map<int, Unit*> pool_ally;
  static inline std::map<int, Unit*> pool_enemy;
  static inline std::map<int, eng::GameObject*> pool_obj;
  // The unit of every object in pool_obj, the camp included.
  static inline std::map<int, Unit*> all_units;

  // Battle start: camp 1000 as the base.
  static void New();
  static void MakeDefaultUnit();
  // A soldier (team 0) or an enemy (team 1): from the pool, registered under a new unique id,
  // placed at a home point (soldiers, with the spawn glow) or a spawn point, activated and
  // initialised. Null (logged) when the template is missing.
  static eng::GameObject* Make_newUnit(int teamId, int unitId);
  // Camp `id` as the base, replacing the standing one. Refused (false, logged) while the standing
  // camp is falling: its fall ends the battle as it must.
  static bool Make_base(int id);
  // True while the standing camp plays its fall.
  static bool isBaseFalling();
  // The standing camp, or null.
  static Unit* base();

  // Takes `unit` out of every map (and out of the camp slot) wherever it is still listed.
  static void Unregister(Unit* unit, int uId);

  static void SetTargetObj(int uId, eng::GameObject* obj);
  static void RemoveTargetObj(int uId);
  // The registered object and unit of a unique id, or null.
  static eng::GameObject* targetObj(int uId);
  static Unit* unitOf(int uId);
  // all_units as a list indexed by unique id (null where no unit has the id), so a walk in id
  // order reads no tree; null when an id is too large to index.
  static const std::vector<Unit*>* unitsById();

  static void Set_selected(int uniqueId) { selectedUnits.push_back(uniqueId); }
  static void Set_unselected(int uniqueId);
  static void Set_unselectUnitAll();
  static void Toggle_select_all();
  static void Hold();
  static void BackHome();
  static void PauseMoving();
  static void ResumeMoving();

  // Battle end: every unit destroyed, the maps and the selection emptied.
  static void End();

  // Registry changes (spawn, removal) since launch; the target search rebuilds on a change.
  static unsigned revision();
  static void touch();

  static void Reset();
};

}  // namespace game
