// The tutorial steps; their texts are in the language table.
#pragma once
#include <nlohmann/json.hpp>

#include <string>

#include "data/json_reading.h"

namespace game {

class json_tutorial {
 public:
  // Takes rows that pass the "use" test; a repeated id is logged and skipped.
  static void Load(const nlohmann::json& item);
  static void Reset();

  // Step id → "id".
  static const TextTable& tutorials();
  // The step's text in the player's language; the English text when that one is "" or absent;
  // "" for a step the language table lacks (logged once).
  static std::string desc(int id);
};

}  // namespace game
