// The map table: the campaign's maps, the map each first clear unlocks and each map's wave count.
#pragma once
#include <nlohmann/json.hpp>

#include <string>

#include "data/json_reading.h"

namespace game {

class json_map {
 public:
  // A row whose id is already taken is logged and skipped, whether or not it passes the "use" test;
  // a row that fails the "use" test is skipped without taking its id.
  static void Load(const nlohmann::json& item);
  static void Reset();

  // Map id text → "category", "next", "max_wave".
  static const TextTable& data();
  // 0 for a map the table lacks (logged once).
  static int max_wave(int mapId);
  // "" for a map the table lacks.
  static std::string category(int id);
  static std::string nextMapId(int id);
  // The map's name in the player's language.
  static std::string name(int id);
};

}  // namespace game
