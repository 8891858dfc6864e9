/*
 * Tests the id range first, so other ids skip the table lookup.
 */
#include "battle/check.h"

#include "data/json_unit.h"

namespace game {

bool check::isBase(int id) {
  if (id < 1000 || id >= 2000) return false;
  return json_unit::category(id) == "base";
}

}  // namespace game
