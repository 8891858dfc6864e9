// The shop items: what each costs, in what, and what it gives.
#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "data/json_reading.h"

namespace game {

class json_shop {
 public:
  // Takes rows that pass the "use" test; a repeated id keeps the first row (logged).
  static void Load(const nlohmann::json& item);
  static void Reset();

  // Item id → "id", "price", "pricetype", "reward".
  static const TextTable& data();
  // "" for an item the table lacks (logged once).
  static std::string price(std::string_view sId);
  static std::string priceType(std::string_view sId);
  static std::string reward(std::string_view sId);
  static std::string name(std::string_view sId);
  static std::string desc(std::string_view sId);
};

}  // namespace game
