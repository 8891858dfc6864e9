// Unit id classes: camps live in the 1000 range of the unit table, every other id is a fighter.
#pragma once

namespace game {

class check {
 public:
  // 1000 <= id < 2000 and the unit table's category of the id is "base". An id the table lacks
  // reads the category "unknown" (logged), so it is no camp.
  static bool isBase(int id);
  // id < 1000 or id >= 2000.
  static bool isUnit(int id) { return id < 1000 || id >= 2000; }
};

}  // namespace game
