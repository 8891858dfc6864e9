// Test helpers for the design tables: load a fixture folder and dump every table as stable text.
#pragma once
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "data/json.h"
#include "data/json_config.h"
#include "data/json_enemy.h"
#include "data/json_fund.h"
#include "data/json_language.h"
#include "data/json_leader.h"
#include "data/json_levelReward.h"
#include "data/json_map.h"
#include "data/json_news.h"
#include "data/json_quest.h"
#include "data/json_shop.h"
#include "data/json_tech.h"
#include "data/json_tutorial.h"
#include "data/json_unit.h"
#include "data/json_upgrade_item.h"
#include "data/json_wave.h"

namespace tables_test {

// A file that can't be opened gives an empty string and no error, so a wrong fixture name shows up
// only later, at the parse step. Binary mode keeps the bytes as they are on disk.
inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// GAME_FIXTURES_DIR must be defined as a string literal when this header is compiled.
inline std::string fixture_dir(const std::string& name) {
  return std::string(GAME_FIXTURES_DIR) + "/tables/" + name;
}

// Hands the five files of a fixture folder (named as the host names them) to the parse step, in
// the fixed order, and runs it.
inline bool load_fixture(const std::string& name) {
  for (auto key : game::json::file_keys) {
    // Each text is stored under its key before any parsing starts, because ParsingJson takes no
    // arguments and works from what SetDownload was given.
    game::json::SetDownload(std::string(key),
                            read_file(fixture_dir(name) + "/8390_" + std::string(key) + ".json"));
  }
  return game::json::ParsingJson();
}

// Empties the tables and unhooks what a test wired in.
inline void forget_tables() {
  // The tables and both hooks are global to the process, so whatever a test leaves behind is seen
  // by the next test in the same binary.
  game::json::Reset();
  game::json::SetAfterParse(nullptr);
  game::json::SetLanguageSource(nullptr);
}

// Dumping through JSON adds the quotes and escapes line breaks, so one row stays on one line.
// nlohmann::json throws on text that isn't valid UTF-8, so a broken string stops the dump.
inline std::string quote(const std::string& s) { return nlohmann::json(s).dump(); }

// A missing text prints as a bare absent, while an empty one prints as "" and the word itself
// would be in quotes, so the three can't be confused in a dump.
inline std::string text(const game::Text& t) { return t ? quote(*t) : "absent"; }

// Cells are written in the record's own iteration order, so a change in column order changes the
// dump even when the values are equal.
inline std::string record(const game::Record& r) {
  std::string out = "{";
  bool first = true;
  for (const auto& [key, value] : r) {
    if (!first) out += ", ";
    first = false;
    out += key + "=" + text(value);
  }
  return out + "}";
}

// Works for any table that has size() and iterates as key and record pairs, with either int or
// string keys.
template <class Table>
void dump_table(std::string& out, const std::string& title, const Table& table) {
  out += "== " + title + " (" + std::to_string(table.size()) + ")\n";
  for (const auto& [key, rec] : table) {
    // The choice has to be made at compile time, since quote doesn't accept an int and
    // std::to_string doesn't accept a string. It also shows in the output: key 5 prints bare as 5,
    // a text key prints as "5".
    if constexpr (std::is_same_v<std::decay_t<decltype(key)>, int>)
      out += std::to_string(key);
    else
      out += quote(key);
    out += " " + record(rec) + "\n";
  }
}

// The separator goes before each id except the first, so {1, 2} gives [1, 2] and an empty list
// gives [].
inline void dump_ids(std::string& out, const std::string& title, const std::vector<int>& ids) {
  out += "== " + title + " [";
  for (size_t i = 0; i < ids.size(); ++i) out += (i ? ", " : "") + std::to_string(ids[i]);
  out += "]\n";
}

// Every table, in load order, rows and cells in table order.
inline std::string dump_all() {
  using namespace game;
  // The sections are appended in a fixed sequence into one string, so adding, removing or moving a
  // section changes the text for every fixture.
  std::string out;
  out += "== json_config.data (" + std::to_string(json_config::data().size()) + ")\n";
  // The config maps a name straight to a text and not to a record, so dump_table can't print it.
  for (const auto& [name, value] : json_config::data()) out += quote(name) + " = " + text(value) + "\n";
  dump_table(out, "json_shop.data", json_shop::data());
  dump_table(out, "json_quest.data", json_quest::data());
  dump_table(out, "json_map.data", json_map::data());
  dump_table(out, "json_enemy.data", json_enemy::data());
  dump_table(out, "json_unit.data", json_unit::data());
  dump_ids(out, "json_unit.soldier_ids", json_unit::soldier_ids());
  dump_ids(out, "json_unit.camp_ids", json_unit::camp_ids());
  dump_table(out, "json_tutorial.tutorials", json_tutorial::tutorials());
  dump_table(out, "json_tech.data", json_tech::data());
  dump_table(out, "json_leader.data", json_leader::data());
  dump_table(out, "json_upgrade_item.data", json_upgrade_item::data());
  dump_table(out, "json_upgrade_item.data_byKey", json_upgrade_item::data_byKey());
  dump_table(out, "json_levelReward.data", json_levelReward::data());
  dump_table(out, "json_fund.data", json_fund::data());
  dump_table(out, "json_news.data", json_news::data());
  // The number in this header counts the maps and not the rows below it, because the waves and
  // their entries are nested inside each map.
  out += "== json_wave.data (" + std::to_string(json_wave::data().size()) + ")\n";
  for (const auto& [map_id, waves] : json_wave::data())
    for (const auto& [wave, entries] : waves)
      for (const auto& [second, rec] : entries)
        out += "map " + std::to_string(map_id) + " wave " + std::to_string(wave) + " second " +
               std::to_string(second) + " " + record(rec) + "\n";
  dump_table(out, "json_wave.units", json_wave::units());
  dump_table(out, "json_language.data_research", json_language::data_research());
  dump_table(out, "json_language.data_map", json_language::data_map());
  dump_table(out, "json_language.data_unit", json_language::data_unit());
  dump_table(out, "json_language.data_ui", json_language::data_ui());
  dump_table(out, "json_language.data_shop", json_language::data_shop());
  dump_table(out, "json_language.data_upgrade_item", json_language::data_upgrade_item());
  dump_table(out, "json_language.data_leader", json_language::data_leader());
  dump_table(out, "json_language.data_quest", json_language::data_quest());
  dump_table(out, "json_language.data_tutorial", json_language::data_tutorial());
  return out;
}

}  // namespace tables_test
