// The upgrade item table: one item per stat, offered to the leader and among the in-battle upgrades.
#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "data/json_reading.h"

namespace game {

class json_upgrade_item {
 public:
  // Every row, without a "use" test, goes into both indexes, each with its own copy: `data` by the
  // "id" read as int, `data_byKey` by the "key" text. Each index keeps the first row of a repeated
  // id or key (logged).
  static void Load(const nlohmann::json& item);
  static void Reset();

  static const IntTable& data();
  static const TextTable& data_byKey();

  // "" / 0 / false for an item the table lacks (logged once).
  static std::string key(int id);
  // The "id" text of the item that raises the stat `key`.
  static std::string id(std::string_view key);
  static int max_level(int id);
  static int default_price(int id);
  // "home" is present and not "".
  static bool isHomeValue(int id);
  static std::string name(int id);
};

}  // namespace game
