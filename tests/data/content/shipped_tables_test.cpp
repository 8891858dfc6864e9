// The shipped design tables, loaded through the real loaders: every reference between tables resolves,
// and every text the code asks for, or a table row needs, exists in every language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/json.h"
#include "data/json_config.h"
#include "data/json_enemy.h"
#include "data/json_language.h"
#include "data/json_leader.h"
#include "data/json_map.h"
#include "data/json_quest.h"
#include "data/json_shop.h"
#include "data/json_tech.h"
#include "data/json_tutorial.h"
#include "data/json_unit.h"
#include "data/json_upgrade_item.h"
#include "data/json_wave.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// Reads the bytes unchanged. A file that cannot be opened gives an empty string rather than an
// error.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The problems found, one a line, for the failure message.
std::string listed(const std::vector<std::string>& problems) {
  std::string out;
  for (const auto& p : problems) out += "  " + p + "\n";
  return out;
}

// Digits only, so "", "-5" and "1.5" are refused, and so is "0", because a reward or effect of
// nothing counts as a mistake in the table.
bool is_amount(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return s != "0";
}

// Always returns at least one piece: "a.b" gives "a" and "b", "a." gives "a" and "", and "" gives
// a single "". Callers therefore see an empty cell as one empty item and can report it.
std::vector<std::string> split(std::string_view s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(sep, start);
    // On the last piece `at` is npos, so the count is huge and substr clips it to the end of the
    // text.
    out.emplace_back(s.substr(start, at - start));
    if (at == std::string_view::npos) return out;
    start = at + 1;
  }
}

// The stats a research, a leader buff or an upgrade item can name: the upgrade items' keys.
std::set<std::string> stat_keys() {
  // Read from the loaded tables, so call it from a test body, after the suite's set-up has parsed
  // them.
  std::set<std::string> keys;
  for (const auto& [key, rec] : json_upgrade_item::data_byKey()) keys.insert(key);
  return keys;
}

// A source file with its // and /* */ comments blanked, so ids in prose are not taken for calls.
std::string without_comments(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // A small state machine over the characters. Strings and character literals have their own
  // states so that a // or a quote inside them does not start a comment or a string.
  enum { Code, Line, Block, Str, Chr } state = Code;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i], next = i + 1 < text.size() ? text[i + 1] : '\0';
    switch (state) {
      case Code:
        if (c == '/' && next == '/') state = Line, ++i;
        else if (c == '/' && next == '*') state = Block, ++i;
        else {
          if (c == '"') state = Str;
          else if (c == '\'') state = Chr;
          out += c;
        }
        break;
      case Line:
        // Newlines are kept here and in block comments, so a position in the result is on the same
        // line number as in the source file.
        if (c == '\n') state = Code, out += c;
        break;
      case Block:
        if (c == '*' && next == '/') state = Code, ++i;
        else if (c == '\n') out += c;
        break;
      case Str:
      case Chr:
        out += c;
        // A backslash takes the next character with it, so the \" in "a\"b" does not end the
        // string.
        if (c == '\\' && next) out += next, ++i;
        else if (c == (state == Str ? '"' : '\'')) state = Code;
        break;
    }
  }
  return out;
}

// A text the code asks for by a literal id, and where.
struct UsedText {
  // Kept as text for both kinds of call: strUI(12) gives "12", which is looked up in the same
  // table as the strUIs keys.
  std::string id;
  std::string where;
};

// Every strUI(<number>) and strUIs("<key>") call in the game's source folders.
std::vector<UsedText> texts_used_by_code() {
  // Group 1 holds the number of strUI, group 2 the key of strUIs. Only literal arguments match; a
  // call that passes a variable or an expression is not collected. The \b keeps longer names that
  // merely end in strUI from matching.
  static const std::regex kCall(R"re(\bstrUI\s*\(\s*(-?\d+)\s*\)|\bstrUIs\s*\(\s*"([^"\\]*)"\s*\))re");
  std::vector<UsedText> used;
  const fs::path root = GAME_SOURCE_DIR;
  // A new source folder has to be added here before its calls are checked. A listed folder that
  // does not exist is skipped.
  for (const char* dir : {"shell", "data", "battle", "lobby", "economy", "online", "devtools"}) {
    if (!fs::is_directory(root / dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      const std::string text = read_file(entry.path());
      // A cheap test before the comment stripping and the regex. One search serves both calls,
      // since "strUIs" contains "strUI".
      if (text.find("strUI") == std::string::npos) continue;
      const std::string code = without_comments(text);
      for (auto it = std::sregex_iterator(code.begin(), code.end(), kCall); it != std::sregex_iterator(); ++it) {
        const auto& m = *it;
        const int line = 1 + static_cast<int>(std::count(code.begin(), code.begin() + m.position(0), '\n'));
        const std::string where = fs::relative(entry.path(), root).string() + ":" + std::to_string(line);
        // Exactly one alternative of the pattern has matched, so an unmatched group 1 means the
        // key is in group 2.
        used.push_back({m[1].matched ? m[1].str() : m[2].str(), where});
      }
    }
  }
  return used;
}

// Problems with one text record: a language whose text is absent or empty.
void check_languages(std::vector<std::string>& problems, const std::string& what, const Record* rec,
                     const std::vector<std::string>& columns) {
  if (!rec) {
    problems.push_back(what + ": no text at all");
    // One problem is enough for a missing record; there are no columns to look into.
    return;
  }
  for (const auto& lang : json_config::service_languages()) {
    for (const auto& prefix : columns) {
      // A column name is the prefix followed directly by the language. With an empty prefix, the
      // column is the language itself.
      const std::string key = prefix + lang;
      if (!rec->has_text(key) || rec->text(key).empty()) problems.push_back(what + ": no text under " + key);
    }
  }
}

// The tables are loaded once for the whole suite and the tests only read them. Set-up cannot fail
// a single test from its static step, so it leaves a message in load_error_, and SetUp then fails
// each test with it.
class ShippedTables : public testing::Test {
 protected:
  // The five files of assets/tables, whatever their version prefix, through the real parse step.
  static void SetUpTestSuite() {
    // Hooks and data left by other suites in the same process must not affect this load, so they
    // are cleared before any table is handed over.
    json::Reset();
    json::SetAfterParse(nullptr);
    json::SetLanguageSource(nullptr);
    const fs::path dir = fs::path(GAME_ASSETS_DIR) / "tables";
    for (auto key : json::file_keys) {
      const std::string suffix = "_" + std::string(key) + ".json";
      std::vector<fs::path> found;
      for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // What stands before "_<key>.json". For a key k, "12_k.json" gives "12" and is taken,
        // while "12_x_k.json" gives "12_x" and is refused below, so a key that ends another key's
        // name does not pick up the wrong file.
        const std::string prefix = name.size() > suffix.size() ? name.substr(0, name.size() - suffix.size()) : "";
        if (name.ends_with(suffix) && !prefix.empty() &&
            prefix.find_first_not_of("0123456789") == std::string::npos)
          found.push_back(entry.path());
      }
      // None means a table is missing; two mean it is unclear which version is shipped. Either way
      // the parse step is not run.
      if (found.size() != 1) {
        load_error_ = "expected one table file *" + suffix + " in " + dir.string() + ", found " +
                      std::to_string(found.size());
        return;
      }
      // All files have to be handed over before ParsingJson is called after the loop.
      json::SetDownload(std::string(key), read_file(found[0]));
    }
    if (!json::ParsingJson()) load_error_ = "the parse step refused the shipped tables (see the log)";
  }
  static void TearDownTestSuite() { json::Reset(); }

  // A fatal failure in SetUp keeps the test body from running, so no test reports misleading
  // problems about tables that were not loaded.
  void SetUp() override { ASSERT_TRUE(load_error_.empty()) << load_error_; }

  // Static because SetUpTestSuite runs before any fixture object exists. Empty means the load
  // succeeded.
  static inline std::string load_error_;
};

}  // namespace

TEST_F(ShippedTables, EveryWaveUnitStandsForAnEnemyOnTheMapsItAppearsOn) {
  std::vector<std::string> problems;
  const auto& enemies = json_enemy::data();
  for (const auto& [map, waves] : json_wave::data()) {
    for (const auto& [wave, entries] : waves) {
      for (const auto& [second, entry] : entries) {
        const std::string unit(entry.text("unitId"));
        const std::string where = "map " + std::to_string(map) + " wave " + std::to_string(wave) + " second " +
                                  std::to_string(second) + ": wave unit " + unit;
        // The wave entry holds the unit id as text, while this table is keyed by number.
        const Record* row = json_wave::units().find(std::atoi(unit.c_str()));
        if (!row) {
          problems.push_back(where + " is not in the wave units table");
          continue;
        }
        // The same wave unit can stand for a different enemy on each map: on map 3 the column is
        // "map_3". A blank cell is not skipped here, since this map's waves really use the unit.
        const std::string enemy(row->text("map_" + std::to_string(map)));
        if (!enemies.contains(enemy)) problems.push_back(where + " names enemy \"" + enemy + "\", which is no enemy");
      }
    }
  }
  // The second pass covers cells that no wave reaches. Blank cells are fine here, but each column
  // of the table is taken to hold enemy ids, so a column of another kind would fail this test.
  for (const auto& [unit, row] : json_wave::units())
    for (const auto& [column, text] : row)
      if (text && !text->empty() && !enemies.contains(*text))
        problems.push_back("wave unit " + std::to_string(unit) + " " + column + ": \"" + *text + "\" is no enemy");
  // With no waves the loops above would find no problems, so an empty table has to fail on its
  // own.
  EXPECT_FALSE(json_wave::data().empty());
  EXPECT_TRUE(problems.empty()) << listed(problems);
}

TEST_F(ShippedTables, EveryMapsNextIsAMap) {
  std::vector<std::string> problems;
  for (const auto& [id, rec] : json_map::data()) {
    const std::string next(rec.text("next"));
    // An empty next is allowed and means that no map follows.
    if (!next.empty() && !json_map::data().contains(next)) problems.push_back("map " + id + ": next " + next + " is no map");
  }
  // The count is fixed on purpose: adding or removing a map means changing this number too.
  EXPECT_EQ(json_map::data().size(), 30u);
  EXPECT_TRUE(problems.empty()) << listed(problems);
}

TEST_F(ShippedTables, ResearchLinksLeadToResearchBothWaysAndEffectsNameAUnitACampOrAStat) {
  std::vector<std::string> problems;
  const auto& tech = json_tech::data();
  const std::set<std::string> stats = stat_keys();
  // Picks the direction by a flag, so that !up asks for the opposite one in the check below.
  auto links = [](int id, bool up) { return up ? json_tech::up(id) : json_tech::down(id); };
  for (const auto& [sid, rec] : tech) {
    const int id = std::atoi(sid.c_str());
    for (bool up : {true, false}) {
      // If research 3 lists 5 under up, then 5 must list 3 under down. Both directions are walked
      // from each row, so a one-sided link is found whichever end holds it.
      for (int other : links(id, up)) {
        const std::string what = "research " + sid + (up ? " up " : " down ") + std::to_string(other);
        if (!tech.contains(std::to_string(other))) {
          problems.push_back(what + " is no research");
          continue;
        }
        auto back = links(other, !up);
        if (std::find(back.begin(), back.end(), id) == back.end())
          problems.push_back(what + ", whose " + (up ? "down" : "up") + " does not list " + sid);
      }
    }
    const std::string effect(rec.text("effect"));
    // An effect is "<kind>.<value>", cut at the first dot: "gem.500" gives "gem" and "500".
    // Without a dot the whole text is the kind and the value is empty, which is_amount refuses.
    const size_t dot = effect.find('.');
    const std::string kind = effect.substr(0, dot);
    const std::string value = dot == std::string::npos ? "" : effect.substr(dot + 1);
    const std::string what = "research " + sid + " effect \"" + effect + "\"";
    if (kind == "unit" || kind == "base") {
      const Record* unit = json_unit::data().find(value);
      // The row must also be of the named category, so a "unit" effect that points at a camp's row
      // is a problem although the id exists.
      if (!unit || unit->text("category") != kind)
        problems.push_back(what + ": " + value + " is no " + (kind == "unit" ? "soldier" : "camp"));
    } else if (kind == "gem" || kind == "idea" || stats.count(kind)) {
      if (!is_amount(value)) problems.push_back(what + ": \"" + value + "\" is no amount");
    } else {
      problems.push_back(what + ": " + kind + " is no unit, camp, gem, idea or stat");
    }
  }
  EXPECT_FALSE(tech.empty());
  EXPECT_TRUE(problems.empty()) << listed(problems);
}

TEST_F(ShippedTables, EveryLeaderBuffRaisesAStat) {
  std::vector<std::string> problems;
  const std::set<std::string> stats = stat_keys();
  for (const auto& [id, rec] : json_leader::data()) {
    for (const auto& [key, text] : rec) {
      // Null, blank and "0" all mean that the leader does not give this buff, so such a column may
      // name something that is no stat.
      if (!key.starts_with("buff_") || !text || text->empty() || *text == "0") continue;
      // The five characters of "buff_" are cut off, and the rest must be an upgrade item key
      // exactly.
      if (!stats.count(key.substr(5)))
        problems.push_back("leader " + id + ": " + key + " = " + *text + " raises no stat (no upgrade item key " +
                           key.substr(5) + ")");
    }
  }
  EXPECT_FALSE(json_leader::data().empty());
  EXPECT_TRUE(problems.empty()) << listed(problems);
}

TEST_F(ShippedTables, QuestAndShopRewardsAreOfKindsTheGamePays) {
  std::vector<std::string> problems;
  for (const auto& [id, rec] : json_quest::data()) {
    // Kind and value come from the quest accessors, so the test judges what they make of the
    // reward text. The raw text is used only in the message.
    const std::string type = json_quest::reward_type(id);
    if (type != "gem" && type != "idea") problems.push_back("quest " + id + ": reward kind \"" + type + "\"");
    if (json_quest::reward_value(id) <= 0) problems.push_back("quest " + id + ": reward \"" + std::string(rec.text("reward")) + "\" pays nothing");
  }
  const std::set<std::string> shop_kinds = {"gem", "idea", "diamond", "timeticket"};
  for (const auto& [id, rec] : json_shop::data()) {
    // A shop row can pay several things: "gem_100.idea_5" splits into "gem_100" and "idea_5", and
    // each is then cut at its first underscore into kind and amount. An empty reward gives one
    // empty item, which is reported for both its kind and its amount.
    for (const auto& item : split(rec.text("reward"), '.')) {
      const size_t cut = item.find('_');
      const std::string kind = item.substr(0, cut);
      const std::string amount = cut == std::string::npos ? "" : item.substr(cut + 1);
      if (!shop_kinds.count(kind)) problems.push_back("shop " + id + ": reward kind \"" + kind + "\" in \"" + item + "\"");
      if (!is_amount(amount)) problems.push_back("shop " + id + ": reward \"" + item + "\" has no amount");
    }
  }
  EXPECT_FALSE(json_quest::data().empty());
  EXPECT_FALSE(json_shop::data().empty());
  EXPECT_TRUE(problems.empty()) << listed(problems);
}

TEST_F(ShippedTables, EverySoldierAndCampRisesAsAnEnemy) {
  std::vector<std::string> problems;
  for (const auto& [id, rec] : json_unit::data()) {
    const std::string zombie(rec.text("zombie"));
    // Holds for each row of the unit table whatever its category, and a blank form is looked up
    // like any other, so a new soldier or camp needs its enemy row as well.
    if (!json_enemy::data().contains(zombie)) problems.push_back("unit " + id + ": zombie form \"" + zombie + "\" is no enemy");
  }
  EXPECT_FALSE(json_unit::data().empty());
  EXPECT_TRUE(problems.empty()) << listed(problems);
}

TEST_F(ShippedTables, EveryTextTheCodeAsksForExistsInEveryLanguage) {
  const std::vector<UsedText> used = texts_used_by_code();
  std::vector<std::string> problems;
  // The {""} prefix is there because a ui text's columns are named by the language alone. An id
  // used in two places is listed twice, each time with its own place.
  for (const auto& u : used)
    check_languages(problems, "ui text \"" + u.id + "\" (" + u.where + ")", json_language::data_ui().find(u.id), {""});
  // The scan must see the calls it exists for; an empty list would pass whatever the tables hold.
  EXPECT_FALSE(used.empty()) << "no strUI/strUIs calls found under " << GAME_SOURCE_DIR;
  EXPECT_TRUE(problems.empty()) << listed(problems);
}

TEST_F(ShippedTables, EveryRowWithAScreenNameHasItsTextsInEveryLanguage) {
  std::vector<std::string> problems;
  // Walks any table and looks up each row's id in the matching text table. The columns are the
  // prefixes that row kind needs; a new table with screen texts needs its own call below.
  auto each = [&](const auto& table, const TextTable& texts, const char* category, std::vector<std::string> columns) {
    for (const auto& [id, rec] : table) {
      // Some tables are keyed by int and others by string, while the text tables are searched by
      // string. The choice is made at compile time because std::to_string does not accept a
      // string.
      const std::string sid = [&] {
        if constexpr (std::is_same_v<std::decay_t<decltype(id)>, int>)
          return std::to_string(id);
        else
          return id;
      }();
      check_languages(problems, std::string(category) + " " + sid, texts.find(sid), columns);
    }
  };
  each(json_tech::data(), json_language::data_research(), "research", {"name_", "desc_"});
  each(json_map::data(), json_language::data_map(), "map", {"name_"});
  each(json_unit::data(), json_language::data_unit(), "unit", {"name_"});
  each(json_shop::data(), json_language::data_shop(), "shop", {"name_", "desc_"});
  each(json_upgrade_item::data(), json_language::data_upgrade_item(), "upgrade item", {"name_"});
  each(json_leader::data(), json_language::data_leader(), "leader", {"name_", "effect_"});
  each(json_quest::data(), json_language::data_quest(), "quest", {"name_"});
  each(json_tutorial::tutorials(), json_language::data_tutorial(), "tutorial", {"desc_"});
  EXPECT_TRUE(problems.empty()) << listed(problems);
}
