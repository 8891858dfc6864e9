// The start-up load: which copy is adopted from the forced slot, the local file, the player's slot
// or a new save, and what each leaves in the file and the slots, over every mix of their states.
#include <gtest/gtest.h>

#include "data/prefs.h"
#include "platform/app/app.h"
#include "tests/data/save/save_harness.h"

using namespace game;
using save_test::SaveTest;

namespace {

// Runs the start-up load against an embedded service and checks which save ends up in the model.
// Stored saves go straight into the service or the data folder, failures are scripted on the
// double in front of it, and frames are stepped until the load's task finishes or is seen to keep
// waiting. A SOURCE entry in the account section tells the copies apart. restart() drops the
// process's state but keeps files and service, so a test can check what one start leaves for the
// next.
enum class Forced { Text, Empty, Failed, Unparsable };
enum class Local { Absent, Valid, Damaged };
enum class Cloud { Text, Empty, Failed, NoValue };

// The enum's value indexes the list, so the strings have to stay in the order of the enumerators:
// Forced::Failed is 2 and gives "failed read".
const char* name(Forced f) { return (const char*[]){"text", "\"\"", "failed read", "unparsable"}[int(f)]; }
const char* name(Local l) { return (const char*[]){"absent", "valid", "damaged"}[int(l)]; }
const char* name(Cloud c) { return (const char*[]){"text", "\"\"", "failed read", "success without value"}[int(c)]; }

constexpr const char* kUnparsable = "|||||not a packed save";
constexpr const char* kDamagedFile = "|||||H4sIAAAA!!";

class LoadFlow : public SaveTest {
 protected:
  // A plain function, not a coroutine: Load_sys has returned before Load is called, and the caller
  // has to hold Load's task and drive it with frames.
  eng::Task<void> start() {
    userData::Load_sys();
    return userData::Load();
  }
  static bool has(const char* key) { return userData::data_outgame.contains(key); }
};

// Walks 4 forced, 3 local and 4 cloud states with upload and clear each working or failing, 192
// cases, and derives the expected outcome from rules instead of a table.
TEST_F(LoadFlow, EachMixOfSourcesAdoptsTheRightCopyAndNeverUploadsOverAFailedRead) {
  int n = 0;
  for (Forced forced : {Forced::Text, Forced::Empty, Forced::Failed, Forced::Unparsable})
    for (Local local : {Local::Absent, Local::Valid, Local::Damaged})
      for (Cloud cloud : {Cloud::Text, Cloud::Empty, Cloud::Failed, Cloud::NoValue})
        for (bool upload_ok : {true, false})
          for (bool clear_ok : {true, false}) {
            SCOPED_TRACE(std::string("forced ") + name(forced) + ", local " + name(local) + ", player's slot " +
                         name(cloud) + (upload_ok ? ", upload works" : ", upload fails") +
                         (clear_ok ? ", clear works" : ", clear fails"));
            begin_world(dir.file("case-" + std::to_string(n++)));
            // stored_model builds its save in the global model and then empties it, so both texts
            // have to be made before start() fills that model.
            const std::string forced_text = stored_model("forced");
            const std::string cloud_text = stored_model("cloud");
            // Writing goes past the double, so saves_of doesn't count it. Forced::Failed stores
            // the forced text too: the slot holds a usable save that merely can't be read, and
            // must not be cleared for that.
            put_slot(nanoo_data::KEY_FORCE, forced == Forced::Empty        ? ""
                                            : forced == Forced::Unparsable ? kUnparsable
                                                                           : forced_text);
            put_slot(nanoo_data::KEY_SAVE, cloud == Cloud::Empty ? "" : cloud_text);
            if (forced == Forced::Failed)
              fake->load_replies[nanoo_data::KEY_FORCE] = eng::FakeReply::failure("NETWORK");
            if (cloud == Cloud::Failed) fake->load_replies[nanoo_data::KEY_SAVE] = eng::FakeReply::failure("NETWORK");
            // A success whose values are missing has to count as a failed read. Taking it for an
            // empty slot would start a new save and upload it over the player's stored one.
            if (cloud == Cloud::NoValue)
              fake->load_replies[nanoo_data::KEY_SAVE] = eng::FakeReply::delegate().without_values();
            if (!upload_ok) fake->save_replies[nanoo_data::KEY_SAVE] = eng::FakeReply::failure("NETWORK");
            if (!clear_ok) fake->save_replies[nanoo_data::KEY_FORCE] = eng::FakeReply::failure("NETWORK");
            const std::string file = nanoo_data::path_saveFile();
            if (local == Local::Valid) { ASSERT_TRUE(eng::fs::write(file, stored_model("local"))); }
            if (local == Local::Damaged) { ASSERT_TRUE(eng::fs::write(file, kDamagedFile)); }
            const std::string cloud_before = *slot(nanoo_data::KEY_SAVE);

            auto load = start();
            // 300 frames of 0.1 s give the load 30 simulated seconds, enough for several retries.
            // The result is ignored because in the pending cases the task isn't meant to finish.
            run(load, 300, 0.1);

            // The order of precedence: a readable forced save, a valid local file, the player's
            // slot. An empty slot leads to a new save, which has no SOURCE; an unread one leaves
            // the load pending. Unparsable forced, damaged local and cloud text, for example, give
            // "cloud" with two alerts.
            const std::string adopted = forced == Forced::Text ? "forced"
                                        : local == Local::Valid ? "local"
                                        : cloud == Cloud::Text  ? "cloud"
                                        : cloud == Cloud::Empty ? ""
                                                                : "pending";
            // With a forced save adopted the local file isn't examined, so a damaged one raises no
            // alert and gets no kept copy.
            const bool local_read = forced != Forced::Text;
            const size_t alerts_expected = (forced == Forced::Unparsable) + (local_read && local == Local::Damaged);
            EXPECT_EQ(alerts.size(), alerts_expected);
            EXPECT_EQ(eng::fs::exists(nanoo_data::path_damaged("local")), local_read && local == Local::Damaged);
            if (adopted == "pending") {
              // The player's slot could not be read: the load keeps trying, makes nothing, sends nothing.
              EXPECT_FALSE(load.done());
              EXPECT_GE(fake->count(eng::BackendCall::StorageLoad), 4);
              EXPECT_EQ(fake->saves_of(nanoo_data::KEY_SAVE), 0);
              EXPECT_EQ(slot(nanoo_data::KEY_SAVE), cloud_before);
              EXPECT_FALSE(eng::fs::exists(file));
              EXPECT_FALSE(userData::isLoaded());
              EXPECT_FALSE(userData::Save());
              // The task is still waiting, so it is cancelled before the next case resets the
              // scheduler and replaces the backend.
              load.cancel();
              continue;
            }
            ASSERT_TRUE(load.done());
            frames(5);  // the forced-slot clear runs on after the load
            EXPECT_EQ(source_of_model(), adopted);
            EXPECT_EQ(has("IS_TUTORIAL"), adopted == "forced" || adopted == "cloud");
            // The stored models start at 10. A forced save ends at 12, matching its upload and the
            // clear of its slot; a local one at 11, matching its upload; a cloud one stays at 10.
            // The clear of a rejected forced save doesn't show here: with a valid local file the
            // count is still 11. Failed calls count like successful ones.
            const char* calls = adopted == "forced" ? "12" : adopted == "local" ? "11" : adopted == "cloud" ? "10" : "0";
            EXPECT_EQ(userData::data_outgame.at("COUNT_CALL_NANOO"), calls);

            // A forced save stays in the local file even when its upload works. A local save's
            // file goes once the upload has succeeded and stays if it failed, since the slot then
            // lacks that save.
            const std::string file_after = adopted == "forced"                 ? "forced"
                                           : adopted == "local" && !upload_ok ? "local"
                                                                              : "<none>";
            EXPECT_EQ(source_of(eng::fs::read(file)), file_after);
            // A save taken from the player's slot is already there, so it isn't sent back. The
            // count below is of attempts, hence 1 even when the upload is scripted to fail.
            const bool uploads = adopted != "cloud";
            EXPECT_EQ(fake->saves_of(nanoo_data::KEY_SAVE), uploads ? 1 : 0);
            if (uploads && upload_ok)
              EXPECT_EQ(source_of(slot(nanoo_data::KEY_SAVE)), adopted);
            else
              EXPECT_EQ(slot(nanoo_data::KEY_SAVE), cloud_before);

            const auto forced_after = slot(nanoo_data::KEY_FORCE);
            if (adopted == "forced") {
              EXPECT_EQ(forced_after, clear_ok ? "" : forced_text);
              // The marker file is left just when the clear failed: it tells the next start that
              // the save still in the slot has been adopted.
              EXPECT_EQ(eng::fs::exists(nanoo_data::path_forceAdopted()), !clear_ok);
            } else if (forced == Forced::Unparsable) {
              // Rejected once: kept aside, then its slot cleared so no later start rejects it again.
              EXPECT_EQ(eng::fs::read(nanoo_data::path_damaged(nanoo_data::KEY_FORCE)), kUnparsable);
              EXPECT_EQ(forced_after, clear_ok ? "" : kUnparsable);
            } else {
              EXPECT_EQ(fake->saves_of(nanoo_data::KEY_FORCE), 0) << "a forced save not adopted is not cleared";
            }
          }
}

TEST_F(LoadFlow, AForcedSaveWhoseSlotCouldNotBeClearedIsNotAdoptedAgain) {
  put_slot(nanoo_data::KEY_FORCE, stored_model("forced"));
  fake->save_replies[nanoo_data::KEY_FORCE] = eng::FakeReply::failure("NETWORK");
  auto first = start();
  ASSERT_TRUE(run(first));
  frames(5);
  EXPECT_EQ(source_of_model(), "forced");

  // Progress made after the forced save, saved locally and uploaded on pause.
  userData::data_outgame["SOURCE"] = "progress";
  ASSERT_TRUE(userData::Save());
  auto up = nanoo_data::Upload();
  ASSERT_TRUE(run(up) && up.result());

  restart();
  auto second = start();
  ASSERT_TRUE(run(second));
  frames(5);
  EXPECT_EQ(source_of_model(), "progress");
  // The double is new since the restart, so this 1 is the second start's clear and doesn't include
  // the first attempt.
  EXPECT_EQ(fake->saves_of(nanoo_data::KEY_FORCE), 1) << "the clear is tried again";
  EXPECT_EQ(slot(nanoo_data::KEY_FORCE), "");
  EXPECT_FALSE(eng::fs::exists(nanoo_data::path_forceAdopted()));

  // Once cleared, a new forced save from the operator is adopted as usual.
  put_slot(nanoo_data::KEY_FORCE, stored_model("operator"));
  restart();
  auto third = start();
  ASSERT_TRUE(run(third));
  frames(5);
  EXPECT_EQ(source_of_model(), "operator");
  EXPECT_EQ(slot(nanoo_data::KEY_FORCE), "");
}

TEST_F(LoadFlow, ARejectedForcedSaveIsKeptAsideOnceItsSlotClearedAndTheAlertShownOnce) {
  put_slot(nanoo_data::KEY_FORCE, kUnparsable);
  fake->save_replies[nanoo_data::KEY_FORCE] = eng::FakeReply::failure("NETWORK");
  for (int start_no = 1; start_no <= 3; ++start_no) {
    SCOPED_TRACE("start " + std::to_string(start_no));
    if (start_no == 3) fake->save_replies.erase(nanoo_data::KEY_FORCE);
    auto load = start();
    ASSERT_TRUE(run(load));
    frames(5);
    restart();
  }
  // restart() leaves the alert list alone, so the count spans all three starts.
  EXPECT_EQ(alerts.size(), 1u) << "the damaged-save alert at the first start only";
  EXPECT_EQ(eng::fs::read(nanoo_data::path_damaged(nanoo_data::KEY_FORCE)), kUnparsable);
  EXPECT_FALSE(eng::fs::exists(nanoo_data::path_damaged(nanoo_data::KEY_FORCE, 2))) << "kept once";
  EXPECT_EQ(slot(nanoo_data::KEY_FORCE), "") << "cleared once the backend took the clear";
}

TEST_F(LoadFlow, EachDamagedLocalSaveIsKeptInANumberedCopyAndNoneReplacesAnother) {
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE("damaged save " + std::to_string(n));
    const std::string damaged = std::string(kDamagedFile) + std::to_string(n);
    ASSERT_TRUE(eng::fs::write(nanoo_data::path_saveFile(), damaged));
    auto load = start();
    ASSERT_TRUE(run(load, 300, 0.1));
    EXPECT_EQ(eng::fs::read(nanoo_data::path_damaged("local", n)), damaged);
    restart();
  }
  // Checked again after the last start, because a later start could have replaced an earlier copy.
  for (int n = 1; n <= 3; ++n)
    EXPECT_EQ(eng::fs::read(nanoo_data::path_damaged("local", n)), std::string(kDamagedFile) + std::to_string(n));
}

TEST_F(LoadFlow, ANewPlayerGetsTheDefaultsWithTheFirstLeadersBonusesAndIsUploaded) {
  // A new system section takes its language from this setting, so it has to come before start().
  eng::App::set_system_language("de");
  std::vector<std::string> steps;
  userData::calls().Waiting_Show = [&](const std::string& text) { steps.push_back("show " + text); };
  userData::calls().Waiting_Hide = [&] { steps.push_back("hide"); };
  userData::calls().que_resource_Load = [&]() -> eng::Task<void> {
    steps.push_back("queue load");
    co_return;
  };
  userData::calls().que_resource_Upload = [&]() -> eng::Task<void> {
    steps.push_back("queue upload");
    co_return;
  };
  auto load = start();
  ASSERT_TRUE(run(load));
  EXPECT_EQ(steps, (std::vector<std::string>{"show Loading\nPlease wait.", "queue load", "queue upload", "hide"}));
  EXPECT_EQ(userData::data_outgame.at("MAPS"), "0*0");
  EXPECT_EQ(userData::data_outgame.at("COUNT_CALL_NANOO"), "0");
  EXPECT_FALSE(userData::data_outgame.contains("IS_TUTORIAL"));
  ASSERT_EQ(userData::data_ingame.size(), 1u);
  EXPECT_EQ(userData::data_ingame.at("0").at("buff_hp"), "1") << "leader 0's table bonus";
  EXPECT_EQ(userData::data_ingame.at("0").at("myUnitIds"), "499");
  EXPECT_TRUE(userData::data_timestamp.empty());
  EXPECT_EQ(userData::language(), "de");
  eng::App::set_system_language("");
  EXPECT_EQ(source_of(slot(nanoo_data::KEY_SAVE)), "") << "the new save is in the player's slot";
  EXPECT_FALSE(eng::fs::exists(nanoo_data::path_saveFile()));
}

TEST_F(LoadFlow, APlayersSlotThatCannotBeReadIsRetriedUntilItCanBe) {
  put_slot(nanoo_data::KEY_SAVE, stored_model("cloud"));
  fake->load_replies[nanoo_data::KEY_SAVE] = eng::FakeReply::never();
  auto load = start();
  run(load, 400, 0.25);  // past the time-out and a few retries
  EXPECT_FALSE(load.done());
  EXPECT_TRUE(eng::Log::seen("TIMEOUT"));
  EXPECT_EQ(fake->saves_of(nanoo_data::KEY_SAVE), 0);

  // The same task goes on: its next retry finds no script and reads the stored save from the
  // service.
  fake->load_replies.erase(nanoo_data::KEY_SAVE);
  ASSERT_TRUE(run(load, 400, 0.25));
  EXPECT_EQ(source_of_model(), "cloud");
  EXPECT_TRUE(userData::data_outgame.contains("IS_TUTORIAL"));
}

// Text that arrives but doesn't parse isn't retried like a failed read. The load finishes with a
// new save, and the upload is held back so the slot keeps its text.
TEST_F(LoadFlow, AnUnreadablePlayersSlotIsKeptAsideAndANewSaveStartsWithoutUploadingOverIt) {
  put_slot(nanoo_data::KEY_SAVE, kUnparsable);
  auto load = start();
  ASSERT_TRUE(run(load));
  EXPECT_EQ(alerts.size(), 1u);
  EXPECT_EQ(userData::data_outgame.at("MAPS"), "0*0");
  EXPECT_EQ(fake->saves_of(nanoo_data::KEY_SAVE), 0);
  EXPECT_EQ(slot(nanoo_data::KEY_SAVE), kUnparsable);
  EXPECT_EQ(eng::fs::read(nanoo_data::path_damaged(nanoo_data::KEY_SAVE)), kUnparsable);
}

TEST_F(LoadFlow, ASlotNeverWrittenIsEmptyButAnAnswerForAnotherSlotIsAFailedRead) {
  auto never_written = nanoo_data::Download();
  ASSERT_TRUE(run(never_written));
  EXPECT_TRUE(never_written.result().ok);
  EXPECT_EQ(never_written.result().text, "");

  // None of these may pass for an empty slot, although three report success: one names another
  // key, one carries the number 5 where text belongs and one has no values.
  const std::pair<const char*, eng::FakeReply> failed[] = {
      {"another key", eng::FakeReply::success({{"StorageKey", "other"}})},
      {"a number", eng::FakeReply::success({{"StorageKey", "savedata"}, {"StorageValue", 5}})},
      {"no map", eng::FakeReply::delegate().without_values()},
      {"an error", eng::FakeReply::failure("30007")},
  };
  for (const auto& [what, reply] : failed) {
    fake->load_replies[nanoo_data::KEY_SAVE] = reply;
    auto r = nanoo_data::Download();
    ASSERT_TRUE(run(r));
    EXPECT_FALSE(r.result().ok) << what;
  }
}

TEST_F(LoadFlow, ALegacySaveWithoutLeaderDataLeavesTheChoiceToTheUsualSourcesAndGoes) {
  // The old account section comes without a leader section, so its GEM of 5 isn't adopted; the
  // load deletes the key and goes on to the player's slot.
  prefs::Set_dicString_string(userData::KEY_DATA_OUTGAME, {{"GEM", "5"}});
  put_slot(nanoo_data::KEY_SAVE, stored_model("cloud"));
  auto load = start();
  ASSERT_TRUE(run(load));
  EXPECT_FALSE(prefs::Is(userData::KEY_DATA_OUTGAME));
  EXPECT_EQ(source_of_model(), "cloud");
}

}  // namespace
