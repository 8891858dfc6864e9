// Every backend call answers once, on the main thread, later than the call, or fails by time-out.
#include "platform/backend/backend.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "platform/backend/embedded_backend.h"
#include "platform/backend/embedded_store.h"
#include "platform/core/dispatch.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "tests/support/fake_backend.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

using json = nlohmann::ordered_json;

// Each coupon redeems once per account, so every coupon call takes the next one.
int g_coupon_serial = 0;
// A test can redeem this many coupons through the real backend. The delay test uses five, one for
// each mode, so a longer list of modes may need more.
constexpr int kCoupons = 10;

// One row for each backend call. The start function hides the differing arguments so that the
// tests can loop over the whole interface. The call value must name the same call that start
// makes, because replies are scripted by it.
struct CallCase {
  BackendCall call;
  std::function<void(Backend&, BackendCallback, BackendCallOptions)> start;
  const char* member;  // one member of the success answer
};

// The order matters when the calls reach the real backend. NicknamePut sets the name that
// NicknameGet and NicknameExists ask about, and LeaderboardRecord posts the record that
// LeaderboardShow reads. LeaderboardDelete comes last because it removes that record; the next
// pass over the table posts it again.
const CallCase kCalls[] = {
    {BackendCall::SignInGuest, [](Backend& b, BackendCallback cb, BackendCallOptions o) { b.sign_in_guest(cb, o); },
     "openID"},
    {BackendCall::StorageSave,
     [](Backend& b, BackendCallback cb, BackendCallOptions o) { b.storage_save("savedata", "|||||abc", true, cb, o); },
     "StorageKey"},
    {BackendCall::StorageLoad,
     [](Backend& b, BackendCallback cb, BackendCallOptions o) { b.storage_load("savedata", cb, o); }, "StorageKey"},
    {BackendCall::WalletGet, [](Backend& b, BackendCallback cb, BackendCallOptions o) { b.wallet_get("GE", cb, o); },
     "amount"},
    {BackendCall::WalletGetAll, [](Backend& b, BackendCallback cb, BackendCallOptions o) { b.wallet_get_all(cb, o); },
     "items"},
    {BackendCall::WalletSet,
     [](Backend& b, BackendCallback cb, BackendCallOptions o) { b.wallet_set({{"GE", 120}, {"DI", 60}}, cb, o); },
     "Items"},
    {BackendCall::WalletCharge,
     [](Backend& b, BackendCallback cb, BackendCallOptions o) { b.wallet_charge({{"DD", 5}}, cb, o); }, "Items"},
    {BackendCall::WalletSubtract,
     [](Backend& b, BackendCallback cb, BackendCallOptions o) { b.wallet_subtract("GE", 0, cb, o); }, "amount"},
    {BackendCall::WalletInit, [](Backend& b, BackendCallback cb, BackendCallOptions o) { b.wallet_init(cb, o); },
     "Items"},
    {BackendCall::NicknamePut,
     [](Backend& b, BackendCallback cb, BackendCallOptions o) { b.nickname_put("RedFox7", true, cb, o); }, "nickname"},
    {BackendCall::NicknameGet, [](Backend& b, BackendCallback cb, BackendCallOptions o) { b.nickname_get(cb, o); },
     "nickname"},
    {BackendCall::NicknameExists,
     [](Backend& b, BackendCallback cb, BackendCallOptions o) { b.nickname_exists("RedFox7", cb, o); }, "status"},
    {BackendCall::CouponUse,
     [](Backend& b, BackendCallback cb, BackendCallOptions o) {
       // The serial moves on at every start, even when a scripted answer keeps the call from the
       // real backend, so one test does not send the same code twice.
       b.coupon_use("GIFT" + std::to_string(g_coupon_serial++), cb, o);
     },
     "Items"},
    {BackendCall::LeaderboardRecord,
     [](Backend& b, BackendCallback cb, BackendCallOptions o) { b.leaderboard_record("main", "RedFox7", 1310, "0_-5500_KR", cb, o); },
     "RecordId"},
    {BackendCall::LeaderboardRange,
     [](Backend& b, BackendCallback cb, BackendCallOptions o) { b.leaderboard_range("main", 0, 20, cb, o); }, "Items"},
    {BackendCall::LeaderboardShow,
     [](Backend& b, BackendCallback cb, BackendCallOptions o) { b.leaderboard_show("main", "RedFox7", cb, o); },
     "Rank"},
    {BackendCall::LeaderboardDelete,
     [](Backend& b, BackendCallback cb, BackendCallOptions o) { b.leaderboard_delete("main", "RedFox7", cb, o); },
     "RecordId"},
};

// What one call's callback saw.
struct Seen {
  int calls = 0;
  bool on_main_thread = false;
  BackendResult result;
};

// The callback shares ownership of Seen, so an answer that arrives late still has somewhere to
// write. A second answer would overwrite the result, which is why the tests check the count as
// well.
BackendCallback recorder(std::shared_ptr<Seen> seen) {
  return [seen](const BackendResult& r) {
    ++seen->calls;
    seen->on_main_thread = Dispatch::is_main_thread();
    seen->result = r;
  };
}

// Puts a FakeBackend in front of a real EmbeddedBackend on a new database file. A delegated reply
// comes from the real backend, with the timing or damage that the script adds, while other
// scripted replies need no backend. SetUp prepares what the delegated calls need: a signed-in
// guest, a board record and unused coupons.
class BackendContractTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    // The dispatch queue is shared by the whole process, so callbacks left by an earlier test
    // would otherwise run in this one.
    Dispatch::clear();
    real_ = std::make_shared<EmbeddedBackend>(EmbeddedBackendOptions{.db_path = dir_.file("backend.sqlite"),
                                                                     .locale = "en_US"});
    // The sign-in must come first, because the embedded backend refuses account calls until it has
    // succeeded.
    auto signed_in = run_backend_call([&](BackendCallback cb) { real_->sign_in_guest(cb); });
    ASSERT_TRUE(signed_in && signed_in->ok());
    // Data the reads and deletes find.
    run_backend_call([&](BackendCallback cb) { real_->leaderboard_record("main", "RedFox7", 1, "", cb); });
    // Coupons are added straight through a second store on the same file, the way the operator of
    // a service would do it.
    EmbeddedStore operator_side({.db_path = dir_.file("backend.sqlite")});
    g_coupon_serial = 0;
    for (int i = 0; i < kCoupons; ++i) ASSERT_TRUE(operator_side.coupon_add("GIFT" + std::to_string(i), "1001", 1));
    fake_ = std::make_unique<FakeBackend>(real_);
  }
  // Drops callbacks that are still queued before the fixture's members are destroyed.
  void TearDown() override { Dispatch::clear(); }

  test::TempDir dir_;
  std::shared_ptr<EmbeddedBackend> real_;
  std::unique_ptr<FakeBackend> fake_;
};

TEST_F(BackendContractTest, EveryCallAnswersOnceOnTheMainThreadAfterADelayOrFromAForeignThread) {
  struct Mode {
    const char* name;
    FakeReply reply;
    int frames_before;  // frames during which the callback must not have run yet
  };
  // The waiting frames are one fewer than the delay: 4 for a delay of 5 frames, and 29 for 0.5
  // seconds, which is 30 frames at 60 a second. A mode without a delay has 0, as its answer may
  // come on the first frame.
  const Mode modes[] = {
      {"delegated", FakeReply::delegate(), 0},
      {"delayed by frames", FakeReply::delegate().after_frames(5), 4},
      {"delayed by seconds", FakeReply::delegate().after_seconds(0.5), 29},
      {"from a foreign thread", FakeReply::delegate().from_foreign_thread(), 0},
      {"delayed, from a foreign thread", FakeReply::delegate().after_frames(3).from_foreign_thread(), 2},
  };
  for (const auto& mode : modes) {
    for (const auto& c : kCalls) {
      SCOPED_TRACE(std::string(mode.name) + " " + std::string(backend_call_name(c.call)));
      fake_->script(c.call, mode.reply);
      auto seen = std::make_shared<Seen>();
      c.start(*fake_, recorder(seen), {});
      // An answer inside the call would run the callback before the caller has finished the
      // statement that started it.
      EXPECT_EQ(seen->calls, 0) << "answered inside the call";
      for (int i = 0; i < mode.frames_before; ++i) fake_->pump();
      EXPECT_EQ(seen->calls, 0) << "answered before its delay";
      // The frame limit turns a lost answer into a failure instead of an endless loop.
      ASSERT_TRUE(fake_->pump_until([&] { return seen->calls > 0; }, 120));
      // A few more frames give a repeated answer the chance to show up before the count is
      // checked.
      fake_->pump(3);
      EXPECT_EQ(seen->calls, 1);
      EXPECT_TRUE(seen->on_main_thread);
      EXPECT_TRUE(seen->result.ok()) << seen->result.error_code;
      EXPECT_TRUE(seen->result.values.contains(c.member));
      // Together with the main-thread check above, this shows that the reply was handed over on
      // another thread and the callback was still moved to the main one.
      if (mode.reply.foreign_thread) {
        EXPECT_NE(fake_->delivery_threads().back(), std::this_thread::get_id());
      }
    }
  }
  // One wallet_set for each of the five modes; the number must follow the list of modes.
  EXPECT_EQ(fake_->count(BackendCall::WalletSet), 5);
  // The second item is the DI pair from the table, so the arguments arrive in the order they were
  // given.
  EXPECT_EQ(fake_->last(BackendCall::WalletSet).args["items"][1],
            json::parse(R"({"currency_code":"DI","currency_amount":60})"));
}

TEST_F(BackendContractTest, EveryCallReportsAnInjectedFailureWithItsErrorCode) {
  for (const auto& c : kCalls) {
    SCOPED_TRACE(std::string(backend_call_name(c.call)));
    // The failure also comes from a foreign thread, so the error path has to make the same move to
    // the main thread as a success.
    fake_->script(c.call, FakeReply::failure("30007").from_foreign_thread());
    auto seen = std::make_shared<Seen>();
    c.start(*fake_, recorder(seen), {});
    ASSERT_TRUE(fake_->pump_until([&] { return seen->calls > 0; }, 10));
    EXPECT_TRUE(seen->on_main_thread);
    EXPECT_FALSE(seen->result.ok());
    EXPECT_EQ(seen->result.error_code, "30007");
    // The code is in the value map as well as in error_code, so a caller can read it from either.
    EXPECT_EQ(seen->result.values["ErrorCode"], "30007");
  }
}

TEST_F(BackendContractTest, ACallThatNeverAnswersFailsWithTimeoutOnceItsTimeIsUp) {
  for (const auto& c : kCalls) {
    SCOPED_TRACE(std::string(backend_call_name(c.call)));
    fake_->script(c.call, FakeReply::never());
    auto seen = std::make_shared<Seen>();
    double start = fake_->now();
    c.start(*fake_, recorder(seen), {.timeout_seconds = 2});
    // 600 frames are 10 seconds at 60 a second, well past the time-out of 2.
    ASSERT_TRUE(fake_->pump_until([&] { return seen->calls > 0; }, 600));
    EXPECT_GE(fake_->now() - start, 2.0);
    // The upper limit allows about six frames of delay after the time is up.
    EXPECT_LT(fake_->now() - start, 2.1);
    EXPECT_TRUE(seen->on_main_thread);
    EXPECT_EQ(seen->result.status, kBackendFailure);
    EXPECT_EQ(seen->result.error_code, backend_error::kTimeout);
    fake_->pump(10);
    EXPECT_EQ(seen->calls, 1);
  }
}

TEST_F(BackendContractTest, AnAnswerAfterTheTimeOutIsDroppedAndAnAnswerInTimeCancelsIt) {
  fake_->script(BackendCall::WalletGetAll, FakeReply::delegate().after_seconds(5));
  auto late = std::make_shared<Seen>();
  fake_->wallet_get_all(recorder(late), {.timeout_seconds = 1});
  // Six seconds of frames pass both the time-out at 1 second and the late answer at 5.
  fake_->pump(6 * 60);
  // Nothing is held any more, so the late answer really was let go. Without this check, a count of
  // one could just mean that it was still waiting.
  EXPECT_EQ(fake_->held(), 0);
  EXPECT_EQ(late->calls, 1);
  EXPECT_EQ(late->result.error_code, backend_error::kTimeout);

  fake_->script(BackendCall::WalletGetAll, FakeReply::delegate().after_seconds(0.5));
  auto in_time = std::make_shared<Seen>();
  fake_->wallet_get_all(recorder(in_time), {.timeout_seconds = 1});
  // Runs well past the 1 second limit, so a timer that was still active after the answer would
  // show as a second call.
  fake_->pump(3 * 60);
  EXPECT_EQ(in_time->calls, 1);
  EXPECT_TRUE(in_time->result.ok());
}

TEST(BackendContract, WithoutAClockOfItsOwnATimeOutFollowsTheEngineUnscaledTime) {
  Dispatch::clear();
  Time::reset();
  Time::set_time_scale(0);  // paused game time must not stop a time-out
  FakeBackend fake;
  // With no clock set, the time-out has to be measured by Time, which this test advances by hand.
  fake.set_clock(nullptr);
  fake.set_default(FakeReply::never());
  auto seen = std::make_shared<Seen>();
  fake.nickname_get(recorder(seen), {.timeout_seconds = 1});
  // 59 frames of 1/60 second make about 0.983 seconds, just short of the limit.
  for (int frame = 0; frame < 59; ++frame) {
    Time::advance(1.0 / 60);
    Dispatch::run_pending();
  }
  EXPECT_EQ(seen->calls, 0);
  // Sixty additions of 1/60 need not come to exactly 1 in floating point, so two frames are run
  // before the time-out is expected.
  Time::advance(1.0 / 60);
  Dispatch::run_pending();
  Time::advance(1.0 / 60);
  Dispatch::run_pending();
  EXPECT_EQ(seen->calls, 1);
  EXPECT_EQ(seen->result.error_code, backend_error::kTimeout);
  // Time is shared by the process; a scale left at 0 would reach the tests that run later.
  Time::reset();
}

// An implementation that answers twice: the layer keeps only the first.
class TwiceBackend : public FakeBackend {
 protected:
  // Both replies are made at once, inside the hook and before a frame has run, so the second comes
  // while the first may still be waiting for delivery.
  void do_nickname_get(Reply reply) override {
    reply(BackendResult::success({{"nickname", "first"}}));
    reply(BackendResult::success({{"nickname", "second"}}));
  }
};

TEST(BackendContract, ASecondAnswerFromTheImplementationIsDropped) {
  Dispatch::clear();
  TwiceBackend twice;
  auto seen = std::make_shared<Seen>();
  twice.nickname_get(recorder(seen));
  twice.pump(3);
  EXPECT_EQ(seen->calls, 1);
  EXPECT_EQ(seen->result.values["nickname"], "first");
}

TEST_F(BackendContractTest, MalformedAnswersReachTheCallerAsTheyCame) {
  // Pairs a damaged reply with what the caller must still find in it. The layer does not repair or
  // reject a wrong shape, so code that reads an answer has to check that members are present and
  // have the right type.
  struct Case {
    const char* what;
    BackendCall call;
    FakeReply reply;
    std::function<void(const BackendResult&)> check;
  };
  const Case cases[] = {
      {"a failure without a value map", BackendCall::SignInGuest,
       FakeReply::answer({.status = "FAILURE", .error_code = "", .raw = "", .values = nullptr}),
       [](const BackendResult& r) {
         EXPECT_FALSE(r.ok());
         EXPECT_FALSE(r.has_values());
       }},
      {"a success without a value map", BackendCall::WalletGetAll, FakeReply::delegate().without_values(),
       [](const BackendResult& r) {
         // The status alone decides ok(), so a success can come without values, and ok() is no
         // proof that there is a map to read.
         EXPECT_TRUE(r.ok());
         EXPECT_TRUE(r.values.is_null());
         EXPECT_EQ(r.raw, "");
       }},
      {"a missing member", BackendCall::SignInGuest, FakeReply::delegate().without_member("openID"),
       [](const BackendResult& r) {
         EXPECT_FALSE(r.values.contains("openID"));
         EXPECT_TRUE(r.values.contains("nickname"));
         // The member must be gone from the raw text too, so that both forms of the answer agree.
         EXPECT_EQ(r.raw.find("openID"), std::string::npos);
       }},
      {"a member of the wrong type", BackendCall::WalletGet, FakeReply::delegate().with_member("amount", "12"),
       [](const BackendResult& r) { EXPECT_TRUE(r.values["amount"].is_string()); }},
      {"items that are not a list", BackendCall::CouponUse, FakeReply::success({{"Items", 7}}),
       [](const BackendResult& r) { EXPECT_TRUE(r.values["Items"].is_number()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fake_->script(c.call, c.reply);
    auto seen = std::make_shared<Seen>();
    // Takes the arguments from the shared table. A call has one row there, so one call is started.
    for (const auto& k : kCalls)
      if (k.call == c.call) k.start(*fake_, recorder(seen), {});
    ASSERT_TRUE(fake_->pump_until([&] { return seen->calls > 0; }, 10));
    c.check(seen->result);
  }
}

TEST_F(BackendContractTest, ACallbackThatRaisesIsLoggedAndStopsAtTheLayer) {
  Log::clear_history();
  fake_->wallet_get("GE", [](const BackendResult&) { throw std::runtime_error("boom in callback"); });
  // If the layer let the exception through, it would leave by way of pump, in the middle of
  // delivering callbacks.
  EXPECT_NO_THROW(fake_->pump(3));
  EXPECT_TRUE(Log::seen("boom in callback"));
}

TEST_F(BackendContractTest, TheLogNamesTheCallStatusAndErrorButNeverTheAnswer) {
  Log::clear_history();
  auto seen = std::make_shared<Seen>();
  // Has no script, so it goes to the real backend and succeeds. The text is a marker that must not
  // turn up in the log.
  fake_->storage_save("savedata", "secret-save-text", true, recorder(seen));
  fake_->script(BackendCall::StorageLoad, FakeReply::failure("E42"));
  fake_->storage_load("savedata", recorder(seen));
  fake_->pump(4);
  EXPECT_TRUE(Log::seen("storage_save: SUCCESS"));
  EXPECT_TRUE(Log::seen("storage_load: FAILURE E42"));
  EXPECT_FALSE(Log::seen("secret-save-text"));
  EXPECT_FALSE(Log::seen(seen->result.raw));
}

TEST(BackendInstall, TheInstalledClientIsReplaceableAndRemovable) {
  // install returns the client it replaces. The test keeps that client and puts it back in its
  // last line, so later tests find the same one as before.
  auto previous = Backend::install(nullptr);
  EXPECT_EQ(Backend::installed(), nullptr);
  auto fake = std::make_shared<FakeBackend>();
  EXPECT_EQ(Backend::install(fake), nullptr);
  EXPECT_EQ(Backend::installed(), fake);
  EXPECT_EQ(Backend::install(previous), fake);
}

TEST(FakeBackendDefaults, AFakeWithoutDelegateOrScriptAnswersNotScripted) {
  Dispatch::clear();
  FakeBackend fake;
  auto seen = std::make_shared<Seen>();
  fake.nickname_get(recorder(seen));
  fake.pump();
  EXPECT_EQ(seen->result.error_code, "NOT_SCRIPTED");
  // One set_reply answers both of the calls that follow it.
  fake.set_reply(BackendCall::NicknameGet, FakeReply::success({{"nickname", "Fox"}}));
  fake.nickname_get(recorder(seen));
  fake.nickname_get(recorder(seen));
  fake.pump();
  // One unscripted answer and two scripted ones.
  EXPECT_EQ(seen->calls, 3);
  EXPECT_EQ(seen->result.values["nickname"], "Fox");
}

}  // namespace
}  // namespace eng
