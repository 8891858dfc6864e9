// The leaderboards on a real embedded store: the start-up's posts and caches on a fresh data folder
// and at a later launch, the counters' posts, and the removals.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "data/TimeManager_stamp.h"
#include "data/iap.h"
#include "data/userData.h"
#include "kit/settings.h"
#include "kit/time.h"
#include "online/Rank.h"
#include "online/Rank_nickname.h"
#include "online/nanoo.h"
#include "online/nanoo_rank.h"
#include "tests/online/rank_world.h"
#include "tests/support/temp_dir.h"

namespace {

using eng::BackendCall;
using eng::FakeReply;
using game::Rank;
using game::nanoo_rank;
using game::userData;
using test::RankWorld;
using Lines = std::vector<std::string>;

// The save model as the save file carries it from one launch to the next.
struct SavedModel {
  // The members are values and not references, so the copy survives whatever a new world does to
  // userData.
  game::Section sys, outgame;
  game::Sections ingame;
  game::Stamps stamps;
  static SavedModel take() { return {userData::data_sys, userData::data_outgame, userData::data_ingame, userData::data_timestamp}; }
  // Writes the copies back over the static model. It can be called again, as it changes nothing in
  // the saved copy.
  void put() const {
    userData::data_sys = sys;
    userData::data_outgame = outgame;
    userData::data_ingame = ingame;
    userData::data_timestamp = stamps;
  }
};

class Leaderboards : public ::testing::Test {
 protected:
  // Declared before the world, so it is destroyed after it and the folder outlives the store
  // opened inside it.
  test::TempDir folder;
  // Held by pointer because a relaunch has to destroy one world and build another within the same
  // test.
  std::unique_ptr<RankWorld> w = std::make_unique<RankWorld>(folder.path());

  // Quits and starts again on the same data folder, the clock moved on by `later`.
  void relaunch(std::chrono::seconds later) {
    // The save and the clock are static state, so both are copied before the old world goes and
    // restored only after the new one stands; otherwise its setup could overwrite them.
    const SavedModel save = SavedModel::take();
    const game::DateTime now = game::time::now();
    // Assigning the new world directly would build it before the old one was destroyed, and both
    // would have the store open at once.
    w.reset();
    w = std::make_unique<RankWorld>(folder.path());
    save.put();
    game::time::checkedTime = now + later;
    // With the offset cleared, the new launch starts from the time set above.
    game::time::offset = 0;
  }
  int posts(const char* board) const {
    int n = 0;
    for (const auto& c : w->fake->calls())
      if (c.call == BackendCall::LeaderboardRecord && c.args["board_id"] == board) ++n;
    return n;
  }
};

TEST_F(Leaderboards, AFreshFolderPostsOnlyRealValuesAndFillsBothCaches) {
  userData::set_playtime(125);
  // Starts the call counter at zero, so the five checked below are the calls of this load alone.
  // They include the two diamond posts that are skipped because their values are not above the
  // floor.
  userData::data_outgame["COUNT_CALL_NANOO"] = "0";
  w->finish(nanoo_rank::Load());

  const std::string me = game::nanoo::nickname();
  // No best yet: the main board gets nothing rather than a 0; the diamond counters are at their floors.
  EXPECT_TRUE(w->board(Rank::key_leaderboard).empty());
  EXPECT_TRUE(w->board(Rank::key_leaderboard_dia_usage).empty());
  EXPECT_TRUE(w->board(Rank::key_leaderboard_dia_acquisition).empty());
  EXPECT_EQ(w->board(Rank::key_leaderboard_playtime), (Lines{RankWorld::row(1, me, 125, "")}));
  // Three counter posts, the top list and the own record each counted.
  EXPECT_EQ(userData::get_callNanoo(), 5);
  // An empty result is stored as an empty object, so the cache is written even when the boards
  // have nothing to show.
  EXPECT_EQ(eng::prefs().get_string(Rank::KEY_DATA_TOTAL), "{}");
  EXPECT_EQ(eng::prefs().get_string(Rank::KEY_DATA_PERSONAL), "{}");
  // The whole waiting time is left, which means the load has just set the stamp.
  EXPECT_EQ(game::TimeManager_stamp::leftSec(Rank::STAMP, Rank::cooltime), Rank::cooltime);
  // The last step gives the window its nickname field.
  EXPECT_NE(game::v::trUI()->find("window/rank/layout/nickname")->get_component<game::Rank_nickname>(), nullptr);
}

TEST_F(Leaderboards, AStoredBestIsPostedThroughTheRulesWithTheRealExtraData) {
  Rank::set_highScore(4200);
  // The country ends up as the last part of the extra data in the row below.
  game::nanoo::userInfo["country"] = "KR";
  w->finish(nanoo_rank::Load());
  EXPECT_EQ(w->board(Rank::key_leaderboard), (Lines{RankWorld::row(1, game::nanoo::nickname(), 4200, "0_-5500_KR")}));
  EXPECT_EQ(Rank::data_total.size(), 1u);
  EXPECT_EQ(Rank::data_personal["Rank"], "1");
}

TEST_F(Leaderboards, ALaterLaunchMakesNoFirstRunPostsAndRefreshesOnlyAStaleCache) {
  // A best is posted and loaded first, so the store has filled caches and a stamp for the launches
  // that follow.
  ASSERT_TRUE(w->finish(Rank::Post()));
  w->finish(nanoo_rank::Load());
  const std::string total = eng::prefs().get_string(Rank::KEY_DATA_TOTAL);
  // Comparing caches later would prove nothing if this one were empty.
  ASSERT_NE(total, "{}");

  // An hour later: the caches come from the store, nothing is posted or fetched.
  relaunch(std::chrono::hours(1));
  // 50 is above the play-time floor, so a first-run post would go through if it were attempted.
  // The zero count below therefore means that the step was skipped.
  userData::set_playtime(50);
  w->finish(nanoo_rank::Load());
  EXPECT_EQ(w->fake->count(BackendCall::LeaderboardRecord), 0);
  EXPECT_EQ(w->fake->count(BackendCall::LeaderboardRange), 0);
  EXPECT_EQ(w->fake->count(BackendCall::LeaderboardShow), 0);
  // Turning the loaded list back into text gives exactly what was stored.
  EXPECT_EQ(Rank::TotalJson(Rank::data_total), total);
  EXPECT_EQ(Rank::data_personal["Rank"], "1");

  // Seven hours on, another player has passed us: both lists are fetched again.
  relaunch(std::chrono::hours(7));
  // The launch an hour in did not renew the stamp, so it is about eight hours old now. The rival
  // is a second backend on the same database file, and the different install name gives it an
  // account of its own.
  auto other = std::make_shared<eng::EmbeddedBackend>(eng::EmbeddedBackendOptions{.db_path = w->db_path(), .locale = "de_DE", .install = "second"});
  bool done = false;
  // The record is sent from inside the sign-in callback because it needs the signed-in account.
  other->sign_in_guest([&](const eng::BackendResult&) {
    other->leaderboard_record(Rank::key_leaderboard, "Rival", 9000, "1_250_DE", [&](const eng::BackendResult&) { done = true; });
  });
  // The rival's record must be in the store before the load, or the fetch could still see the old
  // order.
  ASSERT_TRUE(w->frames_until([&] { return done; }));
  w->finish(nanoo_rank::Load());
  EXPECT_EQ(w->fake->count(BackendCall::LeaderboardRecord), 0);
  EXPECT_EQ(w->fake->count(BackendCall::LeaderboardRange), 1);
  ASSERT_EQ(Rank::data_total.size(), 2u);
  // The list is keyed by rank: the rival's 9000 takes the first place and the player moves to the
  // second.
  EXPECT_EQ(Rank::data_total[1]["RecordId"], "Rival");
  EXPECT_EQ(Rank::data_personal["Rank"], "2");
  // The refetch sets the stamp anew, so the full wait applies again.
  EXPECT_EQ(game::TimeManager_stamp::leftSec(Rank::STAMP, Rank::cooltime), Rank::cooltime);
}

TEST_F(Leaderboards, AFailedFetchKeepsTheCacheItHad) {
  ASSERT_TRUE(w->finish(Rank::Post()));
  const std::string total = eng::prefs().get_string(Rank::KEY_DATA_TOTAL);
  const std::string personal = eng::prefs().get_string(Rank::KEY_DATA_PERSONAL);
  // The two fetches fail in different ways: the list gets an error answer and the own record gets
  // no answer.
  w->fake->script(BackendCall::LeaderboardRange, FakeReply::failure("500"));
  w->fake->script(BackendCall::LeaderboardShow, FakeReply::never());
  // Kept short so that the unanswered call times out before the pump gives up.
  game::settings::backend_timeout_s = 2;
  EXPECT_FALSE(w->finish(Rank::Get_totalRank()));
  // An answer that never comes runs out of time like any failure.
  auto own = Rank::Get_personalRank();
  // The task is kept in a variable, so it can be polled while the fake is pumped and its result
  // read only once it is done.
  ASSERT_TRUE(w->fake->pump_until([&] { return own.done(); }, 200, 0.1));
  EXPECT_FALSE(own.result());
  EXPECT_EQ(Rank::data_total.size(), 1u);
  EXPECT_EQ(Rank::data_personal["Rank"], "1");
  // The stored text is checked besides the lists in memory, since a failed fetch that wrote an
  // empty cache would only show at the next launch.
  EXPECT_EQ(eng::prefs().get_string(Rank::KEY_DATA_TOTAL), total);
  EXPECT_EQ(eng::prefs().get_string(Rank::KEY_DATA_PERSONAL), personal);
}

TEST_F(Leaderboards, TheCountersPostAboveTheirFloorsAndEachCallIsCounted) {
  // The post counts itself before it reads the counter, so 41 is sent as 42.
  userData::data_outgame["COUNT_CALL_NANOO"] = "41";
  EXPECT_TRUE(w->finish(nanoo_rank::Post_call()));
  EXPECT_EQ(w->board(Rank::key_calls), (Lines{RankWorld::row(1, game::nanoo::nickname(), 42, "")}));

  struct Case {
    const char* board;
    std::function<void(int)> set;
    std::function<eng::Task<bool>()> post;
    // The highest value that is still not posted. At 10 acquired diamonds nothing is sent, and at
    // 11 the post goes out.
    int floor;
  } cases[] = {
      {Rank::key_leaderboard_dia_usage, &game::iap::set_dia_usage, &nanoo_rank::Post_dia_usage, 0},
      {Rank::key_leaderboard_dia_acquisition, &game::iap::set_dia_acquisition, &nanoo_rank::Post_dia_acquisition, 10},
      {Rank::key_leaderboard_playtime, &userData::set_playtime, &nanoo_rank::Post_playtime, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.board);
    c.set(c.floor);
    // Read after the value is set and before the post, so the difference is the post alone.
    const int before = userData::get_callNanoo();
    EXPECT_FALSE(w->finish(c.post()));
    EXPECT_EQ(userData::get_callNanoo(), before + 1) << "a skipped post still counts";
    EXPECT_TRUE(w->board(c.board).empty());
    c.set(c.floor + 1);
    EXPECT_TRUE(w->finish(c.post()));
    EXPECT_EQ(w->board(c.board), (Lines{RankWorld::row(1, game::nanoo::nickname(), c.floor + 1, "")}));
  }
}

TEST_F(Leaderboards, ARemovalDeletesFromFourBoardsAndLeavesTheCallsBoard) {
  // Each value is above the floor of its board, so there is a row on every board for the removal
  // to delete.
  game::iap::set_dia_usage(3);
  game::iap::set_dia_acquisition(12);
  userData::set_playtime(60);
  ASSERT_TRUE(w->finish(Rank::Post()));
  w->finish(nanoo_rank::Post_dia_usage());
  w->finish(nanoo_rank::Post_dia_acquisition());
  w->finish(nanoo_rank::Post_playtime());
  w->finish(nanoo_rank::Post_call());
  // From here the fake's call list covers only the removal.
  w->fake->clear_calls();
  w->finish(nanoo_rank::Remove_player(game::nanoo::nickname()));
  EXPECT_EQ(w->fake->count(BackendCall::LeaderboardDelete), 4);
  for (const char* b : {Rank::key_leaderboard, Rank::key_leaderboard_dia_usage, Rank::key_leaderboard_dia_acquisition,
                        Rank::key_leaderboard_playtime})
    EXPECT_TRUE(w->board(b).empty()) << b;
  // The number of calls stays on its board after the player is removed.
  EXPECT_EQ(w->board(Rank::key_calls).size(), 1u);
}

TEST_F(Leaderboards, StoredCachesThatAreNotTheExpectedJsonReadEmpty) {
  // Text that does not parse and valid JSON of the wrong kind both give an empty list instead of
  // an exception.
  EXPECT_TRUE(Rank::ParseTotal("not json").empty());
  EXPECT_TRUE(Rank::ParseTotal("[1,2]").empty());
  // Only "1" survives: "x" is no number, "02" has a leading zero, and the value under "3" is not
  // an object.
  const Rank::Top top = Rank::ParseTotal(R"({"1":{"RecordId":"a","Score":"5"},"x":{},"02":{},"3":7})");
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top.at(1).at("RecordId"), "a");
  // Writing and reading are inverse for a valid list, which the cache relies on between launches.
  EXPECT_EQ(Rank::ParseTotal(Rank::TotalJson(top)), top);
  EXPECT_TRUE(Rank::ParsePersonal("{").empty());
}

}  // namespace
