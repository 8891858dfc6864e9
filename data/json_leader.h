// The leader table: each leader's unlock price and stat bonuses.
#pragma once
#include <nlohmann/json.hpp>

#include <string>

#include "data/json_reading.h"

namespace game {

class json_leader {
 public:
  // A row whose id is already taken is logged and skipped, whether or not it passes the "use" test;
  // a row that fails the "use" test is skipped without taking its id. Bonuses are kept under their
  // "buff_" names in a fixed column order.
  static void Load(const nlohmann::json& item);
  static void Reset();

  static const TextTable& data();
  // The amount of "price": after the first "." when there is one ("gem.500", "diamond.30"),
  // else the whole text ("500"); 0 when not a number or the leader is missing.
  static int price(int id);
  static std::string name(int id);
  static std::string effect(int id);
};

}  // namespace game
