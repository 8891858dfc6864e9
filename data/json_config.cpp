// The game settings table.
#include "data/json_config.h"
#include "kit/reset_registry.h"

namespace game {
namespace {
// The value is optional: a setting can be present by name and still hold no text.
OrderedMap<std::string, Text> g_data;

}  // namespace

void json_config::Load(const nlohmann::json& rows) {
  reading::for_each_row(rows, "config", [](const nlohmann::json& row) {
    Text id = reading::cell(row, "id");
    if (!id) {
      reading::print("config: row without \"id\" skipped");
      return;
    }
    // A taken name is only logged; the load goes on with the next row.
    if (!g_data.add(*id, reading::cell(row, "value")))
      reading::print("error : duplicated config id : " + *id);
  });
  // An empty table is reported but does not fail the parse step; number getters then return 0.
  if (g_data.empty()) reading::show("<color=orange>:: error. json configs</color>");
}

void json_config::Reset() { g_data.clear(); }

const OrderedMap<std::string, Text>& json_config::data() { return g_data; }

// The view refers to text owned by the table, so copy it if it must outlast a Reset or the next
// parse.
std::string_view json_config::value(std::string_view name) {
  const Text* t = g_data.find(name);
  // Only an unknown name is reported; a known one with an absent value passes silently.
  if (!t) {
    reading::report_missing("json_config", name);
    return {};
  }
  return reading::view(*t);
}

bool json_config::has(std::string_view name) { return g_data.contains(name); }

int json_config::GetInt(std::string_view name) { return reading::ToInt(value(name)); }

float json_config::GetFloat(std::string_view name) { return reading::ToFloat(value(name)); }

float json_config::weightTimeToPrice() { return GetFloat("weight_time_to_complete_research"); }

int json_config::cooltime_ad_reduce_research() { return GetInt("cooltime_ad_reduce_research"); }

std::vector<std::string> json_config::countries_limitedInterstitialAd() {
  std::vector<std::string> out;
  std::string_view v = value("country_code_limit_interstitial");
  if (v.empty()) return out;
  // For example, "us.kr" gives "us" and "kr".
  for (auto part : reading::split(v, '.')) out.emplace_back(part);
  return out;
}

std::vector<std::string> json_config::service_languages() {
  return {"en", "kr", "jp", "pt", "es", "de", "ru", "fr", "pl", "hk"};
}

}  // namespace game
