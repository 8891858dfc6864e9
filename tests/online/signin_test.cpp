// The automatic guest sign-in at start-up: every way the backend can answer, or fail to, ends
// with the overlay down and the start-up chain going on exactly once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "data/userData.h"
#include "kit/Waiting.h"
#include "kit/settings.h"
#include "kit/states.h"
#include "online/Dialog_login.h"
#include "online/nanoo.h"
#include "platform/backend/embedded_backend.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "shell/states_startup.h"
#include "tests/support/fake_backend.h"
#include "tests/support/fresh_game.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using eng::BackendCall;
using eng::FakeBackend;
using eng::FakeReply;
using game::Dialog_login;
using game::nanoo;
using game::states;
using json = nlohmann::ordered_json;

// Records the overlay and the hand-over to states.Prepare, and runs the real Prepare up to its
// save load, which is parked so the rest of the chain stays out of these tests.
class GuestSignIn : public testing::Test {
 protected:
  // Runs before each test and again for each case inside the looping tests. The fixture object
  // stays the same there, so the counters have to be set back by hand.
  void SetUp() override {
    test::fresh_game();
    overlay_text_.clear();
    overlay_shows_ = prepare_calls_ = chain_prepares_ = 0;
    // Starts as true so that the later check for false can only pass if the hand-over really ran
    // and read the flag.
    process_at_prepare_ = true;
    prepare_thread_ = {};
    // The case that never answers relies on this limit: it must still be waiting after 3.9 seconds
    // and give up soon after.
    game::settings::backend_timeout_s = 4;
    // These cases look at one attempt; the retries have their own test.
    game::settings::signin_retry_s = 0;
    asks_ = 0;
    // A value that guest sign-in would not write. Success must turn it into "guest", and a failure
    // must leave it as "email".
    game::userData::set_account_type("email");
    // The fixture keeps its own reference, so the fake can still be pumped and its calls counted
    // after a case uninstalls the backend.
    fake_ = std::make_shared<FakeBackend>();
    eng::Backend::install(fake_);

    auto& c = Dialog_login::calls();
    // The init-capture copies the current hook before the assignment replaces it. Looking the hook
    // up inside the lambda instead would find the lambda itself and recurse without end.
    c.Waiting_Show = [this, real = c.Waiting_Show](const std::string& text) {
      overlay_text_ = text;
      ++overlay_shows_;
      real(text);
    };
    c.states_Prepare = [this, real = c.states_Prepare] {
      ++prepare_calls_;
      // Some answers come from a worker thread, so the id is kept to show that start-up went on in
      // the test's own thread.
      prepare_thread_ = std::this_thread::get_id();
      // The account step has ended by the time start-up goes on.
      process_at_prepare_ = Dialog_login::isProcess;
      real();
    };
    // Says yes for the first retry_answers_ questions and no after that. With 1, the first
    // question gives 1 <= 1 and a retry, the second gives 2 <= 1 and start-up goes on.
    c.Ask_retry = [this]() -> eng::Task<bool> {
      ++asks_;
      co_return asks_ <= retry_answers_;
    };
    auto& s = states::calls();
    // The real Prepare calls this hook, so its count shows how often the chain itself began, apart
    // from how often the hand-over was called.
    s.Shop_Pre = [this] { ++chain_prepares_; };
    s.ads_Pre = [] {};
    s.Tutorial_Pre = [] {};
    // The condition never turns true, so Prepare stays suspended here and still counts as running
    // when the tests look at it.
    s.userData_Load = []() -> eng::Task<void> { co_await eng::wait_until([] { return false; }); };
  }
  // The client is uninstalled before the game state is reset, so the next set-up starts without
  // the old fake.
  void TearDown() override {
    eng::Backend::install(nullptr);
    test::fresh_game();
  }

  std::shared_ptr<FakeBackend> fake_;
  int asks_ = 0;
  // How many times the player answers "try again" before going on.
  int retry_answers_ = 0;
  std::string overlay_text_;
  int overlay_shows_ = 0;
  int prepare_calls_ = 0;
  int chain_prepares_ = 0;
  bool process_at_prepare_ = true;
  std::thread::id prepare_thread_;
};

// One row of the outcome table. The arrange step runs after SetUp, so it scripts the fake that was
// just installed, or takes it away.
struct SignInCase {
  const char* name;
  std::function<void(FakeBackend&)> arrange;
  // Seconds of backend time during which the sign-in must still be waiting.
  double silent_for_s;
  // Compared as a whole map, so an extra key left beside the error fails the case too.
  nanoo::UserInfo userInfo;
  bool isLogin;
  const char* openid;
  const char* nickname;
  const char* account_type;
  int nickname_puts;
  // The step ends inside Show, before any answer could come.
  bool ends_at_once = false;
};

// The nickname "unknown" counts as not having one, which is what triggers the nickname put. Level
// and verified are a number and a boolean here, but userInfo holds them as the strings "3" and
// "true".
const json kGuest = {{"openID", "G-5f2c91"}, {"nickname", "unknown"}, {"country", "KR"}, {"level", 3},
                     {"verified", true}};

TEST_F(GuestSignIn, EveryOutcomeTakesTheOverlayDownAndGoesOnWithStartUpExactlyOnce) {
  const SignInCase cases[] = {
      {"a success answered late from a worker thread names the new player after the open id",
       [](FakeBackend& f) {
         // The reply is both late and from another thread, so it must wait for the frame's
         // dispatch before it can touch game state.
         f.script(BackendCall::SignInGuest, FakeReply::success(kGuest).after_frames(3).from_foreign_thread());
         f.script(BackendCall::NicknamePut, FakeReply::success({{"nickname", "G-5f2c91"}}).from_foreign_thread());
       },
       0,
       {{"openID", "G-5f2c91"}, {"nickname", "G-5f2c91"}, {"country", "KR"}, {"level", "3"}, {"verified", "true"}},
       true, "G-5f2c91", "G-5f2c91", "guest", 1},
      {"a success whose account already has a nickname keeps it and sets none",
       [](FakeBackend& f) {
         // Only the nickname differs from kGuest, so this case isolates the choice not to send a
         // put.
         json named = kGuest;
         named["nickname"] = "RedFox7";
         f.script(BackendCall::SignInGuest, FakeReply::success(named));
       },
       0,
       {{"openID", "G-5f2c91"}, {"nickname", "RedFox7"}, {"country", "KR"}, {"level", "3"}, {"verified", "true"}},
       true, "G-5f2c91", "RedFox7", "guest", 0},
      {"a success whose nickname put is refused still uses the open id locally",
       [](FakeBackend& f) {
         f.script(BackendCall::SignInGuest, FakeReply::success(kGuest));
         f.script(BackendCall::NicknamePut, FakeReply::failure("NICKNAME_TAKEN"));
       },
       0,
       {{"openID", "G-5f2c91"}, {"nickname", "G-5f2c91"}, {"country", "KR"}, {"level", "3"}, {"verified", "true"}},
       true, "G-5f2c91", "G-5f2c91", "guest", 1},
      {"a failure with an ErrorCode keeps only the error and leaves the account type alone",
       [](FakeBackend& f) { f.script(BackendCall::SignInGuest, FakeReply::failure("30007").after_frames(2)); },
       0, {{"error", "30007"}}, false, "-", "unknown", "email", 0},
      {"a failure without a value map is a failure, not a sign-in",
       [](FakeBackend& f) {
         // A status with no error code and a null JSON value instead of a map. The sign-in must
         // read this without looking up keys, and the error becomes the plain "fail".
         eng::BackendResult bare;
         bare.status = "FAILURE";
         bare.values = nullptr;
         f.script(BackendCall::SignInGuest, FakeReply::answer(bare));
       },
       0, {{"error", "fail"}}, false, "-", "unknown", "email", 0},
      {"no answer at all times out after the set time and counts as a failure",
       [](FakeBackend& f) { f.script(BackendCall::SignInGuest, FakeReply::never()); },
       3.9, {{"error", "TIMEOUT"}}, false, "-", "unknown", "email", 0},
      {"an error raised inside the step (no backend client) still ends the sign-in",
       [](FakeBackend&) { eng::Backend::install(nullptr); },
       0, {}, false, "-", "unknown", "email", 0, true},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // GoogleTest has already called SetUp for the first case, so each pass tears down first and
    // then builds a new fixture state.
    TearDown();
    SetUp();
    c.arrange(*fake_);

    // Returns while the sign-in is still waiting for its answer. The case without a backend is the
    // exception, as there is nothing to wait for.
    Dialog_login::Show("title");
    EXPECT_EQ(Dialog_login::from, "title");
    EXPECT_EQ(overlay_shows_, 1);
    EXPECT_EQ(overlay_text_, "GUEST SIGN IN\nWait Please...");
    // Answers come through the frame's dispatch, so the overlay is up when Show returns.
    EXPECT_EQ(prepare_calls_, c.ends_at_once ? 1 : 0);
    EXPECT_EQ(game::Waiting::holders(), c.ends_at_once ? 0 : 1);
    if (c.silent_for_s > 0) {
      // 3.9 seconds at 60 frames each make 234 frames, which stops just short of the four-second
      // limit.
      fake_->pump(static_cast<int>(c.silent_for_s * 60));
      EXPECT_EQ(game::Waiting::holders(), 1);
      EXPECT_TRUE(Dialog_login::isProcess);
      EXPECT_EQ(prepare_calls_, 0);
    }
    // The frame limit keeps a sign-in that never ends from hanging the test; reaching it stops the
    // whole table, not just this case.
    ASSERT_TRUE(fake_->pump_until([&] { return prepare_calls_ > 0; }, 600));
    // A late or second answer must not start anything again.
    fake_->pump(120);

    // The hook's count and the chain's count are checked separately, since either could be wrong
    // while the other is right.
    EXPECT_EQ(prepare_calls_, 1);
    EXPECT_EQ(chain_prepares_, 1);
    EXPECT_EQ(prepare_thread_, std::this_thread::get_id());
    EXPECT_TRUE(states::prepare_running());
    EXPECT_FALSE(eng::Log::seen("states.Prepare: already started"));
    EXPECT_EQ(game::Waiting::holders(), 0);
    EXPECT_FALSE(game::Waiting::ob);
    EXPECT_EQ(overlay_shows_, 1);
    // The first flag was read at the moment of the hand-over and the second is read now, so the
    // process must have ended before start-up went on, not merely by the end.
    EXPECT_FALSE(process_at_prepare_);
    EXPECT_FALSE(Dialog_login::isProcess);
    EXPECT_FALSE(Dialog_login::signing_in());

    EXPECT_EQ(nanoo::userInfo, c.userInfo);
    EXPECT_EQ(nanoo::isLogin, c.isLogin);
    EXPECT_EQ(nanoo::openid(), c.openid);
    EXPECT_EQ(nanoo::nickname(), c.nickname);
    EXPECT_EQ(game::userData::account_type(), c.account_type);
    EXPECT_EQ(nanoo::account_type(), c.account_type);
    // The attempt is counted even when the backend refuses it, so the refused case expects one put
    // as well.
    EXPECT_EQ(fake_->count(BackendCall::NicknamePut), c.nickname_puts);
    if (c.nickname_puts > 0) {
      const auto put = fake_->last(BackendCall::NicknamePut);
      EXPECT_EQ(put.args["nickname"], "G-5f2c91");
      // The put must ask the backend to check whether the name exists already.
      EXPECT_EQ(put.args["check_exists"], true);
    }
  }
}

TEST_F(GuestSignIn, AFailingSignInIsRetriedWithGrowingPausesThenThePlayerMayRetryOrGoOn) {
  // SetUp turns retries off, so each block here sets the bound again.
  game::settings::signin_retry_s = 6;
  // Frames advance the clock the pauses wait on; the double answers within each frame.
  auto frame = [&] {
    // The game and the fake keep separate time. Both move by a tenth of a second per frame, so
    // pauses and answers stay in step.
    test::frames(1, 0.1);
    fake_->pump(1, 0.1);
  };
  {
    SCOPED_TRACE("two failures, then the backend is back");
    // Scripted replies are used up in order, one per call: two refusals and then the success.
    fake_->script(BackendCall::SignInGuest, FakeReply::failure("STORE_UNAVAILABLE"));
    fake_->script(BackendCall::SignInGuest, FakeReply::failure("STORE_UNAVAILABLE"));
    fake_->script(BackendCall::SignInGuest, FakeReply::success(kGuest));
    Dialog_login::Show("title");
    // 200 frames are 20 seconds of game time, far more than the pauses of 1 and 2 seconds that
    // come before the third attempt.
    for (int i = 0; i < 200 && prepare_calls_ == 0; ++i) frame();
    EXPECT_EQ(prepare_calls_, 1);
    EXPECT_EQ(fake_->count(BackendCall::SignInGuest), 3);
    EXPECT_EQ(asks_, 0) << "the player is not bothered while a retry still works";
    EXPECT_TRUE(nanoo::isLogin);
  }
  // Gives the second block a new fake with no recorded calls and counters at zero, without which
  // the totals below would include the first block.
  TearDown();
  SetUp();
  game::settings::signin_retry_s = 6;
  {
    SCOPED_TRACE("always failing: asked after the bounded wait, tries again once, then goes on");
    // One yes and then a no, which makes two full rounds of attempts.
    retry_answers_ = 1;
    // A standing reply instead of a scripted one, so it answers every attempt however many are
    // made.
    fake_->set_reply(BackendCall::SignInGuest, FakeReply::failure("STORE_UNAVAILABLE"));
    Dialog_login::Show("title");
    int frames = 0;
    for (; frames < 2000 && prepare_calls_ == 0; ++frames) frame();
    EXPECT_EQ(prepare_calls_, 1) << "start-up went on";
    EXPECT_EQ(asks_, 2);
    // 1 + 2 + 3 s of pauses in each of the two rounds (the last cut to the 6 s bound).
    EXPECT_GE(frames, 2 * 60);
    // Six seconds of pauses are 60 frames a round; the upper limit leaves 20 more per round for
    // answers and dispatch.
    EXPECT_LE(frames, 2 * 80);
    // Each round makes one attempt at once and one after each of its three pauses, so two rounds
    // make eight.
    EXPECT_EQ(fake_->count(BackendCall::SignInGuest), 2 * 4);
    EXPECT_EQ(overlay_shows_, 2) << "the overlay came back for the retry the player asked for";
    EXPECT_EQ(game::Waiting::holders(), 0);
    EXPECT_FALSE(nanoo::isLogin);
    EXPECT_TRUE(eng::Log::seen("guest sign-in still fails (STORE_UNAVAILABLE)"));
  }
}

TEST_F(GuestSignIn, TheLogNamesTheCallStatusAndErrorCodeButNeverTheAnswer) {
  struct Case {
    const char* name;
    FakeReply reply;
    const char* status_line;
  };
  json secret = kGuest;
  // A made-up session value that nothing else in the test contains, so finding it in the log can
  // only mean the answer was written there.
  secret["session"] = "tok-9d8e7f31";
  const Case cases[] = {
      {"success", FakeReply::success(secret), "SUCCESS"},
      {"failure", FakeReply::failure("30007").with_member("session", "tok-9d8e7f31"), "30007"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    fake_->script(BackendCall::SignInGuest, c.reply);
    fake_->set_reply(BackendCall::NicknamePut, FakeReply::success({{"nickname", "G-5f2c91"}}));
    // Opened after SetUp and before Show, so the capture covers the sign-in itself.
    test::LogCapture log;

    Dialog_login::Show("title");
    ASSERT_TRUE(fake_->pump_until([&] { return prepare_calls_ > 0; }, 600));

    EXPECT_TRUE(log.has({"sign_in_guest", c.status_line})) << log.dump();
    EXPECT_TRUE(log.has({"# GUEST SIGN IN."})) << log.dump();
    // The failure reply carries the session value as well, so both paths are checked for leaking
    // it.
    EXPECT_EQ(log.count({"tok-9d8e7f31"}), 0) << log.dump();
    // The key is searched for with its quotes, the way it would look if the answer's JSON had been
    // printed.
    EXPECT_EQ(log.count({"\"openID\""}), 0) << log.dump();
  }
}

TEST(BackendClient, PreTakesTheInstalledClientAndFailsWithoutOne) {
  test::fresh_game();
  auto fake = std::make_shared<FakeBackend>();
  eng::Backend::install(fake);
  eng::Task<void> with = nanoo::Pre();
  // No frame has run, so Pre must finish without suspending.
  ASSERT_TRUE(with.done());
  EXPECT_FALSE(with.failed());
  EXPECT_EQ(nanoo::plugin, fake);

  eng::Backend::install(nullptr);
  // Without this the client taken in the first half could still be held, and the null check below
  // would not show what the second Pre did.
  nanoo::Reset();
  eng::Task<void> without = nanoo::Pre();
  ASSERT_TRUE(without.done());
  EXPECT_TRUE(without.failed());
  EXPECT_EQ(nanoo::plugin, nullptr);
  // The task keeps the error instead of throwing it from Pre; it comes out when the result is
  // asked for.
  EXPECT_THROW(without.result(), std::runtime_error);
  test::fresh_game();
}

TEST(BackendClient, TheUserInfoReadsItsAbsentValuesBeforeAnySignIn) {
  test::fresh_game();
  EXPECT_EQ(nanoo::openid(), "-");
  EXPECT_EQ(nanoo::userCountry(), "-");
  // This is the same text an account without a nickname carries, while the open id and the country
  // use a dash.
  EXPECT_EQ(nanoo::nickname(), "unknown");
  EXPECT_FALSE(nanoo::isLogin);
}

TEST(LoginDialog, PreHidesTheDialogUnderTheUiRoot) {
  test::fresh_game();
  eng::Scene& scene = eng::Scene::main();
  eng::GameObject* canvas = scene.create("canvas");
  eng::GameObject* ui = scene.create("ui", canvas);
  eng::GameObject* dialog = scene.create("dialog_login", ui);
  // Checks that the dialog starts out visible, so that the hidden state below must be the work of
  // Pre.
  ASSERT_TRUE(dialog->active_self());

  Dialog_login::Pre();

  EXPECT_FALSE(dialog->active_self());
  EXPECT_EQ(Dialog_login::tr.get(), dialog);
  test::fresh_game();
}

// The real embedded service in a fresh data folder: a first launch signs in and names the
// player after the open id; the next launch finds the same account with that name.
TEST(GuestSignInEndToEnd, AFreshInstallSignsInAndTakesItsOpenIdAsNickname) {
  // Lives outside the loop so that both launches open the same database file.
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string db = dir.file("backend.sqlite");

  std::string first_openid;
  for (int launch = 0; launch < 2; ++launch) {
    SCOPED_TRACE(launch == 0 ? "first launch" : "second launch");
    // Clears the state in memory at each launch, so the second one can only learn the account from
    // what is stored on disk.
    test::fresh_game();
    // The country comes from the locale: "ko_KR.UTF-8" must end up as "KR" in the user info.
    auto backend = std::make_shared<eng::EmbeddedBackend>(
        eng::EmbeddedBackendOptions{.db_path = db, .locale = "ko_KR.UTF-8"});
    ASSERT_TRUE(backend->store_ok());
    eng::Backend::install(backend);
    int prepares = 0;
    // Replaces the real Prepare with a counter, so the rest of start-up does not run here.
    Dialog_login::calls().states_Prepare = [&] { ++prepares; };

    Dialog_login::Show("title");
    ASSERT_TRUE(test::frames_until([&] { return prepares > 0; }, 200));
    // Leaves time for a second hand-over to appear before the count is checked.
    test::frames(10);

    EXPECT_EQ(prepares, 1);
    EXPECT_TRUE(nanoo::isLogin);
    EXPECT_EQ(game::userData::account_type(), "guest");
    EXPECT_EQ(nanoo::userCountry(), "KR");
    const std::string openid = nanoo::openid();
    EXPECT_NE(openid, "-");
    EXPECT_GE(openid.size(), 16u);
    EXPECT_EQ(nanoo::nickname(), openid);
    // The first launch records the id, and the comparison after it only has weight on the second.
    if (launch == 0) first_openid = openid;
    EXPECT_EQ(openid, first_openid);

    // Asks the backend directly, because the nickname in userInfo becomes the open id even when
    // the put is refused.
    auto stored = eng::run_backend_call([&](eng::BackendCallback done) { backend->nickname_get(done); });
    // Two separate checks: that the call gave an answer at all, and then that the answer was a
    // success.
    ASSERT_TRUE(stored.has_value());
    ASSERT_TRUE(stored->ok()) << stored->error_code;
    EXPECT_EQ(stored->values["nickname"], openid);

    eng::Backend::install(nullptr);
  }
  test::fresh_game();
}

}  // namespace
