// Saves that must be refused or repaired at load: a text nested too deep, an incomplete save (both
// set aside for the cloud copy, never uploaded over it), and values no play can reach, clamped or
// replaced with a log line.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>

#include "data/json_upgrade_item.h"
#include "data/userData_defaultValues.h"
#include "data/userData_guard.h"
#include "tests/data/save/save_harness.h"

using namespace game;
using save_test::SaveTest;

namespace {

// Each test builds the text of a local save, puts it beside a good cloud copy, runs a start and
// looks at which of the two became the model. The SOURCE marker, "local" or "cloud", tells them
// apart, and the log history tells whether the load rejected, clamped, refused or derived
// something. The local text is made by editing the live model and storing it, so the model has to
// be cleared again before the load runs. A save that lacks a required part loses to the cloud
// copy, while one with bad values is repaired and still wins.
class HostileSave : public SaveTest {
 protected:
  // Returns the load as a task that has yet to be driven to its end. The caller keeps the task and
  // runs it by frames.
  eng::Task<void> start() {
    userData::Load_sys();
    return userData::Load();
  }
  // Runs one start over a local file holding `local` and a player's slot holding the cloud copy.
  void start_over(const std::string& local) {
    put_slot(nanoo_data::KEY_SAVE, stored_model("cloud"));
    // A failed assertion here leaves only this helper, and the calling test carries on with its
    // own checks.
    ASSERT_TRUE(eng::fs::write(nanoo_data::path_saveFile(), local));
    auto load = start();
    ASSERT_TRUE(run(load, 600, 0.1));
  }
  // The local model's stored form after `edit` changed it.
  template <class F>
  static std::string local_with(F edit) {
    // The edit works on the static model itself, so the order is fixed: fill, edit, take the text,
    // then clear. Without the clear, the edited values would still be in memory when the load
    // under test begins.
    small_model("local");
    edit();
    std::string s = nanoo_data::MakeStoredData();
    clear_model();
    return s;
  }
  // Looks the section up at each call, so no reference is held across a clear or a load.
  static Section& leader0() { return userData::data_ingame["0"]; }
  static bool logged(const std::string& text) { return eng::Log::seen(text); }
};

// Builds a save in its plain sectioned form, with balanced brackets in place of the leaders'
// section: depth 2 gives "data_ingame@[[]]".
std::string nested_text(int depth) {
  const std::string head = "data_sys@{}#data_outgame@{\"MAPS\":\"0*0\"}#data_ingame@";
  return head + std::string(depth, '[') + std::string(depth, ']') + "#data_timestamp@{}";
}

// Apart from the two nested texts, each case takes a good save and breaks one thing in it, so a
// failure names the single requirement that was not enforced.
TEST_F(HostileSave, ADamagedOrIncompleteLocalSaveIsSetAsideAndTheCloudCopyTaken) {
  struct Case {
    const char* what;
    std::string local;
  } cases[] = {
      {"nested 150,000 deep", nested_text(150000)},
      {"nested 65 deep", nested_text(65)},
      {"no section for leader 0", local_with([] { userData::data_ingame.clear(); })},
      {"leader 0 without levelId", local_with([] { leader0().erase("levelId"); })},
      {"leader 0 without exp", local_with([] { leader0().erase("exp"); })},
      {"leader 0 without exp_max", local_with([] { leader0().erase("exp_max"); })},
      {"leader 0 without tech_0", local_with([] { leader0().erase("tech_0"); })},
      {"leader 0 without buff_ap", local_with([] { leader0().erase("buff_ap"); })},
      {"an owned leader without a section", local_with([] { userData::data_outgame["MY_LEADER_IDS"] = "0.1"; })},
      {"the account without MAPS", local_with([] { userData::data_outgame.erase("MAPS"); })},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case has a folder of its own, which is why the copy set aside is expected under number
    // 1 each time.
    begin_world(dir.file("case-" + std::to_string(n++)));
    start_over(c.local);
    EXPECT_EQ(source_of_model(), "cloud");
    // The comparison covers the whole text, and a missing file fails it too, because an empty
    // optional equals no string.
    EXPECT_EQ(eng::fs::read(nanoo_data::path_damaged("local", 1)), c.local) << "set aside as it was";
    EXPECT_EQ(source_of(slot(nanoo_data::KEY_SAVE)), "cloud") << "never uploaded over the cloud copy";
    EXPECT_TRUE(logged("SAVE DATA REJECTED"));
    // The next start finds no damaged file in the way.
    restart();
    // This start runs in the same folder, so it sees what the first one left behind.
    auto again = start();
    ASSERT_TRUE(run(again, 600, 0.1));
    EXPECT_EQ(source_of_model(), "cloud");
  }
}

TEST_F(HostileSave, ValuesNoPlayCanReachAreClampedAtLoadWithALogLine) {
  // Finds the top of a leader's extra_resource stat as max_level less one. The last matching row
  // decides, and no match gives 0.
  const int topExtra = [] {
    int top = 0;
    for (const auto& [id, row] : json_upgrade_item::data())
      if (row.text("key") == "extra_resource" && !row.text("leader").empty()) top = tool::ToInt(row.text("max_level")) - 1;
    return top;
  }();
  // The upgrade table must give the stat more than one level: a max_level of 2 yields 1 and
  // passes, while 1 yields 0 and stops the test.
  ASSERT_GT(topExtra, 0);
  // Each case spoils one value, and ok judges what the load put in its place. Some results are
  // exact, such as 80 for each bad exp_max, which is the ceiling the last test lists for level 3.
  // Others are only a range, such as exp, which must end from 80 to 99999. In a list of owned
  // leaders only the impossible id goes: "0.9999" becomes "0".
  struct Case {
    const char* what;
    std::function<void()> edit;
    const char* section;  // "account" or "leader"
    const char* key;
    std::function<bool(const std::string&)> ok;
  } cases[] = {
      {"a stat far past its top", [] { leader0()["buff_extra_resource"] = "999999"; }, "leader", "buff_extra_resource",
       [](const std::string& v) { return tool::ToInt(v) >= 1 && tool::ToInt(v) < 1000; }},
      {"a negative stat", [] { leader0()["buff_ap"] = "-5"; }, "leader", "buff_ap",
       [](const std::string& v) { return v == "0"; }},
      {"exp_max 0", [] { leader0()["exp_max"] = "0"; }, "leader", "exp_max", [](const std::string& v) { return v == "80"; }},
      {"exp_max -10", [] { leader0()["exp_max"] = "-10"; }, "leader", "exp_max", [](const std::string& v) { return v == "80"; }},
      {"exp_max NaN", [] { leader0()["exp_max"] = "NaN"; }, "leader", "exp_max", [](const std::string& v) { return v == "80"; }},
      {"exp 2147483647", [] { leader0()["exp"] = "2147483647"; }, "leader", "exp",
       [](const std::string& v) { return tool::ToInt(v) >= 80 && tool::ToInt(v) < 100000; }},
      {"a negative exp", [] { leader0()["exp"] = "-3"; }, "leader", "exp", [](const std::string& v) { return v == "0"; }},
      {"levelId 2147483647", [] { leader0()["levelId"] = "2147483647"; }, "leader", "levelId",
       [](const std::string& v) { return v == std::to_string(userData_guard::kMaxLevel); }},
      {"a research dated year 9999", [] { leader0()["tech_0"] = "4.99991231235959"; }, "leader", "tech_0",
       [](const std::string& v) { return v == "4.20250308120000"; }},
      {"a research dated year 0", [] { leader0()["tech_0"] = "4.00000101000000"; }, "leader", "tech_0",
       [](const std::string& v) { return v == "4.20250308120000"; }},
      {"map -1", [] { userData::data_outgame["SELECTED_MAP_ID"] = "-1"; }, "account", "SELECTED_MAP_ID",
       [](const std::string& v) { return v == "0"; }},
      {"map 9999", [] { userData::data_outgame["SELECTED_MAP_ID"] = "9999"; }, "account", "SELECTED_MAP_ID",
       [](const std::string& v) { return v == "0"; }},
      {"leader -1 selected", [] { userData::data_outgame["SELECTED_LEADER_ID"] = "-1"; }, "account",
       "SELECTED_LEADER_ID", [](const std::string& v) { return v == "0"; }},
      {"leader 9999 selected", [] { userData::data_outgame["SELECTED_LEADER_ID"] = "9999"; }, "account",
       "SELECTED_LEADER_ID", [](const std::string& v) { return v == "0"; }},
      {"leaders -1 owned", [] { userData::data_outgame["MY_LEADER_IDS"] = "-1"; }, "account", "MY_LEADER_IDS",
       [](const std::string& v) { return v == "0"; }},
      {"leaders 9999 owned", [] { userData::data_outgame["MY_LEADER_IDS"] = "0.9999"; }, "account", "MY_LEADER_IDS",
       [](const std::string& v) { return v == "0"; }},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    begin_world(dir.file("clamp-" + std::to_string(n++)));
    // The argument is evaluated first, so the model is edited, stored and cleared before the slot
    // and the file are written.
    start_over(local_with(c.edit));
    EXPECT_EQ(source_of_model(), "local") << "adopted, repaired";
    const Section& s = std::string(c.section) == "account" ? userData::data_outgame : userData::data_ingame["0"];
    // Stops here if the load dropped the key, since the lookup with at() below needs it to exist.
    ASSERT_TRUE(s.contains(c.key));
    EXPECT_TRUE(c.ok(s.at(c.key))) << s.at(c.key);
    // The line must name both the section and the key, for example "SAVE VALUE CLAMPED : leader 0
    // exp_max", so a clamp of some other value does not satisfy the case.
    EXPECT_TRUE(logged(std::string("SAVE VALUE CLAMPED : ") + (std::string(c.section) == "account" ? "account" : "leader 0") +
                       " " + c.key));
  }
}

// The record unlockedTechSlots lists opened slots joined by dots, as in "1.2". Where it exists it
// decides: a slot it does not name ends as "lock" whatever it held. Where it is absent it is
// derived from the slots, each one not holding "lock" counting as opened, so "reward.4" in slot 1
// and an empty, free slot 2 give "1.2".
TEST_F(HostileSave, AResearchSlotNeverOpenedIsLockedAtLoadAndAnOpenedOneKeepsWhatItHolds) {
  // A save written before openings were recorded has no record; every save written since has one.
  constexpr bool kOld = true, kNew = false;
  struct Case {
    const char* what;
    bool old;
    std::map<std::string, std::string> leader;  // written over leader 0's section
    const char* tech_1;                          // what the load leaves
    const char* tech_2;
    // A record that names no slot, such as "x", opens nothing but is itself kept as it was.
    const char* record;  // the record of openings the load leaves
    bool refused;
  } cases[] = {
      {"a running research in the locked slot 1", kNew, {{"tech_1", "4.20250308110000"}}, "lock", "lock", "", true},
      {"a finished research in the locked slot 2", kNew, {{"tech_1", "lock"}, {"tech_2", "reward.4"}}, "lock", "lock",
       "", true},
      {"a locked slot written free", kNew, {{"tech_1", ""}}, "lock", "lock", "", true},
      {"slot 2 opened, a research in slot 1", kNew,
       {{"unlockedTechSlots", "2"}, {"tech_1", "4.20250308110000"}, {"tech_2", ""}}, "lock", "", "2", true},
      {"an opening record that names no slot", kNew, {{"unlockedTechSlots", "x"}, {"tech_1", "reward.4"}}, "lock",
       "lock", "x", true},
      {"slot 1 opened and running", kNew, {{"unlockedTechSlots", "1"}, {"tech_1", "4.20250308110000"}},
       "4.20250308110000", "lock", "1", false},
      {"both opened, one finished and one free", kNew,
       {{"unlockedTechSlots", "1.2"}, {"tech_1", "reward.4"}, {"tech_2", ""}}, "reward.4", "", "1.2", false},
      {"both locked", kNew, {{"tech_1", "lock"}, {"tech_2", "lock"}}, "lock", "lock", "", false},
      {"an old save, slot 1 bought and running", kOld, {{"tech_1", "4.20250308110000"}}, "4.20250308110000", "lock",
       "1", false},
      {"an old save, both bought, one finished and one free", kOld, {{"tech_1", "reward.4"}, {"tech_2", ""}},
       "reward.4", "", "1.2", false},
      {"an old save, slot 2 bought and free", kOld, {{"tech_1", "lock"}, {"tech_2", ""}}, "lock", "", "2", false},
      {"an old save, no slot bought", kOld, {{"tech_1", "lock"}, {"tech_2", "lock"}}, "lock", "lock", "", false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    begin_world(dir.file("slots-" + std::to_string(n++)));
    const std::string local = local_with([&] {
      // Several cases leave tech_2 out and expect it locked, so it is locked first and the case's
      // own values are written over it.
      leader0()["tech_2"] = "lock";
      for (const auto& [k, v] : c.leader) leader0()[k] = v;
      if (c.old) leader0().erase("unlockedTechSlots");
    });
    // Confirms that the text really is of the kind the case claims. Otherwise an old case could
    // carry a record and never reach the derivation. The stored form has to be decompressed before
    // it can be searched.
    ASSERT_EQ(nanoo_data::Decompress(local).find("unlockedTechSlots") == std::string::npos, c.old);
    start_over(local);
    EXPECT_EQ(source_of_model(), "local");
    EXPECT_EQ(userData::data_ingame["0"].at("tech_1"), c.tech_1);
    EXPECT_EQ(userData::data_ingame["0"].at("tech_2"), c.tech_2);
    EXPECT_EQ(userData::data_ingame["0"].at("unlockedTechSlots"), c.record);
    // The text stops at "tech_", so a refusal of either slot counts.
    EXPECT_EQ(logged("SAVE VALUE REFUSED : leader 0 tech_"), c.refused);
    // An old save with no slot bought still logs its derived record, as a pair of empty quotes.
    EXPECT_EQ(logged(std::string("SAVE RECORD DERIVED : leader 0 unlockedTechSlots \"") + c.record + "\""), c.old);
    // What the load left is what the next save writes and the next start reads.
    ASSERT_TRUE(userData::Save());
    const std::string saved = nanoo_data::Decompress(eng::fs::read(nanoo_data::path_saveFile()).value_or(""));
    EXPECT_NE(saved.find(std::string("\"unlockedTechSlots\":\"") + c.record + "\""), std::string::npos);
    restart();
    // Drops what the first start logged, so the last two checks judge the second start alone.
    eng::Log::clear_history();
    auto again = start();
    ASSERT_TRUE(run(again, 600, 0.1));
    // Loading must settle after one pass: with the record now in the file, the second start has to
    // reach the same slots without deriving or refusing anything.
    EXPECT_EQ(userData::data_ingame["0"].at("tech_1"), c.tech_1);
    EXPECT_EQ(userData::data_ingame["0"].at("tech_2"), c.tech_2);
    EXPECT_EQ(userData::data_ingame["0"].at("unlockedTechSlots"), c.record);
    EXPECT_FALSE(logged("SAVE RECORD DERIVED")) << "the record was written with the save";
    EXPECT_FALSE(logged("SAVE VALUE REFUSED")) << "nothing left to refuse";
  }
}

// The counterpart of the cases above: valid values must pass untouched and unlogged. Leader 1 is
// given a section because an owned leader without one gets the whole save rejected.
TEST_F(HostileSave, ASaveThisGameWroteIsAdoptedUnchanged) {
  start_over(local_with([] {
    leader0()["buff_ap"] = "3";
    leader0()["tech_0"] = "4.20250308110000";
    userData::data_outgame["MY_LEADER_IDS"] = "0.1";
    userData::data_ingame["1"] = userData_defaultValues::getLeaderDefaultData();
  }));
  EXPECT_EQ(source_of_model(), "local");
  EXPECT_FALSE(logged("SAVE VALUE CLAMPED"));
  EXPECT_FALSE(logged("SAVE RECORD DERIVED")) << "a save written now carries its record of openings";
  EXPECT_EQ(userData::data_ingame["0"].at("buff_ap"), "3");
  EXPECT_EQ(userData::data_outgame.at("MY_LEADER_IDS"), "0.1");
}

// The ceiling is 10 times 2 to the power of the level: level 3 gives 80 and level 27 gives
// 1342177280. Level 28 would give 2684354560, more than an int holds, so from there on the result
// stays at INT_MAX. Level 10000 checks that a huge level neither overflows nor wraps round.
TEST(UserDataGuard, TheExperienceCeilingDoublesFromTenAndHoldsAtTheTop) {
  const std::pair<int, int> table[] = {{0, 10}, {1, 20}, {3, 80}, {27, 1342177280}, {28, INT_MAX}, {10000, INT_MAX}};
  for (auto [level, max] : table) EXPECT_EQ(userData_guard::ExpMaxOf(level), max) << level;
}

}  // namespace
