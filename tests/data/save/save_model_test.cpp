// The save model's sections: defaults, repairs, accessors, strict lists, refused characters, the
// backend call counter and the local save's failure handling.
#include <gtest/gtest.h>

#include "data/Fix.h"
#include "data/json_leader.h"
#include "data/json_news.h"
#include "data/json_quest.h"
#include "data/prefs.h"
#include "data/userData_defaultValues.h"
#include "platform/app/app.h"
#include "tests/data/save/save_harness.h"

using namespace game;
using save_test::SaveTest;
using Ints = std::vector<int>;

namespace {

// Exercises the save model through its accessors and looks at the text maps beneath them. Sections
// hold text keyed by name, so getters parse, supply defaults and in places write a value back,
// while setters format and may refuse. Leader accessors pick their section through
// Lobby::focused_leaderId. That id and the sections are process-wide and are reset by the fixture
// before each test; a test that changes the system language or the tables has to undo or flag that
// itself.
class SaveModel : public SaveTest {};

TEST_F(SaveModel, TheSystemSectionStartsFromDefaultsAndIsRepaired) {
  struct Case {
    const char* system_language;
    const char* language;
  };
  // Languages without a counterpart, such as pt and nl, fall back to en. Plain zh does so too,
  // while zh-Hant gives hk.
  const Case cases[] = {{"ko", "kr"}, {"ja", "jp"}, {"pt", "en"}, {"de", "de"}, {"zh", "en"},
                        {"zh-Hant", "hk"}, {"nl", "en"}};
  for (const auto& c : cases) {
    eng::App::set_system_language(c.system_language);
    userData::Reset();
    userData::Load_sys();
    EXPECT_EQ(userData::language(), c.language) << c.system_language;
  }
  eng::App::set_system_language("");
  EXPECT_FALSE(userData::isSelectionMulti()) << "a new section has multi-selection off";
  EXPECT_TRUE(userData::isBackToBase());
  // This is the fixed server clock that begin_world sets, 2025-03-08 12:00:00, in the stored date
  // form.
  EXPECT_EQ(userData::attendance(), "20250308120000");
  EXPECT_EQ(userData::data_sys.at("account_type"), "");
  EXPECT_EQ(userData::data_sys.at("sink_forLevel_diamond"), "0");
  EXPECT_EQ(userData::data_sys.at("source_totalGem_forLevel"), "0");
  EXPECT_EQ(userData::diamond(), 10);
}

TEST_F(SaveModel, ALegacySystemSectionIsReadFromThePreferenceStoreAndRepaired) {
  // The old section holds three keys and the load fills in the rest. For multi-selection the
  // filled-in value differs from that of a new section, which starts with it off.
  prefs::Set_dicString_string(userData::KEY_DATA_SYS, {{"LANGUAGE", "vn"}, {"IS_SFX", "f"}, {"PLAY_TIME", "77"}});
  userData::Load_sys();
  EXPECT_EQ(userData::language(), "en") << "an unknown language is repaired";
  EXPECT_FALSE(userData::isSfx());
  EXPECT_EQ(userData::playtime(), 77);
  EXPECT_TRUE(userData::isSelectionMulti()) << "older sections get multi-selection on";
  EXPECT_TRUE(userData::isMoveShortTouch());
  EXPECT_EQ(userData::attendance(), "20250308120000");
  EXPECT_TRUE(userData::data_sys.contains("account_type"));
  EXPECT_TRUE(prefs::Is(userData::KEY_DATA_SYS)) << "the legacy key stays for the account migration";
}

TEST_F(SaveModel, PlayTimePostsToItsLeaderboardEveryHalfHour) {
  int posts = 0;
  userData::calls().nanoo_rank_Post_playtime = [&] { ++posts; };
  userData::Load_sys();
  // 3600 seconds is two half hours and posts; 3599 is one second short of that and doesn't.
  userData::set_playtime(3599);
  EXPECT_EQ(posts, 0);
  userData::set_playtime(3600);
  EXPECT_EQ(posts, 1);
  EXPECT_EQ(userData::data_sys.at("PLAY_TIME"), "3600");
  userData::data_sys.clear();
  EXPECT_EQ(userData::playtime(), 0);
  // Reading a missing total also stores it, so this getter changes the section.
  EXPECT_EQ(userData_sys::GetTotalResource_forLevel("sink", "idea"), 0);
  EXPECT_EQ(userData::data_sys.at("sink_forLevel_idea"), "0");
}

TEST_F(SaveModel, TheAccountSectionReadsItsDefaultsAndItsMapList) {
  userData::data_outgame = userData_outgame::getDefault();
  EXPECT_EQ(userData::unlockedMapIds(), Ints{0});
  EXPECT_TRUE(userData::clearedMapIds().empty());
  EXPECT_EQ(userData::maxReachedWave(), 0);
  EXPECT_EQ(userData::selected_bank_day(), -1);
  EXPECT_EQ(userData_outgame::fund_amount(), 0);
  EXPECT_EQ(userData::data_outgame.at("FUND_AMOUNT"), "0");
  EXPECT_EQ(userData_outgame::pass_rewarded_day_free(), save_test::utc(2025, 2, 6));
  EXPECT_EQ(userData::data_outgame.at("PASS_REWARDED_DAY_FREE"), "20250206000000");
  EXPECT_EQ(userData::quest().size(), json_quest::data().size());
  EXPECT_EQ(userData::quest().front(), (std::pair<std::string, std::string>{"0", "progress_0"}));

  // A map entry is id*state and entries are joined by dots; the state is the reached wave, or c
  // once the map is cleared.
  userData::SetClearMap(0);
  EXPECT_EQ(userData::data_outgame.at("MAPS"), "0*c");
  EXPECT_EQ(userData::clearedMapIds(), Ints{0});
  userData::set_maxReachedWave(9);
  EXPECT_EQ(userData::data_outgame.at("MAPS"), "0*c") << "a cleared map keeps its state";
  userData::AddUnlockedMap(1);
  userData::AddUnlockedMap(1);
  EXPECT_EQ(userData::data_outgame.at("MAPS"), "0*c.1*0");
  // Map 7 isn't in the list, so clearing it changes nothing; it isn't added either.
  userData::SetClearMap(7);
  EXPECT_EQ(userData::data_outgame.at("MAPS"), "0*c.1*0");
  // An entry without a state part still takes the c.
  userData::data_outgame["MAPS"] = "3";
  userData::SetClearMap(3);
  EXPECT_EQ(userData::data_outgame.at("MAPS"), "3*c");

  // Day 3 is refused while the list ends at day 0. Day 1 follows on and is added, and its repeat
  // is ignored.
  userData::Add_attendanceDay(3);
  EXPECT_EQ(userData::data_outgame.at("ATTENDANCE_DAYS"), "0");
  userData::Add_attendanceDay(1);
  userData::Add_attendanceDay(1);
  EXPECT_EQ(userData::data_outgame.at("ATTENDANCE_DAYS"), "0.1");
  // This list is separated by commas and read leniently: the empty part is skipped, and adding 4
  // rewrites the text without it.
  userData::data_outgame["FUND_IDS_REWARDED_FREE"] = "1,,2";
  EXPECT_EQ(userData_outgame::fundIds_rewarded_free(), (Ints{1, 2}));
  userData_outgame::Add_rewardedId_toFundIds(4, "free");
  EXPECT_EQ(userData::data_outgame.at("FUND_IDS_REWARDED_FREE"), "1,2,4");
  // Ids in the news table but not in the stored text are added as new, and the read itself stores
  // the longer list.
  userData::data_outgame["news"] = "0*read";
  const TextPairs news = userData::news();
  ASSERT_EQ(news.size(), json_news::data().size());
  EXPECT_EQ(news.front(), (std::pair<std::string, std::string>{"0", "read"}));
  EXPECT_EQ(news.back().second, "new");
  EXPECT_EQ(userData::data_outgame.at("news").rfind("0*read.", 0), 0u) << "the added ids are stored back";
  userData_outgame::Add_rewardedId_toFundIds(4, "gold");
  EXPECT_FALSE(userData::data_outgame.contains("FUND_IDS_REWARDED_GOLD"));
}

TEST_F(SaveModel, TheSettersThatSaveWriteTheLocalFile) {
  // small_model also marks the model as loaded; without that, Save refuses and no file appears.
  small_model("local");
  const std::string path = nanoo_data::path_saveFile();
  userData::set_selectedLeaderId(2);
  ASSERT_TRUE(eng::fs::exists(path));
  EXPECT_NE(nanoo_data::Decompress(*eng::fs::read(path)).find("\"SELECTED_LEADER_ID\":\"2\""), std::string::npos);
  userData::set_myLeaderIds({0, 2});
  EXPECT_NE(nanoo_data::Decompress(*eng::fs::read(path)).find("\"MY_LEADER_IDS\":\"0.2\""), std::string::npos);
  // Written into the map directly, so nothing is saved until the setter below runs; wave 5 then
  // replaces 4.
  userData::data_outgame["MAPS"] = "0*4";
  userData::set_maxReachedWave(5);
  EXPECT_NE(nanoo_data::Decompress(*eng::fs::read(path)).find("\"MAPS\":\"0*5\""), std::string::npos);
}

TEST_F(SaveModel, StrictListsHoldingEmptyPartsOrWordsReadAsTheirDefaults) {
  userData::data_outgame = userData_outgame::getDefault();
  userData::data_ingame = {{"0", userData_defaultValues::getLeaderDefaultData()}};
  struct Case {
    const char* key;
    const char* stored;
    std::function<Ints()> read;
    Ints expected;
  };
  auto put_out = [](const char* k, const char* v) { userData::data_outgame[k] = v; };
  auto put_in = [](const char* k, const char* v) { userData::data_ingame["0"][k] = v; };
  // One bad part makes a strict list give up its good parts too: 0..2 reads as the default 0, not
  // as 0 and 2. Spaces and a plus sign pass, so " 0 .+2" gives both ids. The default depends on
  // the list: one id for the leaders, none for the attendance days.
  const Case outgame[] = {
      {"MY_LEADER_IDS", "", userData::myLeaderIds, {0}},
      {"MY_LEADER_IDS", "0..2", userData::myLeaderIds, {0}},
      {"MY_LEADER_IDS", "0.x", userData::myLeaderIds, {0}},
      {"MY_LEADER_IDS", " 0 .+2", userData::myLeaderIds, {0, 2}},
      {"MAPS", "0*c.x*0", userData::unlockedMapIds, {0}},
      {"MAPS", "", userData::unlockedMapIds, {}},
      {"ATTENDANCE_DAYS", "0.1.", userData::Get_attendanceDays, {}},
      {"ATTENDANCE_DAYS", "", userData::Get_attendanceDays, {}},
  };
  for (const auto& c : outgame) {
    put_out(c.key, c.stored);
    EXPECT_EQ(c.read(), c.expected) << c.key << " = \"" << c.stored << "\"";
  }
  // The cases above leave " 0 .+2" in this list; a plain one is put back before the leader
  // sections are read.
  userData::data_outgame["MY_LEADER_IDS"] = "0";
  // An empty unlockedTechIds means no ids, yet a bad part gives the default 0. myTechIds isn't
  // strict: .5..7 drops its empty parts and keeps 5 and 7.
  const Case ingame[] = {
      {"myUnitIds", "", userData::myUnitIds, {499}},
      {"myUnitIds", "499..7", userData::myUnitIds, {499}},
      {"myUnitIds", "499.7", userData::myUnitIds, {499, 7}},
      {"myBaseIds", "1000.abc", userData::myBaseIds, {1000}},
      {"unlockedTechIds", "", userData::unlockedTechIds, {}},
      {"unlockedTechIds", "4.x", userData::unlockedTechIds, {0}},
      {"myTechIds", ".5..7", userData::myTechIds, {5, 7}},
  };
  for (const auto& c : ingame) {
    put_in(c.key, c.stored);
    EXPECT_EQ(c.read(), c.expected) << c.key << " = \"" << c.stored << "\"";
  }
}

TEST_F(SaveModel, TheLeaderSectionFollowsTheFocusedLeader) {
  userData::data_outgame = userData_outgame::getDefault();
  userData::data_outgame["MY_LEADER_IDS"] = "0.1";
  userData::data_ingame = {{"0", userData_defaultValues::getLeaderDefaultData()},
                           {"1", userData_defaultValues::getLeaderDefaultData()}};
  EXPECT_EQ(userData::tech_0(), "");
  EXPECT_EQ(userData::tech_1(), "lock");
  EXPECT_EQ(userData::tech(2), "lock");
  EXPECT_EQ(userData::myUnitIds(), Ints{499});
  EXPECT_EQ(userData::myBaseIds(), Ints{1000});
  EXPECT_EQ(userData::unlockedTechIds(), Ints{0});
  EXPECT_TRUE(userData::myTechIds().empty());
  EXPECT_EQ(userData::unlocked_upgrade_itemIds(), (Ints{0, 3}));
  EXPECT_EQ(userData::levelID_leader(), 0);
  EXPECT_EQ(userData::exp_max_leader(), 10);
  EXPECT_EQ(userData::buff_hp() + userData::buff_resource() + userData::buff_dodge_rate(), 0);

  userData::set_buff_hp(4);
  userData::set_buff_hp_regen(2);
  EXPECT_EQ(userData::data_ingame["0"].at("buff_hp_regeneration"), "2");
  // Moving the focus redirects the same accessor: 4 stays in section 0 and 9 goes to section 1,
  // and neither overwrites the other.
  Lobby::focused_leaderId = 1;
  EXPECT_EQ(userData::buff_hp(), 0);
  userData::set_buff_hp(9);
  Lobby::focused_leaderId = 0;
  EXPECT_EQ(userData::buff_hp(), 4);
  EXPECT_EQ(userData::data_ingame["1"].at("buff_hp"), "9");

  // An empty list that was set on purpose reads back empty and isn't replaced by the default of 0.
  userData::set_unlockedTechIds({});
  EXPECT_EQ(userData::data_ingame["0"].at("unlockedTechIds"), "");
  EXPECT_TRUE(userData::unlockedTechIds().empty());

  // A leader neither owned nor with a section reads the defaults and is never written.
  Lobby::focused_leaderId = 5;
  EXPECT_EQ(userData::myUnitIds(), Ints{499});
  // The fallback here isn't the same as a fresh section, which lists upgrades 0 and 3.
  EXPECT_TRUE(userData::unlocked_upgrade_itemIds().empty());
  EXPECT_EQ(userData::buff_ap(), 0);
  // Neither setter makes a section for leader 5, so both values are dropped.
  userData::set_buff_ap(3);
  userData::set_exp_leader(50);
  EXPECT_FALSE(userData::data_ingame.contains("5"));
  EXPECT_EQ(userData::tech_1(), "lock");
}

TEST_F(SaveModel, CollectionListsLiveInSectionZeroWhateverTheFocus) {
  Lobby::focused_leaderId = 3;
  // The read creates section 0 with an empty list in it, although leader 3 is focused.
  EXPECT_TRUE(userData::GetSoldierIds_rewarded_collection().empty());
  ASSERT_TRUE(userData::data_ingame.contains("0"));
  EXPECT_EQ(userData::data_ingame["0"].at("SOLDIER_IDS_REWARDED_COLLECTION"), "");
  userData::AddCampId_rewarded_collection(1002);
  userData::AddCampId_rewarded_collection(1002);
  userData::AddCampId_rewarded_collection(1004);
  EXPECT_EQ(userData::data_ingame["0"].at("CAMP_IDS_REWARDED_COLLECTION"), "1002.1004");
  EXPECT_EQ(userData::GetCampIds_rewarded_collection(), (Ints{1002, 1004}));
}

// The save text marks its sections with an @, as in data_outgame@, so one inside a key or value
// would blur where a section begins.
TEST_F(SaveModel, SettersRefuseKeysAndValuesHoldingHashOrAt) {
  userData::Load_sys();
  userData::data_outgame = userData_outgame::getDefault();
  userData::data_ingame = {{"0", userData_defaultValues::getLeaderDefaultData()}};
  struct Case {
    const char* what;
    std::function<void()> write;
    std::function<std::string()> read;
  };
  // Each row pairs a write that must be refused with a read of the same place. The last row has a
  // bad key, so it counts entries of that name instead, 0 before and after.
  const Case cases[] = {
      {"language", [] { userData::set_language("k#r"); }, [] { return userData::language(); }},
      {"attendance", [] { userData::set_attendance("2025@"); }, [] { return userData::attendance(); }},
      {"account type", [] { userData::set_account_type("guest#1"); }, [] { return userData::account_type(); }},
      {"research slot", [] { userData::set_tech_0("12.2025#"); }, [] { return userData::tech_0(); }},
      {"quest state", [] { userData::set_quest({{"0", "done@1"}}); },
       [] { return userData::data_outgame.at("quest"); }},
      {"stat key", [] { userData::set_buff("buff_#hp", 1); },
       [] { return std::to_string(userData::data_ingame["0"].count("buff_#hp")); }},
  };
  for (const auto& c : cases) {
    const std::string before = c.read();
    // Clearing the log ties the message found below to this row's write.
    eng::Log::clear_history();
    c.write();
    EXPECT_EQ(c.read(), before) << c.what;
    EXPECT_TRUE(eng::Log::seen("cannot be stored")) << c.what;
  }
  // A value written around the accessors is left out of the save text, which still reads back.
  userData::set_loaded(true);
  userData::data_outgame["BROKEN"] = "a#b@c";
  const std::string text = nanoo_data::getMakeSaveData();
  EXPECT_EQ(text.find("BROKEN"), std::string::npos);
  EXPECT_TRUE(nanoo_data::MakeLoadData(text));
  EXPECT_TRUE(alerts.empty());
}

TEST_F(SaveModel, TheBackendCallCounterCountsOnlyOnceItExists) {
  userData::data_outgame = userData_outgame::getDefault();
  EXPECT_EQ(userData::get_callNanoo(), 0);
  // The default section has no counter, so this increase leaves no trace. Once the key is put in,
  // 41 becomes 42.
  userData::Increase_callNanoo();
  EXPECT_FALSE(userData::data_outgame.contains("COUNT_CALL_NANOO"));
  userData::data_outgame["COUNT_CALL_NANOO"] = "41";
  userData::Increase_callNanoo();
  EXPECT_EQ(userData::data_outgame.at("COUNT_CALL_NANOO"), "42");
  EXPECT_EQ(userData::get_callNanoo(), 42);
}

TEST_F(SaveModel, SetLeaderSpecCopiesTheTableBonusesOfItsLeader) {
  // Set before the tables are replaced, so that the next test's set-up reloads the real ones even
  // if a check here fails.
  save_test::tables_dirty() = true;
  json::Reset();
  ASSERT_TRUE(json::ParseFile(
      "strs", R"({"leader":[{"id":"0","use":"1","price":"gem.0","ap":"5","hp":"","dp":"0","sight":"2"}]})"));
  // The copy works on an existing section, so one with defaults is made first: ap becomes 5 and
  // sight 2, while the empty hp leaves the default 0.
  userData::data_ingame = {{"0", userData_defaultValues::getLeaderDefaultData()}};
  userData::Set_leaderSpec("0");
  const Section& s = userData::data_ingame["0"];
  EXPECT_EQ(s.at("buff_ap"), "5");
  EXPECT_EQ(s.at("buff_sight"), "2");
  EXPECT_EQ(s.at("buff_hp"), "0") << "an empty bonus keeps the default";
  EXPECT_EQ(s.at("buff_dp"), "0");
  userData::Set_leaderSpec("4");
  EXPECT_FALSE(userData::data_ingame.contains("4")) << "no section is made for a leader without one";
}

TEST_F(SaveModel, AFailedSaveIsLoggedWithItsReasonAndTheNextSaveTriesAgain) {
  EXPECT_FALSE(userData::Save()) << "nothing is saved before the model is loaded";
  EXPECT_FALSE(eng::fs::exists(nanoo_data::path_saveFile()));

  small_model("local");
  const std::string path = nanoo_data::path_saveFile();
  // With another directory inside it, the path can't simply be replaced by a file.
  ASSERT_TRUE(eng::fs::mkdirs(path + "/in-the-way"));  // a directory where the file belongs
  EXPECT_FALSE(userData::Save());
  EXPECT_TRUE(eng::Log::seen("userData.Save failed: FILE IO EXCEPTION : could not write"));
  EXPECT_EQ(source_of_model(), "local") << "the model stays in memory";

  ASSERT_TRUE(eng::fs::remove(path + "/in-the-way") && eng::fs::remove(path));
  // The changed SOURCE shows that the file gets the current state and not what the failed save
  // tried to write.
  userData::data_outgame["SOURCE"] = "later";
  EXPECT_TRUE(userData::Save());
  EXPECT_EQ(source_of(eng::fs::read(path)), "later");

  // The flag is raised by hand to act as a save in progress, and lowered again because it is
  // shared state.
  nanoo_data::isSaving = true;
  EXPECT_FALSE(nanoo_data::Save()) << "a save that arrives while one runs is skipped";
  nanoo_data::isSaving = false;
}

TEST_F(SaveModel, AMissingStampReadsAsTheMinimumDateTime) {
  auto t = userData::GetDateTimeStamp("NEVER");
  // The task is done without a single frame being run, so a missing stamp is answered without
  // waiting.
  ASSERT_TRUE(t.done());
  EXPECT_EQ(t.result(), StampTime::min());
  EXPECT_FALSE(t.result().utc);
}

}  // namespace
