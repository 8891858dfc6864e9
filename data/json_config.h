// The game settings table: setting name to value text, loaded before every other table.
#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "data/json_reading.h"

namespace game {

class json_config {
 public:
  // Every row is taken ("id" → "value"); a second row with a taken name keeps the first value.
  static void Load(const nlohmann::json& rows);
  static void Reset();

  static const OrderedMap<std::string, Text>& data();
  // The setting's text; "" for a setting the table lacks (logged once) or holds absent.
  static std::string_view value(std::string_view name);
  static bool has(std::string_view name);
  // The setting read with the invariant conversions; 0 when missing or not a number.
  static int GetInt(std::string_view name);
  static float GetFloat(std::string_view name);

  static float weightTimeToPrice();
  static int cooltime_ad_reduce_research();
  // "country_code_limit_interstitial" split at "."; empty when the setting is missing or empty.
  static std::vector<std::string> countries_limitedInterstitialAd();
  // The ten language codes in their fixed order; never read from a table.
  static std::vector<std::string> service_languages();
};

}  // namespace game
