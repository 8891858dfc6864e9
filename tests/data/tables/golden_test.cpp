// The golden table-load fixture: every table's dump against a committed file, and the reading rules
// that the fixture is built to show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/core/log.h"
#include "tests/data/tables/table_dump.h"

using namespace game;
using tables_test::load_fixture;

namespace {

class GoldenTables : public testing::Test {
 protected:
  void SetUp() override {
    tables_test::forget_tables();
    eng::Log::clear_history();
    ASSERT_TRUE(load_fixture("golden"));
  }
  void TearDown() override { tables_test::forget_tables(); }

  static const Record& row(const TextTable& t, const char* id) {
    const Record* r = t.find(std::string_view(id));
    if (!r) ADD_FAILURE() << "no row " << id;
    static const Record kNone;
    return r ? *r : kNone;
  }
};

}  // namespace

// Set GAME_UPDATE_GOLDEN=1 to rewrite the golden file from the current loaders.
TEST_F(GoldenTables, TheDumpOfEveryTableMatchesTheGoldenFile) {
  const std::string path = tables_test::fixture_dir("golden.dump.txt");
  const std::string dump = tables_test::dump_all();
  const char* update = std::getenv("GAME_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << dump;
    GTEST_SKIP() << "golden file rewritten: " << path;
  }
  const std::string golden = tables_test::read_file(path);
  ASSERT_FALSE(golden.empty()) << "missing " << path << "; run with GAME_UPDATE_GOLDEN=1";
  EXPECT_EQ(dump, golden);
}

TEST_F(GoldenTables, AnAbsentCellStaysApartFromAnEmptyOne) {
  const auto& config = json_config::data();
  ASSERT_NE(config.find(std::string_view("no_value")), nullptr);
  EXPECT_EQ(*config.find(std::string_view("no_value")), std::nullopt);
  EXPECT_EQ(*config.find(std::string_view("url_email")), Text(""));

  const Record& camp = row(json_unit::data(), "1000");
  EXPECT_EQ(*camp.find("knockback"), std::nullopt);
  EXPECT_EQ(*camp.find("extracoin"), Text("0.25"));
  EXPECT_EQ(*row(json_unit::data(), "1").find("knockback"), Text(""));
  // The flag accessors count an absent cell as set and only "" as unset.
  EXPECT_TRUE(json_unit::isKnockback(1000));
  EXPECT_FALSE(json_unit::isKnockback(1));
  // A converted column stores 0.00 for an absent cell as for an empty one.
  EXPECT_EQ(camp.text("ap_speed"), "0.00");
  EXPECT_EQ(row(json_enemy::data(), "100").text("bullet_speed"), "0.00");
}

TEST_F(GoldenTables, OnlyRowsWhoseUseCellHoldsTextAreTaken) {
  const struct {
    const TextTable& table;
    const char* id;
    bool taken;
  } cases[] = {
      {json_unit::data(), "1", true},       {json_unit::data(), "3", false},  // "use": ""
      {json_unit::data(), "4", false},      {json_unit::data(), "5", true},   // null, true
      {json_quest::data(), "4", false},     {json_quest::data(), "1", true},  // false
      {json_shop::data(), "gem_2", false},  {json_enemy::data(), "102", false},
      {json_tech::data(), "104", false},    {json_tutorial::tutorials(), "3", false},
      {json_news::data(), "3", false},      {json_map::data(), "2", true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.table.contains(std::string_view(c.id)), c.taken) << c.id;
  // Tables without a "use" test take every row.
  EXPECT_TRUE(json_config::has("url_email"));
  EXPECT_EQ(json_upgrade_item::data().size(), 3u);
  EXPECT_EQ(json_fund::data().size(), 2u);
  // A row whose id is "" or absent is no level.
  EXPECT_EQ(json_levelReward::data().size(), 3u);
}

TEST_F(GoldenTables, MapLeaderAndNewsTestForADuplicateBeforeTheUseCell) {
  // A row that failed the "use" test takes no id: the later row with that id is loaded.
  EXPECT_EQ(row(json_map::data(), "1").text("category"), "forest");
  EXPECT_EQ(row(json_leader::data(), "2").text("category"), "second");
  EXPECT_EQ(row(json_news::data(), "2").text("name_en"), "Event");
  // A row whose id is taken is dropped with its line even when its own "use" is empty.
  EXPECT_EQ(row(json_map::data(), "0").text("category"), "plain");
  EXPECT_EQ(row(json_leader::data(), "1").text("category"), "starter");
  EXPECT_EQ(row(json_news::data(), "1").text("name_en"), "Welcome");
  EXPECT_TRUE(eng::Log::seen("<color=orange>ERROR. duplicated map id : 0</color>"));
  EXPECT_TRUE(eng::Log::seen("<color=orange>ERROR. duplicated leader id : 1</color>"));
  EXPECT_TRUE(eng::Log::seen("<color=orange>ERROR. duplicated news id : 1</color>"));
  EXPECT_FALSE(eng::Log::seen("duplicated map id : 1"));
  EXPECT_FALSE(eng::Log::seen("duplicated leader id : 2"));
  EXPECT_FALSE(eng::Log::seen("duplicated news id : 2"));
}

TEST_F(GoldenTables, ADuplicateUnitIdKeepsTheFirstRowAndIsListedOnce) {
  EXPECT_EQ(json_unit::soldier_ids(), (std::vector<int>{1, 5, 6}));
  EXPECT_EQ(json_unit::camp_ids(), (std::vector<int>{1000}));
  EXPECT_EQ(row(json_unit::data(), "1").text("snd_hit"), "rifle");
  EXPECT_EQ(json_unit::category(1), "unit");
  EXPECT_EQ(json_unit::price(1000), 0);
  EXPECT_TRUE(eng::Log::seen("error : duplicated recipe id : 1"));
  EXPECT_TRUE(eng::Log::seen("error : duplicated recipe id : 1000"));
  // Other duplicates keep their first row too.
  EXPECT_EQ(row(json_enemy::data(), "100").text("name_en"), "Walker");
  EXPECT_EQ(json_config::value("default_coin"), "100");
  EXPECT_EQ(json_shop::price("gem_1"), "1200");
  EXPECT_EQ(json_tech::price(101), 10);
  EXPECT_EQ(json_fund::Get_target_usage(1), 100);
  EXPECT_EQ(json_wave::units().find(7)->text("map_0"), "100");
}

TEST_F(GoldenTables, StatColumnsAreConvertedAtLoadToTwoOrThreeDecimals) {
  const struct {
    const TextTable& table;
    const char* id;
    const char* key;
    const char* expected;
  } cases[] = {
      {json_unit::data(), "1", "sight", "6.00"},           // 100 x 0.06
      {json_unit::data(), "1", "ap_speed", "1.50"},        // 150 x 0.01
      {json_unit::data(), "1", "ap_range", "2.25"},        // 45 x 0.05
      {json_unit::data(), "1", "ap_shootDelay", "0.05"},   // 5 x 0.01
      {json_unit::data(), "1", "hit_rate", "0.80"},
      {json_unit::data(), "1", "bullet_speed", "10.00"},
      {json_unit::data(), "1", "dp_rate", "0.03"},
      {json_unit::data(), "1", "splash_range", "1.00"},    // 10 x 0.1
      {json_unit::data(), "1", "move_speed", "1.50"},      // 100 x 0.015
      {json_unit::data(), "1", "critical_damage", "12"},   // the raw "ap"
      {json_unit::data(), "1", "ap", "12"},
      {json_unit::data(), "5", "hit_rate", "0.13"},        // 12.5 x 0.01, a tie rounded up
      {json_unit::data(), "5", "move_speed", "0.05"},      // 3 x 0.015
      {json_unit::data(), "1000", "sight", "4.80"},
      {json_enemy::data(), "100", "sight", "6.000"},       // 100 x 0.06, three decimals
      {json_enemy::data(), "100", "splash_range", "0.15"}, // 10 x 0.015
      {json_enemy::data(), "100", "move_speed", "1.50"},
      {json_enemy::data(), "100", "ap_speed", "1.50"},
      {json_enemy::data(), "101", "sight", "0.000"},
      {json_enemy::data(), "101", "move_speed", "0.68"},   // 45 x 0.015
      // Every enemy takes the settings, whatever its own row says.
      {json_enemy::data(), "100", "hit_rate", "0.70"},
      {json_enemy::data(), "101", "hit_rate", "0.70"},
      {json_enemy::data(), "100", "critical_rate", "0.05"},
      {json_enemy::data(), "100", "critical_damage", "150"},
      {json_enemy::data(), "100", "dp_rate", "0.13"},
      {json_enemy::data(), "100", "explosion", ""},
      {json_enemy::data(), "100", "hp_regeneration", "1"},
  };
  for (const auto& c : cases) EXPECT_EQ(row(c.table, c.id).text(c.key), c.expected) << c.id << " " << c.key;
  EXPECT_FLOAT_EQ(json_unit::bullet_speed(1), 10.0f);
  EXPECT_FLOAT_EQ(json_enemy::ap_speed(100), 1.5f);
}

TEST_F(GoldenTables, NumberCellsReadLikeTheirTextAndNullAndBooleanCellsAsDocumented) {
  EXPECT_EQ(json_config::GetInt("default_coin"), 100);
  EXPECT_EQ(json_config::value("increase_ap"), "1.25");
  EXPECT_FLOAT_EQ(json_config::GetFloat("increase_ap"), 1.25f);
  EXPECT_EQ(json_config::value("url_privacy_en"), "");
  EXPECT_TRUE(json_config::has("url_privacy_en"));
  EXPECT_EQ(json_config::value("flag_on"), "1");
  EXPECT_EQ(json_config::value("flag_off"), "");
  EXPECT_EQ(json_config::value("as_object"), R"({"a":[1,2]})");
  EXPECT_EQ(json_map::max_wave(1), 12);
  EXPECT_EQ(json_map::max_wave(2), 15);  // a number id cell is the key "2"
  EXPECT_EQ(json_unit::price(5), 50);
  EXPECT_FALSE(json_unit::isBullet(5));     // false reads as ""
  EXPECT_TRUE(json_unit::isParabola(5));    // true reads as "1"
  EXPECT_FALSE(json_unit::isKnockback(5));  // null reads as ""
  EXPECT_TRUE(json_unit::isBullet(1));      // "0" is text, so it is set
  EXPECT_FALSE(json_unit::isSplash_range(5));  // "x" reads as 0
  EXPECT_TRUE(json_unit::isSplash_range(1));
  EXPECT_EQ(json_quest::progress_max("2"), 10);
  EXPECT_EQ(json_quest::progress_max("5"), 0);  // 2.5 is not an int
  EXPECT_EQ(json_upgrade_item::max_level(2), 20);
  EXPECT_EQ(json_levelReward::gem(2), 30);
}

TEST_F(GoldenTables, EmptyLanguageCellsTakeTheEnglishTextAndMissingColumnsStayAbsent) {
  const Record& seven = row(json_language::data_ui(), "7");
  EXPECT_EQ(*seven.find("kr"), Text("Seven"));
  EXPECT_EQ(*seven.find("jp"), Text("ナナ"));
  const Record& knock = row(json_language::data_ui(), "knockback");
  EXPECT_EQ(*knock.find("kr"), std::nullopt);
  EXPECT_EQ(*knock.find("es"), Text("Knockback"));  // null is empty, so English
  EXPECT_EQ(*knock.find("de"), Text("Knockback"));
  EXPECT_EQ(*row(json_language::data_research(), "101").find("desc_kr"), Text("Gives ## fire"));
  EXPECT_EQ(*row(json_language::data_research(), "101").find("desc_jp"), std::nullopt);
  EXPECT_EQ(row(json_enemy::data(), "100").text("name_kr"), "Walker");
  EXPECT_EQ(*row(json_enemy::data(), "100").find("name_jp"), std::nullopt);
  EXPECT_EQ(row(json_enemy::data(), "100").text("name_hk"), "WalkerHK");
  EXPECT_EQ(row(json_news::data(), "1").text("name_fr"), "Welcome");
  EXPECT_EQ(row(json_news::data(), "1").text("desc_fr"), "Bonjour");
  EXPECT_EQ(row(json_news::data(), "2").text("desc_de"), "Now");
  EXPECT_EQ(row(json_language::data_ui(), "7").text("en"), "Seven");  // the first of two rows 7
  EXPECT_TRUE(eng::Log::seen("error : duplicated ui id : 7"));
  EXPECT_TRUE(eng::Log::seen("error : duplicated tutorial id : 1"));
}

TEST_F(GoldenTables, WaveEntriesKeepFileOrderAndSecondsBelowOneAreRejected) {
  const auto* map0 = json_wave::data().find(0);
  ASSERT_NE(map0, nullptr);
  const auto* wave0 = map0->find(0);
  ASSERT_NE(wave0, nullptr);
  std::vector<int> seconds;
  for (const auto& [second, entry] : *wave0) seconds.push_back(second);
  EXPECT_EQ(seconds, (std::vector<int>{10, 5, 20}));
  EXPECT_EQ(wave0->find(5)->text("count"), "2");  // the first of two entries at second 5
  EXPECT_EQ(wave0->find(20)->text("count"), "");
  EXPECT_EQ(wave0->find(10)->text("unitId"), "7");
  EXPECT_EQ(wave0->find(10)->text("interval"), "1.5");
  EXPECT_EQ(wave0->find(0), nullptr);  // 2.5, 0 and -3 are no second of a wave
  EXPECT_TRUE(eng::Log::seen("error : wave map 0 entry 3 rejected, its time \"2.5\" is not a second from 1"));
  EXPECT_TRUE(eng::Log::seen("error : wave map 0 entry 4 rejected, its time \"0\""));
  EXPECT_TRUE(eng::Log::seen("error : wave map 0 entry 5 rejected, its time \"-3\""));
  EXPECT_EQ(map0->find(1)->find(1)->text("alert"), "hide");
  EXPECT_NE(json_wave::data().find(1), nullptr);
  EXPECT_EQ(json_wave::data().find(2), nullptr);  // no entries
  EXPECT_EQ(json_wave::data().find(3), nullptr);  // only a rejected entry
  // One wave unit stands for different enemies on different maps.
  EXPECT_EQ(json_wave::units().find(7)->text("map_1"), "101");
  EXPECT_EQ(json_wave::units().find(8)->text("map_0"), "101");
  EXPECT_EQ(*json_wave::units().find(8)->find("map_2"), std::nullopt);
  EXPECT_EQ(json_wave::units().find(8)->size(), 30u);
}

TEST_F(GoldenTables, UpgradeItemsAreFoundByIdAndByStatKey) {
  EXPECT_EQ(json_upgrade_item::key(1), "hp");  // the first row with id 1
  EXPECT_EQ(json_upgrade_item::id("hp"), "1");  // the first row with key hp
  EXPECT_EQ(json_upgrade_item::id("dp"), "1");  // the second row with id 1 still has its key
  EXPECT_EQ(json_upgrade_item::id("ap"), "2");
  EXPECT_EQ(json_upgrade_item::key(3), "hp");   // its key was taken, its id was not
  EXPECT_EQ(json_upgrade_item::default_price(3), 70);
  EXPECT_EQ(json_upgrade_item::data_byKey().find(std::string_view("dp"))->text("max_level"), "5");
  EXPECT_EQ(json_upgrade_item::data().find(1)->text("max_level"), "10");
  EXPECT_TRUE(json_upgrade_item::isHomeValue(2));
  EXPECT_FALSE(json_upgrade_item::isHomeValue(1));
}

TEST_F(GoldenTables, LeaderPricesReadTheAmountWithOrWithoutACurrency) {
  const struct {
    int id;
    int price;
  } cases[] = {{1, 500}, {2, 500}, {3, 30}, {4, 0}, {99, 0}};
  for (const auto& c : cases) EXPECT_EQ(json_leader::price(c.id), c.price) << c.id;
  EXPECT_EQ(row(json_leader::data(), "1").text("buff_research_biology"), "2");
  EXPECT_EQ(row(json_leader::data(), "1").text("buff_resource"), "3");
}
