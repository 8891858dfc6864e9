// Lookups over the loaded tables: localised texts in every language, and the defaults for ids,
// languages and settings the tables lack.
#include <gtest/gtest.h>

#include <map>

#include "platform/core/log.h"
#include "tests/data/tables/table_dump.h"

using namespace game;

namespace {

// Each test starts from emptied tables and a cleared log, loads the golden fixture, then picks a
// language with speak(). Clearing comes before loading, so the loaders' own messages stay in the
// history for the tests to search.
class TableLookups : public testing::Test {
 protected:
  void SetUp() override {
    tables_test::forget_tables();
    eng::Log::clear_history();
    ASSERT_TRUE(tables_test::load_fixture("golden"));
    // The lambda reads language_ through this on each call instead of copying it. That is why a
    // test can call speak() several times and see later lookups change without loading the tables
    // again.
    json::SetLanguageSource([this] { return language_; });
  }
  void TearDown() override { tables_test::forget_tables(); }
  // Takes any string unchecked, which the test of unknown codes relies on.
  void speak(std::string code) { language_ = std::move(code); }

  std::string language_ = "en";
};

}  // namespace

// An empty cell and a missing column differ here. The loader fills an empty cell with the English
// text, while a missing column stays absent and reads as "". For "knockback", Spanish has a null
// cell and gives "Knockback", but Korean has no column and gives "".
TEST_F(TableLookups, StrUIAndStrUIsGiveEachLanguageItsTextWithEnglishForEmptyCells) {
  struct Expect {
    const char* seven;      // strUI(7)
    const char* eight;      // strUI(8): empty in English
    const char* knockback;  // strUIs("knockback"): some columns missing
    const char* oh_seven;   // strUIs("007")
  };
  // Row 8 has no English text, so the fallback has nothing to offer and every language but
  // Japanese gives "". The "007" column shows that ids are compared as text: it is a row of its
  // own, not another spelling of 7.
  const std::map<std::string, Expect> cases = {
      {"en", {"Seven", "", "Knockback", "Zero zero seven"}},
      {"kr", {"Seven", "", "", "공공칠"}},
      {"jp", {"ナナ", "Only JP", "", "Zero zero seven"}},
      {"pt", {"Sete", "", "Recuo", "Zero zero seven"}},
      {"es", {"Siete", "", "Knockback", "Zero zero seven"}},
      {"de", {"Sieben", "", "Knockback", "Zero zero seven"}},
      {"ru", {"Семь", "", "", "Zero zero seven"}},
      {"fr", {"Sept", "", "", "Zero zero seven"}},
      {"pl", {"Siedem", "", "", "Zero zero seven"}},
      {"hk", {"七", "", "", "Zero zero seven"}},
  };
  // Equal sizes catch an expectation for a language that is not served. The reverse case, a served
  // language without an expectation, makes cases.at() throw.
  ASSERT_EQ(cases.size(), json_config::service_languages().size());
  for (const auto& code : json_config::service_languages()) {
    SCOPED_TRACE(code);
    speak(code);
    const Expect& e = cases.at(code);
    EXPECT_EQ(json::language(), code);
    EXPECT_EQ(json::strUI(7), e.seven);
    EXPECT_EQ(json::strUIs("7"), e.seven);
    EXPECT_EQ(json::strUI(8), e.eight);
    EXPECT_EQ(json::strUIs("knockback"), e.knockback);
    EXPECT_EQ(json::strUIs("007"), e.oh_seven);
    EXPECT_EQ(json::strUI(404), "");
    EXPECT_EQ(json::strUIs("no_such_text"), "");
  }
}

TEST_F(TableLookups, AMissingTextIdIsLoggedOnceAndNeverStopsTheCaller) {
  // These calls use up the one log line for id 404. The subscriber below is added only afterwards,
  // so it counts what a fourth lookup writes, and that must be nothing.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(json::strUI(404), "");
  EXPECT_TRUE(eng::Log::seen("json.strUI: no entry for id \"404\""));
  int lines = 0;
  int sub = eng::Log::subscribe([&](const std::string& text, const std::string&, eng::LogKind) {
    if (text.find("\"404\"") != std::string::npos) ++lines;
  });
  json::strUI(404);
  // The callback holds lines by reference, so it has to be removed before the test returns.
  eng::Log::unsubscribe(sub);
  EXPECT_EQ(lines, 0);
}

// Codes must match exactly: "EN" differs from "en" in case, and "ko" is unknown because the tables
// use "kr" for Korean. The fallback applies to the table lookups as well as to json::language().
TEST_F(TableLookups, AnUnknownLanguageCodeReadsAsEnglish) {
  for (const char* code : {"xx", "", "EN", "ko"}) {
    speak(code);
    EXPECT_EQ(json::language(), "en") << code;
    EXPECT_EQ(json::strUI(7), "Seven") << code;
    EXPECT_EQ(json_unit::name(1), "Rifleman") << code;
  }
  EXPECT_TRUE(eng::Log::seen("language code: no entry for id \"xx\""));
  // With no source set, the language is English too.
  json::SetLanguageSource(nullptr);
  EXPECT_EQ(json::language(), "en");
}

// Name lookups do not all end in English: a column the table lacks gives "". In one shop row the
// French description is found while the French name is "", so each column is resolved by itself.
TEST_F(TableLookups, NameDescriptionAndEffectLookupsFollowThePlayersLanguage) {
  speak("kr");
  EXPECT_EQ(json_tech::name(101), "불");
  // The ## marker comes back as stored; the lookup puts nothing in its place.
  EXPECT_EQ(json_tech::desc(101), "Gives ## fire");
  EXPECT_EQ(json_unit::name(1), "소총수");
  EXPECT_EQ(json_upgrade_item::name(1), "Health");
  EXPECT_EQ(json_map::name(0), "");  // no Korean column
  speak("jp");
  EXPECT_EQ(json_map::name(0), "Plain");
  speak("fr");
  EXPECT_EQ(json_shop::desc("gem_1"), "100 gemmes");
  EXPECT_EQ(json_shop::name("gem_1"), "");
  speak("ru");
  EXPECT_EQ(json_leader::effect(1), "Больше HP");
  EXPECT_EQ(json_leader::name(1), "");
  speak("en");
  EXPECT_EQ(json_map::name(1), "Forest");
  EXPECT_EQ(json_leader::name(1), "Captain");
  EXPECT_EQ(json_shop::name("gem_1"), "Gem pouch");
}

// Quest names use the literal text "null" where other lookups give "", both for quest 2 in Korean
// and for an unknown id. Tutorial texts go further than strUI: they fall back to English even when
// the language has no column. An unknown tutorial id still gives "".
TEST_F(TableLookups, QuestNamesShowNullWhenEmptyAndTutorialTextsFallBackToEnglish) {
  speak("kr");
  EXPECT_EQ(json_quest::name("1"), "Win a battle");
  EXPECT_EQ(json_quest::name("2"), "null");
  EXPECT_EQ(json_quest::name("99"), "null");
  EXPECT_EQ(json_tutorial::desc(1), "Tap to start");
  speak("jp");
  EXPECT_EQ(json_tutorial::desc(1), "タップ");
  speak("de");  // no German column at all
  EXPECT_EQ(json_tutorial::desc(1), "Tap to start");
  EXPECT_EQ(json_tutorial::desc(99), "");
}

TEST_F(TableLookups, ResearchQuestFundAndLevelLookupsReadTheirColumns) {
  // Links in the two directions are separate lists: 103 names 101 and 102 above it, and 101 names
  // 102 and 103 below it. A tech without links gives an empty list.
  EXPECT_EQ(json_tech::up(103), (std::vector<int>{101, 102}));
  EXPECT_EQ(json_tech::down(101), (std::vector<int>{102, 103}));
  EXPECT_EQ(json_tech::up(101), std::vector<int>{});
  EXPECT_EQ(json_tech::down(103), std::vector<int>{});  // absent
  EXPECT_EQ(json_tech::time(102), "120");
  EXPECT_EQ(json_tech::age(101), "3000 BC");
  EXPECT_EQ(json_tech::effect(102), "gem.50");
  EXPECT_EQ(json_tech::reward_gem(101), "5");
  EXPECT_EQ(json_tech::reward_idea(102), "");
  EXPECT_EQ(json_tech::price(103), 0);

  // Type and value have separate defaults. Quest 3 keeps its type "gem" with a value of 0, while
  // quest 5 and the unknown quest 99 give "null" and 0.
  const struct {
    const char* id;
    const char* type;
    int value;
  } quests[] = {{"1", "gem", 30}, {"2", "idea", 5}, {"3", "gem", 0}, {"5", "null", 0}, {"99", "null", 0}};
  for (const auto& q : quests) {
    EXPECT_EQ(json_quest::reward_type(q.id), q.type) << q.id;
    EXPECT_EQ(json_quest::reward_value(q.id), q.value) << q.id;
  }
  EXPECT_TRUE(json_quest::isRepeat("2"));
  EXPECT_FALSE(json_quest::isRepeat("1"));
  EXPECT_FALSE(json_quest::isRepeat("5"));  // absent
  EXPECT_FALSE(json_quest::isRepeat("99"));
  EXPECT_EQ(json_quest::progress_max("1"), 5);

  EXPECT_EQ(json_fund::Get_rewardGem(1), 0);
  EXPECT_EQ(json_fund::Get_rewardIdea(1), 2);
  EXPECT_EQ(json_fund::Get_target_usage(2), 300);
  EXPECT_EQ(json_fund::Get_rewardIdea(2), 0);

  EXPECT_EQ(json_levelReward::idea(0), 1);
  EXPECT_EQ(json_levelReward::gem(1), 0);
  // Level 0 has a row but unlocks nothing, so "" does not by itself mean that the level is out of
  // range.
  EXPECT_EQ(json_levelReward::unlockUpgradeItem(0), "");
  EXPECT_EQ(json_levelReward::unlockUpgradeItem(1), "hp");
  EXPECT_EQ(json_levelReward::unlockUpgradeItem(2), "ap");
  EXPECT_EQ(json_levelReward::unlockUpgradeItem(3), "");  // not below the number of rows
  EXPECT_EQ(json_levelReward::unlockUpgradeItem(-1), "");
}

TEST_F(TableLookups, SettingsReadByNameAndTypedProperties) {
  EXPECT_FLOAT_EQ(json_config::weightTimeToPrice(), 0.5f);
  EXPECT_EQ(json_config::cooltime_ad_reduce_research(), 600);
  EXPECT_EQ(json_config::countries_limitedInterstitialAd(), (std::vector<std::string>{"KR", "JP"}));
  // GetInt gives 0 for a decimal, an empty setting and a lacking one alike, so its result cannot
  // tell them apart. The lacking name also leaves a log line.
  EXPECT_EQ(json_config::GetInt("weight_time_to_complete_research"), 0);  // a decimal is no int
  EXPECT_EQ(json_config::GetInt("url_email"), 0);
  EXPECT_EQ(json_config::value("no_such_setting"), "");
  EXPECT_EQ(json_config::GetInt("no_such_setting"), 0);
  EXPECT_FLOAT_EQ(json_config::GetFloat("no_such_setting"), 0.0f);
  EXPECT_TRUE(eng::Log::seen("json_config: no entry for id \"no_such_setting\""));
}

// An unknown id gives a value and stops nothing: 0 for numbers, "" for texts, an empty list for
// links, "unknown" for categories. Flags are false for a missing row, although an absent cell in
// an existing row counts as set.
TEST_F(TableLookups, IdsTheTablesLackGiveTheDocumentedDefaults) {
  EXPECT_EQ(json_unit::category(12345), "unknown");
  EXPECT_TRUE(eng::Log::seen("unit category. id : 12345"));
  EXPECT_FLOAT_EQ(json_unit::extracoin(12345), 0.0f);
  // A row that exists, to show that the 0 above is the default and not what the accessor gives for
  // every id.
  EXPECT_FLOAT_EQ(json_unit::extracoin(1000), 0.25f);
  EXPECT_EQ(json_unit::price(12345), 0);
  EXPECT_EQ(json_unit::zombieId(12345), 0);
  EXPECT_EQ(json_unit::population(12345), 0);
  EXPECT_EQ(json_unit::ap_type(12345), "");
  EXPECT_FALSE(json_unit::isBullet(12345));
  EXPECT_FALSE(json_unit::isSplash_range(12345));
  EXPECT_EQ(json_unit::name(12345), "");
  EXPECT_EQ(json_enemy::category(9), "unknown");
  EXPECT_EQ(json_enemy::category(101), "boss_big");
  EXPECT_FLOAT_EQ(json_enemy::bullet_speed(9), 0.0f);
  EXPECT_FALSE(json_enemy::isKnockback(9));
  EXPECT_TRUE(json_enemy::isKnockback(100));
  EXPECT_EQ(json_map::max_wave(77), 0);
  EXPECT_EQ(json_map::nextMapId(77), "");
  EXPECT_EQ(json_map::nextMapId(0), "1");
  EXPECT_EQ(json_map::category(2), "city");
  EXPECT_EQ(json_tech::up(9), std::vector<int>{});
  EXPECT_EQ(json_tech::effect(9), "");
  EXPECT_EQ(json_upgrade_item::key(9), "");
  EXPECT_EQ(json_upgrade_item::id("no_stat"), "");
  EXPECT_EQ(json_upgrade_item::max_level(9), 0);
  EXPECT_EQ(json_levelReward::idea(-5), 0);
  EXPECT_EQ(json_fund::Get_rewardGem(9), 0);
  EXPECT_EQ(json_shop::price("none"), "");
  EXPECT_EQ(json_shop::reward("pack_1"), "");
  EXPECT_EQ(json_quest::progress_max("none"), 0);
}

// Uses no fixture, so nothing is loaded. The language list, including its order, therefore cannot
// depend on a config row, and lookups must work before the first parse.
TEST(TableLookupsWithoutTables, ServiceLanguagesAreFixedEvenWithAnEmptyConfig) {
  tables_test::forget_tables();
  EXPECT_EQ(json_config::service_languages(),
            (std::vector<std::string>{"en", "kr", "jp", "pt", "es", "de", "ru", "fr", "pl", "hk"}));
  EXPECT_EQ(json::strUI(1), "");
  EXPECT_EQ(json_unit::category(1), "unknown");
}
