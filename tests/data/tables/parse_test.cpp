// The parse step: dispatch order, the title hook, and how malformed files and loaders report failure.
#include <gtest/gtest.h>

#include <algorithm>

#include "kit/reset_registry.h"
#include "platform/core/log.h"
#include "tests/data/tables/table_dump.h"

using namespace game;

namespace {

// Unlike the lookup fixture, this one loads nothing. A test hands in texts with SetDownload and
// runs the whole step with ParsingJson, or passes one text to ParseFile, which needs none of the
// other files.
class TableParse : public testing::Test {
 protected:
  void SetUp() override {
    tables_test::forget_tables();
    eng::Log::clear_history();
  }
  void TearDown() override { tables_test::forget_tables(); }

  // The five files with small valid texts; tests replace the ones they need.
  static void hand_in_minimal() {
    // The wave file is an array at its top level and the other four are objects. The order of
    // these calls matters too, because files are parsed in the order they were first stored: strs
    // comes before language here.
    json::SetDownload("wave", "[]");
    json::SetDownload("strs", "{}");
    json::SetDownload("news", "{}");
    json::SetDownload("wave_units", "{}");
    json::SetDownload("language", "{}");
  }
};

}  // namespace

TEST_F(TableParse, TheTitleHookRunsOnceAfterTheLanguageFileIsLoaded) {
  int calls = 0;
  size_t ui_rows_seen = 0;
  // The row count is taken inside the hook, so it shows what was loaded at that moment. A hook
  // that ran before the language file was parsed would see 0 rows instead of 4.
  json::SetAfterParse([&] {
    ++calls;
    ui_rows_seen = json_language::data_ui().size();
  });
  ASSERT_TRUE(tables_test::load_fixture("golden"));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ui_rows_seen, 4u);
}

TEST_F(TableParse, FilesAreParsedInTheirStoredOrder) {
  std::vector<std::string> lines;
  int sub = eng::Log::subscribe([&](const std::string& text, const std::string&, eng::LogKind) {
    // These marks are parts of lines that are logged even for empty tables, so the minimal texts
    // are enough to show the order. "JSON FUND" stands for the strs file, which holds the fund
    // section.
    for (const char* mark : {"json wave", "JSON FUND", "json news"})
      if (text.find(mark) != std::string::npos) lines.push_back(mark);
  });
  json::SetDownload("news", "{}");
  json::SetDownload("wave", "[]");
  json::SetDownload("strs", "{}");
  json::SetDownload("wave_units", "{}");
  json::SetDownload("language", "{}");
  json::SetDownload("news", R"({"news": []})");  // replaced text keeps its first place
  EXPECT_TRUE(json::ParsingJson());
  eng::Log::unsubscribe(sub);
  EXPECT_EQ(lines, (std::vector<std::string>{"json news", "json wave", "JSON FUND"}));
  EXPECT_EQ(json::downloads().front().second, R"({"news": []})");
  EXPECT_EQ(json::downloads().size(), 5u);
}

TEST_F(TableParse, AMalformedFileFailsWithALogLineNamingTheFileAndTheReason) {
  // An empty text is malformed, not an empty table. Map numbers in the messages count from 0: in
  // [[], {}] the object is map 1.
  const struct {
    const char* key;
    const char* text;
    const char* line;
  } cases[] = {
      {"strs", "{\"config\": [", "table file \"strs\": malformed JSON"},
      {"strs", "", "table file \"strs\": malformed JSON"},
      {"strs", "[]", "table file \"strs\": expected an object of sections, found array"},
      {"strs", R"({"unit": {}})", "table file \"strs\": section \"unit\" is not an array of rows (found object)"},
      {"strs", R"({"fund": "x"})", "table file \"strs\": section \"fund\" is not an array of rows (found string)"},
      {"wave", "{}", "table file \"wave\": expected an array of maps, found object"},
      {"wave", "[[], {}]", "table file \"wave\": map 1 is not an array of entries (found object)"},
      {"news", R"({"news": 3})", "table file \"news\": section \"news\" is not an array of rows (found number)"},
      {"news", "[]", "table file \"news\": expected an object of sections, found array"},
      {"wave_units", R"({"units": {}})", "table file \"wave_units\": section \"units\" is not an array"},
      {"wave_units", "7", "table file \"wave_units\": expected an object of sections, found number"},
      {"language", "[]", "table file \"language\": expected an object of categories, found array"},
      {"language", R"({"ui": true})", "table file \"language\": category \"ui\" is not an array of rows"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.text);
    // Cleared for each case, since several cases expect the same line and one left by an earlier
    // case would satisfy the check.
    tables_test::forget_tables();
    eng::Log::clear_history();
    int hook = 0;
    json::SetAfterParse([&] { ++hook; });
    EXPECT_FALSE(json::ParseFile(c.key, c.text));
    EXPECT_TRUE(eng::Log::seen(c.line));
    // The same text is now tried within the full step. The other four files are valid, so the
    // failure can only come from the one replaced, and the hook must not run.
    hand_in_minimal();
    json::SetDownload(c.key, c.text);
    EXPECT_FALSE(json::ParsingJson());
    EXPECT_EQ(hook, 0);
  }
}

TEST_F(TableParse, AFileThatFailsStopsTheStepAndLeavesTheLaterTablesEmpty) {
  hand_in_minimal();
  // The config row is valid and stands before the bad unit section, yet it must not be loaded
  // either. The language text is valid too, but its turn comes after strs, so it is never reached.
  json::SetDownload("strs", R"({"config": [{"id": "a", "value": "1"}], "unit": 5})");
  json::SetDownload("language", R"({"ui": [{"id": "1", "str_en": "x"}]})");
  EXPECT_FALSE(json::ParsingJson());
  EXPECT_TRUE(json_config::data().empty());  // the strs file is checked whole before loading
  EXPECT_TRUE(json_language::data_ui().empty());
}

// A file that was not handed in is an error, not an empty table: four valid files without the
// fifth fail the step, and the hook stays uncalled.
TEST_F(TableParse, AMissingFileFailsTheStep) {
  int hook = 0;
  json::SetAfterParse([&] { ++hook; });
  json::SetDownload("wave", "[]");
  json::SetDownload("strs", "{}");
  json::SetDownload("news", "{}");
  json::SetDownload("wave_units", "{}");
  EXPECT_FALSE(json::ParsingJson());
  EXPECT_TRUE(eng::Log::seen("table file \"language\": not downloaded"));
  EXPECT_EQ(hook, 0);
}

TEST_F(TableParse, ARetryAfterAFailureParsesFromEmptyTables) {
  ASSERT_TRUE(tables_test::load_fixture("golden"));
  const std::string fresh = tables_test::dump_all();
  // Relies on the fixture storing the language file last, as back() does not check the key.
  // Replacing the text below keeps that place, so the other files are parsed before the broken
  // one.
  const std::string language = json::downloads().back().second;
  json::SetDownload("language", "{ broken");
  EXPECT_FALSE(json::ParsingJson());
  // Unit 5 occurs once in the fixture, so a duplicate message for it after this point would mean
  // that rows of an earlier parse were still there. ParseFile alone does not empty the tables; the
  // full step has to.
  eng::Log::clear_history();
  json::SetDownload("language", language);
  ASSERT_TRUE(json::ParsingJson());
  EXPECT_EQ(tables_test::dump_all(), fresh);
  EXPECT_EQ(json_unit::soldier_ids(), (std::vector<int>{1, 5, 6}));
  EXPECT_FALSE(eng::Log::seen("duplicated recipe id : 5"));
}

// A wrong type costs less at row level than at section level: a row that is a string is only
// skipped, while a section that is not an array fails its whole file.
TEST_F(TableParse, ARowThatIsNotAnObjectIsSkippedWithALogLineAndTheRestLoads) {
  ASSERT_TRUE(tables_test::load_fixture("golden"));
  EXPECT_TRUE(eng::Log::seen("unit: row 8 skipped, it is string, not an object"));
  EXPECT_TRUE(json_unit::data().contains(std::string_view("6")));
}

TEST_F(TableParse, UnknownFileKeysAreIgnored) {
  hand_in_minimal();
  json::SetDownload("extra", "not json at all");
  // The text is not valid JSON, so success here shows that an unknown key is passed over before
  // its text is parsed.
  EXPECT_TRUE(json::ParseFile("extra", "not json at all"));
  EXPECT_TRUE(json::ParsingJson());
}

TEST_F(TableParse, EmptyFilesLoadEmptyTablesAndSayWhichAreEmpty) {
  hand_in_minimal();
  // Empty tables do not fail the step; the lines below are only messages.
  EXPECT_TRUE(json::ParsingJson());
  EXPECT_TRUE(json_config::data().empty());
  EXPECT_TRUE(json_wave::data().empty());
  for (const char* line : {"<color=orange>:: error. json configs</color>", "<color=orange>:: error. json map</color>",
                           "-------------------------------------- JSON FUND", ":: error. json wave",
                           ":: error. json news"})
    EXPECT_TRUE(eng::Log::seen(line)) << line;
}

TEST_F(TableParse, EnemiesWithoutTheirDefaultSettingsGetZeroRatesAndOneLogLinePerSetting) {
  hand_in_minimal();
  // There is no config section, so the enemy defaults cannot be found. The rates are converted to
  // numbers and become "0.00".
  json::SetDownload("strs", R"({"enemy": [{"id": "1", "use": "o", "hp": "5"}, {"id": "2", "use": "o"}]})");
  ASSERT_TRUE(json::ParsingJson());
  const Record* e = json_enemy::data().find(std::string_view("1"));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->text("hit_rate"), "0.00");
  EXPECT_EQ(e->text("critical_rate"), "0.00");
  EXPECT_EQ(e->text("dp_rate"), "0.00");
  // This setting is copied as text without conversion, so a lacking one leaves "" and not "0.00".
  EXPECT_EQ(*e->find("critical_damage"), Text(""));
  EXPECT_TRUE(json_enemy::data().contains(std::string_view("2")));
  EXPECT_TRUE(eng::Log::seen("no entry for id \"enemy_default_hit_rate\""));
}

TEST_F(TableParse, AWaveFileWithFewerThanThirtyMapsLoadsTheMapsItHas) {
  hand_in_minimal();
  // A map's number is its place in the array. The null at place 1 adds no map but still counts, so
  // the third element stays map 2. Numbers and number texts are read alike: "4" becomes second 4.
  json::SetDownload("wave", R"([[{"level_id": 0, "time": 1, "count": 1, "unit": 1}], null,
                                [{"level_id": 2, "time": "4", "count": "1", "unit": "1"}]])");
  ASSERT_TRUE(json::ParsingJson());
  EXPECT_EQ(json_wave::data().size(), 2u);
  ASSERT_NE(json_wave::data().find(2), nullptr);
  // The keys are map 2, then level_id 2, then second 4.
  EXPECT_NE(json_wave::data().find(2)->find(2)->find(4), nullptr);
}

TEST_F(TableParse, TheResetRegistryEmptiesEveryTableForAFreshGame) {
  ASSERT_TRUE(tables_test::load_fixture("golden"));
  const auto names = ResetRegistry::names();
  // Checks the names first, because reset_all can only empty what is registered; a new table
  // module needs its entry here.
  for (const char* name : {"json", "json_config", "json_unit", "json_enemy", "json_wave", "json_map", "json_tech",
                           "json_leader", "json_upgrade_item", "json_levelReward", "json_fund", "json_shop",
                           "json_quest", "json_tutorial", "json_news", "json_language"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  ResetRegistry::reset_all();
  EXPECT_TRUE(json::downloads().empty());
  const std::string empty_dump = tables_test::dump_all();
  EXPECT_EQ(empty_dump.find("\"1\" {"), std::string::npos);
  // The id list is kept beside the unit table, so an empty table alone would not prove that it was
  // cleared.
  EXPECT_TRUE(json_unit::soldier_ids().empty());
  EXPECT_TRUE(json_language::data_ui().empty());
  EXPECT_TRUE(json_wave::units().empty());
}
