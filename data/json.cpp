// The design tables' parse step and the UI text lookups.
#include "data/json.h"

#include <nlohmann/json.hpp>

#include "data/json_config.h"
#include "data/json_enemy.h"
#include "data/json_fund.h"
#include "data/json_language.h"
#include "data/json_leader.h"
#include "data/json_levelReward.h"
#include "data/json_map.h"
#include "data/json_news.h"
#include "data/json_quest.h"
#include "data/json_reading.h"
#include "data/json_shop.h"
#include "data/json_tech.h"
#include "data/json_tutorial.h"
#include "data/json_unit.h"
#include "data/json_upgrade_item.h"
#include "data/json_wave.h"
#include "kit/reset_registry.h"
#include "platform/core/log.h"

namespace game {
namespace {

// Each key occurs once, since SetDownload replaces the text of a key already held. The order here
// is the order ParsingJson parses in.
std::vector<std::pair<std::string, std::string>> g_downloads;
std::function<void()> g_after_parse;
std::function<std::string()> g_language_source;

using SectionLoader = void (*)(const nlohmann::json&);

// The strs file's sections in load order: config first, since the enemy loader reads settings.
const std::pair<const char*, SectionLoader> kStrsSections[] = {
    {"config", json_config::Load},     {"shop", json_shop::Load},
    {"quest", json_quest::Load},       {"map", json_map::Load},
    {"enemy", json_enemy::Load},       {"unit", json_unit::Load},
    {"tutorial", json_tutorial::Load}, {"research", json_tech::Load},
    {"leader", json_leader::Load},     {"upgrade_item", json_upgrade_item::Load},
    {"reward_level", json_levelReward::Load}, {"fund", json_fund::Load},
};

// Logs and yields false in one step, so a check can end with "return fail(...)".
bool fail(std::string_view key, std::string_view reason) {
  eng::Log::error("table file \"" + std::string(key) + "\": " + std::string(reason));
  return false;
}

// A section may be missing or null (both read as empty) or an array of rows.
bool section_ok(std::string_view key, const nlohmann::json& doc, const char* name) {
  auto it = doc.find(name);
  if (it == doc.end() || it->is_null() || it->is_array()) return true;
  return fail(key, std::string("section \"") + name + "\" is not an array of rows (found " +
                       reading::type_name(*it) + ")");
}

// The reference points into `doc` or at the static empty array, so it must not outlive `doc`. With
// the empty array, a missing section still reaches its loader, as zero rows.
const nlohmann::json& section(const nlohmann::json& doc, const char* name) {
  static const nlohmann::json kEmpty = nlohmann::json::array();
  auto it = doc.find(name);
  return it == doc.end() || it->is_null() ? kEmpty : *it;
}

bool expect_object(std::string_view key, const nlohmann::json& doc) {
  if (doc.is_object()) return true;
  return fail(key, std::string("expected an object of sections, found ") + reading::type_name(doc));
}

bool dispatch(std::string_view key, const nlohmann::json& doc) {
  if (key == "strs") {
    if (!expect_object(key, doc)) return false;
    // Two passes on purpose: the first checks the shape of every section, the second fills tables.
    // In a single pass, a bad "fund" would be noticed only after the eleven sections before it had
    // been loaded.
    for (const auto& [name, load] : kStrsSections)
      if (!section_ok(key, doc, name)) return false;
    for (const auto& [name, load] : kStrsSections) load(section(doc, name));
    return true;
  }
  if (key == "news") return json_news::Load(doc);
  if (key == "wave") return json_wave::Load(doc);
  if (key == "wave_units") {
    if (!expect_object(key, doc) || !section_ok(key, doc, "units")) return false;
    json_wave::LoadUnits(section(doc, "units"));
    return true;
  }
  if (key == "language") return json_language::Load(doc);
  return true;
}


}  // namespace

void json::SetDownload(std::string key, std::string text) {
  for (auto& d : g_downloads) {
    if (d.first == key) {
      d.second = std::move(text);
      return;
    }
  }
  g_downloads.emplace_back(std::move(key), std::move(text));
}

const std::vector<std::pair<std::string, std::string>>& json::downloads() { return g_downloads; }

bool json::ParseFile(std::string_view key, std::string_view text) {
  bool known = false;
  for (auto k : file_keys) known = known || k == key;
  // An unknown key returns before its text is looked at, so even malformed text under such a key
  // counts as success.
  if (!known) return true;
  // Parsing is iterative but serialising and freeing a value recurse; a text nested past the
  // limit is refused before it becomes one.
  if (!reading::depth_within(text, reading::kMaxDepth))
    return fail(key, "nested deeper than " + std::to_string(reading::kMaxDepth) + " levels");
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    return fail(key, std::string("malformed JSON: ") + e.what());
  }
  // Catches what a loader throws, such as a JSON type error from a cell. Rows loaded before the
  // throw stay in their tables until the next ResetTables.
  try {
    return dispatch(key, doc);
  } catch (const std::exception& e) {
    return fail(key, std::string("loader failed: ") + e.what());
  }
}

bool json::ParsingJson() {
  // Loaders add to what a table holds. Without this, a retry would find the config ids of the
  // failed attempt taken, log each as a duplicate and keep the old values.
  ResetTables();
  // Looks for all five keys before parsing starts, so an incomplete set stops here with the tables
  // still empty.
  for (auto k : file_keys) {
    bool held = false;
    for (const auto& d : g_downloads) held = held || d.first == k;
    if (!held) return fail(k, "not downloaded");
  }
  // Goes by arrival order, not by file_keys; the two agree only when the files were handed in that
  // way. A failure leaves the tables of earlier files filled.
  for (const auto& [key, text] : g_downloads)
    if (!ParseFile(key, text)) return false;
  if (g_after_parse) g_after_parse();
  return true;
}

void json::SetAfterParse(std::function<void()> fn) { g_after_parse = std::move(fn); }

void json::SetLanguageSource(std::function<std::string()> fn) { g_language_source = std::move(fn); }

std::string json::language() {
  // The source is asked on every call, so a changed language shows at the next lookup without
  // reloading a table.
  std::string lang = g_language_source ? g_language_source() : std::string("en");
  // The match is exact, against the table's own codes: "kr" passes, while "ko" is reported and
  // becomes "en".
  for (const auto& code : json_config::service_languages())
    if (code == lang) return lang;
  reading::report_missing("language code", lang);
  return "en";
}

// Numeric ids share the text lookup: the number is turned into its text key first.
std::string json::strUI(int id) { return strUIs(reading::StrN(id)); }

std::string json::strUIs(std::string_view sId) {
  return json_language::text(json_language::data_ui(), "json.strUI", sId, "");
}

void json::Reset() {
  g_downloads.clear();
  // Clears the memory of lookups already reported, so one that is still missing gets logged again.
  reading::ResetReports();
  ResetTables();
}

// A table added to kStrsSections or dispatch needs its Reset here too, or its rows would survive
// into the next parse.
void json::ResetTables() {
  json_config::Reset();
  json_shop::Reset();
  json_quest::Reset();
  json_map::Reset();
  json_enemy::Reset();
  json_unit::Reset();
  json_tutorial::Reset();
  json_tech::Reset();
  json_leader::Reset();
  json_upgrade_item::Reset();
  json_levelReward::Reset();
  json_fund::Reset();
  json_news::Reset();
  json_wave::Reset();
  json_language::Reset();
}

}  // namespace game
