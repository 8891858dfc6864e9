// The one counter that numbers every unit of a battle.
#pragma once
#include <string>
#include <vector>

namespace game {

class UniqueIds {
 public:
  static inline int last_id = 0;
  static constexpr const char* KEY_UNIQUE_IDS = "unique_ids";
  static inline std::vector<int> ids;
  static constexpr int id_max = 1000000;

  // The next id: 1 after a reset. 999999 is the ground-marker target and never handed out in a
  // battle; -1 means no target.
  static int get_newId();
  // From the result window's opening.
  static void Reset();
};

}  // namespace game
