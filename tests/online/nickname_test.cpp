// Nicknames: the field's filter, and the change on a store that two installs share.
#include <gtest/gtest.h>

#include <memory>

#include "data/iap.h"
#include "data/userData.h"
#include "kit/settings.h"
#include "online/Rank.h"
#include "online/Rank_nickname.h"
#include "online/nanoo.h"
#include "online/nanoo_nickname.h"
#include "online/nanoo_rank.h"
#include "platform/ui/input_field.h"
#include "tests/online/rank_world.h"
#include "tests/support/log_capture.h"

namespace {

using eng::BackendCall;
using game::Rank;
using game::Rank_nickname;
using game::nanoo;
using game::nanoo_nickname;
using test::RankWorld;
using Lines = std::vector<std::string>;

// The steps run in a fixed order: blocked characters go first, words are searched in what is left,
// and the result is cut to twelve. Sixteen letters keep their first twelve. The limit is not
// counted in bytes: the five Korean characters take fifteen bytes in UTF-8 and all stay. Angle
// brackets are not blocked.
TEST(NicknameFilter, BlockedCharactersAndWordsAreRemovedCaseSensitively) {
  struct Case {
    const char* typed;
    const char* kept;
  } cases[] = {
      {"Red Fox-7!", "RedFox7"},
      {"a_b'c$d~e`f", "abcdef"},
      {"(x)[y]{z}<w>", "xyz<w>"},
      {"f.u.c.k", ""},          // joined by the characters first, then removed as a word
      {"FUCK", "FUCK"},         // an upper-case variant passes
      {"shitshit42", "42"},
      {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKL"},
      {"김철수 최고", "김철수최고"},
  };
  for (const Case& c : cases) EXPECT_EQ(Rank_nickname::Filter(c.typed), c.kept) << c.typed;
}

class Nicknames : public ::testing::Test {
 protected:
  RankWorld w;
  std::shared_ptr<eng::EmbeddedBackend> other;
  Rank_nickname* field = nullptr;

  void SetUp() override {
    // Both values are above their floors, so these boards hold rows that a name change has to
    // move.
    game::iap::set_dia_usage(7);
    game::userData::set_playtime(90);
    // The posts come before the load, so the window's cached lists already contain the player
    // under the old name.
    ASSERT_TRUE(w.finish(Rank::Post()));
    w.finish(game::nanoo_rank::Post_dia_usage());
    w.finish(game::nanoo_rank::Post_playtime());
    w.finish(game::nanoo_rank::Load());
    // The field binds when the window first shows it.
    Rank::Show();
    // Frames are needed between showing the window and using the field, because the binding
    // happens as they run.
    w.frames(2);
    field = game::v::trUI()->find("window/rank/layout/nickname")->get_component<Rank_nickname>();
    ASSERT_NE(field, nullptr);
    // The calls made by the setup are dropped, so a test can count its own from zero.
    w.fake->clear_calls();
  }
  // A second device on the same store takes `name` for itself.
  void other_player_takes(const std::string& name) {
    // The same database with another install name is a second account, so the name is really held
    // by someone else.
    other = std::make_shared<eng::EmbeddedBackend>(eng::EmbeddedBackendOptions{.db_path = w.db_path(), .locale = "de_DE", .install = "second"});
    // Success is kept apart from completion, so a refused put fails the check below instead of
    // waiting for the frame limit.
    bool done = false, ok = false;
    other->sign_in_guest([&](const eng::BackendResult&) {
      other->nickname_put(name, true, [&](const eng::BackendResult& r) {
        ok = r.ok();
        done = true;
      });
    });
    ASSERT_TRUE(w.frames_until([&] { return done; }));
    ASSERT_TRUE(ok);
  }
  // Types `text` into the field and ends the edit, as the player does.
  void edit(const std::string& text) {
    eng::InputField* input = field->input.get();
    ASSERT_NE(input, nullptr);
    // The edit has to be opened, filled and closed in this order, since closing it is what submits
    // the name.
    input->activate();
    input->set_text(text);
    input->deactivate();
    // The change runs over several frames and the guard falls when it ends. If the text leads to
    // no change the guard was never up, so the wait ends at once.
    w.frames_until([] { return !nanoo_nickname::isChanging; });
    w.frames(3);
  }
};

TEST_F(Nicknames, ATypedNameIsFilteredTakenAndTheRecordsMoveToIt) {
  const std::string old = nanoo::nickname();
  edit("Red Fox-7!");
  EXPECT_EQ(nanoo::nickname(), "RedFox7");
  EXPECT_EQ(field->input->text(), "RedFox7");
  // The score and the extra data are carried over unchanged, and the single row shows that the one
  // under the old name is gone.
  EXPECT_EQ(w.board(Rank::key_leaderboard), (Lines{RankWorld::row(1, "RedFox7", 1310, "0_-5500_US")}));
  EXPECT_EQ(w.board(Rank::key_leaderboard_dia_usage), (Lines{RankWorld::row(1, "RedFox7", 7, "")}));
  EXPECT_EQ(w.board(Rank::key_leaderboard_playtime), (Lines{RankWorld::row(1, "RedFox7", 90, "")}));
  // The window's lists follow the new name.
  EXPECT_EQ(Rank::data_total[1]["RecordId"], "RedFox7");
  // The rank is the same as before because only the name has changed.
  EXPECT_EQ(Rank::data_personal["Rank"], "1");
  // The service keeps the name for the next launch.
  std::ostringstream out, err;
  // Asks the database through the operator command, so the answer does not come from the game's
  // memory.
  ASSERT_EQ(eng::run_backend_command(w.db_path(), {"account"}, out, err), 0);
  EXPECT_NE(out.str().find("nickname RedFox7"), std::string::npos);
  EXPECT_NE(old, "RedFox7");
}

TEST_F(Nicknames, ATakenNameKeepsTheOldNameAndRecords) {
  other_player_takes("Taken");
  const std::string old = nanoo::nickname();
  const Lines before = w.board(Rank::key_leaderboard);
  edit("Taken");
  EXPECT_EQ(nanoo::nickname(), old);
  EXPECT_EQ(w.board(Rank::key_leaderboard), before);
  // The name is settled before any record is touched. Deleting first would lose the records when
  // the name turns out to be taken.
  EXPECT_EQ(w.fake->count(BackendCall::LeaderboardDelete), 0);
  EXPECT_EQ(w.fake->count(BackendCall::LeaderboardRecord), 0);
}

TEST_F(Nicknames, AnEmptyEditOrOneTheFilterEmptiesMakesNoCall) {
  const std::string old = nanoo::nickname();
  edit("");
  // Every character here is blocked, so the filter leaves an empty string and the edit ends like
  // the empty one before it.
  edit("!!! ...");
  EXPECT_EQ(w.fake->calls().size(), 0u);
  EXPECT_EQ(nanoo::nickname(), old);
  EXPECT_EQ(field->t_Placeholder->text(), old.substr(0, Rank_nickname::kMaxLength)) << "an open id is cut to the field";
}

TEST_F(Nicknames, OneChangeRunsAtATimeAndTheGuardClearsOnEveryPath) {
  // The real store still answers, but five frames late, which keeps the first change in flight
  // while the second is asked for.
  w.fake->script(BackendCall::NicknamePut, eng::FakeReply::delegate().after_frames(5));
  auto first = nanoo_nickname::ChangeNickname("First");
  // The guard is up as soon as the call returns, before a frame has run, so there is no gap in
  // which another change could start.
  EXPECT_TRUE(nanoo_nickname::isChanging);
  // The second request is turned away and not queued: it returns false, and one put is counted at
  // the end.
  EXPECT_FALSE(w.finish(nanoo_nickname::ChangeNickname("Second")));
  EXPECT_TRUE(w.finish(std::move(first)));
  EXPECT_FALSE(nanoo_nickname::isChanging);
  EXPECT_EQ(nanoo::nickname(), "First");
  EXPECT_EQ(w.fake->count(BackendCall::NicknamePut), 1);

  // A put that never answers runs out of time and frees the field.
  game::settings::backend_timeout_s = 1;
  w.fake->script(BackendCall::NicknamePut, eng::FakeReply::never());
  auto stuck = nanoo_nickname::ChangeNickname("Third");
  // The task is polled while the fake is pumped, because its only way to end is the timeout.
  ASSERT_TRUE(w.fake->pump_until([&] { return stuck.done(); }, 100, 0.1));
  EXPECT_FALSE(stuck.result());
  // A guard left up here would refuse every later change until the game is restarted.
  EXPECT_FALSE(nanoo_nickname::isChanging);
  EXPECT_EQ(nanoo::nickname(), "First");
}

}  // namespace

namespace {

// The lookup changes nothing and hands nothing back to check, so the log is the only evidence.
// Codes that come with a withdrawal or block key log that key; other failures log a plain failure,
// even when the reply has no value map.
TEST(NicknameLookups, TheExistsCheckOnlyLogsWhatTheServiceSaid) {
  RankWorld w;
  using nlohmann::ordered_json;
  struct Case {
    eng::FakeReply reply;
    const char* line;
  } cases[] = {
      {eng::FakeReply::success({{"status", "EXISTS"}}), "nickname already exists"},
      {eng::FakeReply::success({{"status", "NOT_EXISTS"}}), "nickname not exists"},
      {eng::FakeReply::failure("30007").with_member("WithdrawalKey", "W-1"), "W-1"},
      {eng::FakeReply::failure("70002").with_member("BlockKey", "B-2"), "B-2"},
      {eng::FakeReply::failure("10008").with_member("BlockKey", "B-3"), "B-3"},
      {eng::FakeReply::failure("500"), "Fail"},
      {eng::FakeReply::failure("500").without_values(), "Fail"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A new capture for each case keeps lines such as the repeated failure text from matching a
    // later case.
    test::LogCapture log;
    w.fake->script(BackendCall::NicknameExists, c.reply);
    w.finish(nanoo_nickname::IsDuplicateNickname("Somebody"));
    EXPECT_TRUE(log.has({c.line})) << log.dump();
  }
  // The real store answers for a name another install holds, and for one nobody does.
  test::LogCapture log;
  // Without a script the fake passes the call to the real store, where the player's own current
  // name counts as existing.
  w.finish(nanoo_nickname::IsDuplicateNickname(nanoo::nickname()));
  EXPECT_TRUE(log.has({"nickname already exists"}));
  const auto got = w.finish(nanoo_nickname::GetNickname());
  // The first half of the pair tells whether the lookup succeeded, the second is the name.
  EXPECT_EQ(got, (std::pair<bool, std::string>{true, nanoo::nickname()}));
}

}  // namespace
