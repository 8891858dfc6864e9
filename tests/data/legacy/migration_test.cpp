// The save of an older version kept in the preference store: read once, repaired, migrated to the
// save model and the wallet, never read or repaired again; a damaged record loses only itself.
#include <gtest/gtest.h>

#include "data/Fix.h"
#include "data/nanoo_resource.h"
#include "data/prefs.h"
#include "data/userData_defaultValues.h"
#include "data/userData_patch.h"
#include "kit/Tutorial.h"
#include "platform/app/app.h"
#include "tests/data/save/save_harness.h"

using namespace game;
using save_test::SaveTest;
using save_test::utc;

namespace {

// Follows a legacy save from the version check that gates the old repairs, through the repairs
// themselves, to a complete load. The repair tests put values straight into the in-memory sections
// and call the repair functions. The migration tests write the preference store as an older
// version left it, run the start-up load, and compare the save model, the wallet and what remains
// in the store. Several then restart and load again, because the second start must find the
// migrated save and not repeat the work.
TEST(VersionOrder, the_repairs_threshold_reads_versions_as_their_release_numbers) {
  struct Case {
    const char* version;
    bool below;
  };
  // The part after the first dot orders like decimal digits: 0.85 is above 0.8074 although 85 is
  // less than 8074, and 0.8 is below it. Text that is not a version, such as abc or 0..1, counts
  // as below, so the old repairs run for it.
  const Case cases[] = {{"0.80", true},  {"0.8", true},   {"0.8073", true}, {"0.8074", false}, {"0.8075", false},
                        {"0.85", false}, {"0.9", false},  {"1.2.3", false}, {"0.85.1", false}, {"abc", true},
                        {"", true},      {"0..1", true}};
  for (const auto& c : cases) EXPECT_EQ(userData_patch::VersionBelow(c.version, "0.8074"), c.below) << c.version;
  // The third part compares as a whole number; as plain text, 1.2.10 would sort before 1.2.9.
  EXPECT_FALSE(userData_patch::VersionBelow("1.2.10", "1.2.9"));
}

// Starts from default data with the single leader 0 and a version below the threshold, so the old
// repairs apply unless a test raises it. The version is shared by the whole process, so teardown
// puts 0.85 back.
class Repairs : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    eng::App::set_version("0.80");
    userData::data_outgame = userData_outgame::getDefault();
    userData::data_ingame = {{"0", userData_defaultValues::getLeaderDefaultData()}};
  }
  void TearDown() override {
    eng::App::set_version("0.85");
    SaveTest::TearDown();
  }
  static std::string leader(const char* key, const char* id = "0") { return userData::data_ingame[id][key]; }
};

// 501 and 500 cost the same and keep their given order, between the cheaper 499 and the dearer
// 502. A sort by id would put 500 first, and an unstable sort could do so too.
TEST_F(Repairs, owned_units_are_sorted_by_price_keeping_the_order_of_equal_prices) {
  userData::data_ingame["0"]["myUnitIds"] = "502.501.500.499";
  userData_patch::Patch_ingame();
  EXPECT_EQ(leader("myUnitIds"), "499.501.500.502");
}

TEST_F(Repairs, version_0_80_runs_the_old_repairs_and_0_85_skips_them_and_drops_retired_flags) {
  for (const char* version : {"0.80", "0.85"}) {
    SCOPED_TRACE(version);
    // Repairs leave markers in the store, so those of the first version would otherwise suppress
    // or distort the run for the second.
    eng::prefs().remove_all();
    eng::prefs().set_int("fixData6", 1);
    eng::App::set_version(version);
    userData::data_ingame["0"]["myTechIds"] = "20.30.58.531";
    userData::data_ingame["0"]["unlockedTechIds"] = "22";
    userData_patch::Patch_ingame();
    // Below the threshold, 20 and 531 leave the owned list, 157 replaces 22, and the older markers
    // are kept or written. At 0.85 both lists stay as they were and fixData6 is dropped. Fix240408
    // is set either way.
    const bool old = std::string(version) == "0.80";
    EXPECT_EQ(leader("myTechIds"), old ? "30.58" : "20.30.58.531");
    EXPECT_EQ(leader("unlockedTechIds"), old ? "157" : "22");
    EXPECT_EQ(eng::prefs().has("fixData6"), old);
    EXPECT_EQ(eng::prefs().has("FixData240221"), old);
    EXPECT_TRUE(eng::prefs().has("Fix240408"));
  }
}

TEST_F(Repairs, a_repair_never_offers_an_owned_research_again) {
  userData::data_outgame["myLeaderIds"] = "0";
  userData::data_ingame["0"]["myTechIds"] = "68.109.66.118.119";
  // Elsewhere 68 and 109 owned are enough to offer 66. Here 66 is already owned, as are 118 and
  // 119, so 120 is the one left to offer.
  userData::data_ingame["0"]["unlockedTechIds"] = "66";
  userData_patch::Patch_ingame();
  EXPECT_EQ(leader("unlockedTechIds"), "120") << "66 is owned, so it is neither kept nor offered again";
}

// Two days before 1 March 2025 is 27 February; a second shift would give 25 February.
TEST_F(Repairs, each_run_once_repair_runs_once) {
  userData::data_ingame["0"]["tech_0"] = "12.20250301120000";
  Fix::Set_20250308();
  Fix::Set_20250308();
  EXPECT_EQ(leader("tech_0"), "12.20250227120000");
}

// Only a slot holding an id and a start time moves. A reward slot also contains a dot but has no
// time, so it must not be parsed as one. Leader 1 shows that all leaders are covered and that the
// shift crosses a year: 2 January 2025 becomes 31 December 2024.
TEST_F(Repairs, running_slots_start_two_days_earlier_and_other_slots_stay) {
  userData::data_ingame["1"] = userData_defaultValues::getLeaderDefaultData();
  userData::data_ingame["0"]["tech_0"] = "12.20250301120000";
  userData::data_ingame["0"]["tech_1"] = "reward.12";
  userData::data_ingame["0"]["tech_2"] = "lock";
  userData::data_ingame["1"]["tech_0"] = "";
  userData::data_ingame["1"]["tech_1"] = "7.20250102000000";
  Fix::Set_20250308();
  EXPECT_EQ(leader("tech_0"), "12.20250227120000");
  EXPECT_EQ(leader("tech_1"), "reward.12");
  EXPECT_EQ(leader("tech_2"), "lock");
  EXPECT_EQ(leader("tech_0", "1"), "");
  EXPECT_EQ(leader("tech_1", "1"), "7.20241231000000");
}

class Migration : public SaveTest {
 protected:
  // At 0.85 the old repairs are skipped, so changes seen after a load come from the migration and
  // the repairs that still apply.
  void SetUp() override {
    SaveTest::SetUp();
    eng::App::set_version("0.85");
  }
  // The older version's store: the sections in their legacy encodings, written literally.
  void write_legacy_store(bool with_leaders, bool tutorial_marker) {
    eng::PrefStore& store = eng::prefs();
    // DIAMOND sits in the system section while the other currencies are in the outgame one, so the
    // migration has to collect balances from both.
    prefs::Set_dicString_string(userData::KEY_DATA_SYS, {{"LANGUAGE", "kr"}, {"DIAMOND", "40"}, {"IS_BGM", "f"}});
    prefs::Set_dicString_string(userData::KEY_DATA_OUTGAME,
                                {{"GEM", "1234"}, {"IDEA", "7"}, {"IDEA_PIECE", "55"}, {"MAPS", "0.1.2"},
                                 {"myLeaderIds", "0"}});
    // Records are separated by @, and each holds an id, its keys and its values, separated by +.
    // Keys and values pair up by position between # signs: levelId is 4, myTechIds is 68.109, and
    // the doubled # leaves unlockedTechIds empty.
    if (with_leaders)
      // Leader 0, then a damaged record, then a second copy of leader 0 that must not win.
      store.set_string(userData::KEY_DATA_INGAME,
                       prefs::Reverse("0+levelId#myTechIds#unlockedTechIds#tech_0#myUnitIds#tech_1+4#68.109#"
                                      "#9.20250301120000#501.499#reward.12@broken record@0+levelId+9"));
    prefs::Set_dicString_dateTime(userData::KEY_DATA_TIMESTAMP, {{"BANK_DEPOSIT", utc(2025, 3, 1, 9, 30)}});
    if (tutorial_marker) store.set_int(Tutorial::KEY_IS_TUTORIAL, 1);
    store.flush();
  }
  // Gives -1 when the wallet cannot be read and 0 when it has no entry for the currency, so an
  // expected 0 also proves that the query worked.
  int balance(const char* key) {
    auto r = eng::run_backend_call([&](eng::BackendCallback cb) { real->wallet_get_all(cb); });
    if (!r || !r->ok()) return -1;
    const std::string code = nanoo_resource::code(key);
    for (const auto& item : r->values.value("items", nlohmann::json::array()))
      if (item.value("currency", "") == code) return item.value("amount", 0);
    return 0;
  }
  eng::Task<void> start() {
    // What the start-up hub does before the load, on a store the older version left.
    Tutorial::hadLegacyMarker = eng::prefs().has(Tutorial::KEY_IS_TUTORIAL);
    // Must follow the line above: this writes the marker for every store, so reading it afterwards
    // would make each one look as if it had come with a marker.
    eng::prefs().set_int(Tutorial::KEY_IS_TUTORIAL, 1);
    // The pending-currency queue has its own tests; here only the migration talks to the wallet.
    userData::calls().que_resource_Load = []() -> eng::Task<void> { co_return; };
    userData::calls().que_resource_Upload = []() -> eng::Task<void> { co_return; };
    // The system section is loaded first, and the remaining load is returned as a task that the
    // caller has to run.
    userData::Load_sys();
    return userData::Load();
  }
};

TEST_F(Migration, a_legacy_store_becomes_the_expected_model_and_the_wallet_once) {
  write_legacy_store(true, true);
  auto load = start();
  ASSERT_TRUE(run(load));

  EXPECT_EQ(userData::data_sys.at("LANGUAGE"), "kr");
  EXPECT_EQ(userData::data_sys.at("IS_BGM"), "f");
  EXPECT_EQ(userData::data_sys.at("isSelectionMulti"), "t") << "the system repairs ran on the legacy section";
  EXPECT_EQ(userData::data_outgame.at("GEM"), "1234");
  EXPECT_EQ(userData::data_outgame.at("MAPS"), "0.1.2");
  EXPECT_EQ(userData::data_outgame.at("IS_TUTORIAL"), "1");
  // The damaged record is dropped by itself, and the second copy of leader 0 neither adds an entry
  // nor replaces the first; its levelId would have been 9.
  ASSERT_EQ(userData::data_ingame.size(), 1u);
  const Section& l = userData::data_ingame.at("0");
  EXPECT_EQ(l.at("levelId"), "4");
  EXPECT_EQ(l.at("myUnitIds"), "501.499") << "0.85 skips the old repairs, the unit sort among them";
  EXPECT_EQ(l.at("unlockedTechIds"), "66") << "68 and 109 owned unlock 66";
  EXPECT_EQ(l.at("tech_0"), "9.20250227120000") << "running research moved two days earlier";
  // The older version recorded no slot openings: an open slot counts as opened, a missing one as locked.
  EXPECT_EQ(l.at("tech_1"), "reward.12");
  EXPECT_EQ(l.at("tech_2"), "lock");
  EXPECT_EQ(l.at("unlockedTechSlots"), "1");
  EXPECT_EQ(userData::data_timestamp.at("BANK_DEPOSIT"), StampTime::from(utc(2025, 3, 1, 9, 30)));

  EXPECT_EQ(balance("GEM"), 1234);
  EXPECT_EQ(balance("IDEA"), 7);
  EXPECT_EQ(balance("IDEA_PIECE"), 55);
  EXPECT_EQ(balance("DIAMOND"), 40);
  // The save may be in the file or in a slot; either one proves that the migrated model was
  // stored.
  EXPECT_TRUE(eng::fs::exists(nanoo_data::path_saveFile()) || slot(nanoo_data::KEY_SAVE).has_value());
  for (const char* key : {userData::KEY_DATA_SYS, userData::KEY_DATA_OUTGAME, userData::KEY_DATA_INGAME,
                          userData::KEY_DATA_TIMESTAMP})
    EXPECT_FALSE(eng::prefs().has(key)) << key;
  EXPECT_TRUE(eng::prefs().has(Tutorial::KEY_IS_TUTORIAL)) << "the store's own marker stays";

  // The next start reads the migrated save, not the legacy one, and repairs nothing again.
  const std::string slots_before = userData::data_ingame.at("0").at("tech_0");
  restart();
  auto again = start();
  ASSERT_TRUE(run(again));
  EXPECT_EQ(userData::data_ingame.at("0").at("tech_0"), slots_before);
  EXPECT_EQ(userData::data_ingame.at("0").at("tech_1"), "reward.12") << "the opened slot stays open";
  EXPECT_EQ(userData::data_outgame.at("GEM"), "1234");
  EXPECT_EQ(balance("GEM"), 1234);
}

// The start-up code writes the marker itself before the load, so this shows that the state
// remembered beforehand decides, not the store's present content.
TEST_F(Migration, the_tutorial_state_comes_from_the_older_versions_marker_only) {
  write_legacy_store(true, false);
  auto load = start();
  ASSERT_TRUE(run(load));
  EXPECT_FALSE(userData::data_outgame.contains("IS_TUTORIAL"));
}

TEST_F(Migration, without_leader_data_the_usual_sources_decide_and_the_legacy_copy_goes) {
  write_legacy_store(false, true);
  auto load = start();
  ASSERT_TRUE(run(load));
  // The section may hold a GEM value from another source; it just must not be the legacy 1234.
  EXPECT_FALSE(userData::data_outgame.contains("GEM") && userData::data_outgame.at("GEM") == "1234");
  EXPECT_TRUE(userData::data_ingame.contains("0"));
  EXPECT_FALSE(eng::prefs().has(userData::KEY_DATA_OUTGAME));
  EXPECT_TRUE(userData::isLoaded());
}

TEST_F(Migration, balances_that_cannot_reach_the_wallet_wait_and_go_at_the_next_start) {
  write_legacy_store(true, true);
  // Scripted before the load so that the migration's own wallet write fails while the save is
  // still migrated.
  fake->script(eng::BackendCall::WalletSet, eng::FakeReply::failure("NETWORK"));
  auto load = start();
  ASSERT_TRUE(run(load));
  EXPECT_EQ(balance("GEM"), 0);
  // The legacy section is gone although the wallet was not reached, so the second start has to
  // take the 1234 from somewhere other than that section.
  EXPECT_FALSE(eng::prefs().has(userData::KEY_DATA_OUTGAME));
  restart();
  auto again = start();
  ASSERT_TRUE(run(again));
  EXPECT_EQ(balance("GEM"), 1234);
  EXPECT_EQ(userData::data_ingame.at("0").at("levelId"), "4");
}

}  // namespace
