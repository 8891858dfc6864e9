// The enemy table: what the waves send.
#pragma once
#include <nlohmann/json.hpp>

#include <string>

#include "data/json_reading.h"

namespace game {

class json_enemy {
 public:
  // Takes rows that pass the "use" test. Hit, critical and defence rates come from the settings
  // "enemy_default_*" for every enemy; a missing setting reads as "" (logged once), so its rate is
  // 0.00 and the critical damage "". A repeated id keeps the first row and is logged.
  static void Load(const nlohmann::json& rows);
  static void Reset();

  static const TextTable& data();

  // "unknown" for an id the table lacks (logged once).
  static std::string category(int id);
  // 0 for an id the table lacks.
  static float ap_speed(int id);
  static float bullet_speed(int id);
  static float ap_shootDelay(int id);
  // The cell is not "" (an absent cell counts as not empty); false for an id the table lacks.
  static bool isParabola(int id);
  static bool isKnockback(int id);
};

}  // namespace game
