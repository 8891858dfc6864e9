// The unit table: soldiers (category "unit"), camps ("base") and the zombies fallen allies become.
#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "data/json_reading.h"

namespace game {

class json_unit {
 public:
  // Takes rows that pass the "use" test; stat columns are converted to battle units and stored with
  // two decimals. A repeated id keeps the first row, is logged, and is listed once in soldier_ids or
  // camp_ids, under the first row's category.
  static void Load(const nlohmann::json& rows);
  static void Reset();

  static const TextTable& data();
  static const std::vector<int>& soldier_ids();
  static const std::vector<int>& camp_ids();

  // "unknown" (logged) for an id the table lacks.
  static std::string category(int id);
  // The numeric accessors give 0 for an id the table lacks (logged once).
  static int price(int id);
  static int zombieId(int id);
  static int population(int id);
  static float extracoin(int id);
  static float bullet_speed(int id);
  static float ap_shootDelay(int id);
  // "" for an id the table lacks.
  static std::string ap_type(int id);
  // The cell is not "" (an absent cell counts as not empty); false for an id the table lacks.
  static bool isBullet(int id);
  static bool isParabola(int id);
  static bool isKnockback(int id);
  // "splash_range" is not "" and reads as a number other than 0.
  static bool isSplash_range(int unitId);
  // The unit's name in the player's language.
  static std::string name(int id);
};

}  // namespace game
