// The server clock against a real local HTTP server: good, missing and garbage "date" headers,
// error statuses, a refused connection and a server that never answers; and its fallbacks.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "kit/settings.h"
#include "kit/time.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "tests/support/fresh_game.h"
#include "tests/support/local_http_server.h"
#include "tests/support/utc.h"

namespace {

using game::DateTime;
using game::time;
using namespace std::chrono;

using test::utc;

// The web page's time in the tests, and a device clock two hours behind it.
const DateTime kWebTime = utc(2025, 3, 8, 12, 0, 0);
// The same instant as kWebTime in the form an HTTP server sends. The tests compare one with the
// other, so change both together.
const char* kWebDate = "Sat, 08 Mar 2025 12:00:00 GMT";
const DateTime kDeviceTime = utc(2025, 3, 8, 10, 0, 0);

// Each test talks to a real server on its own thread while the game side runs in frames on the
// test thread. The clock's checkedTime and offset are static, so SetUp and TearDown both go
// through fresh_game.
class ServerClock : public testing::Test {
 protected:
  void SetUp() override {
    test::fresh_game();
    // The lambda reads device_ on each call, so a test moves the device clock just by assigning
    // the field.
    eng::App::set_clock([this] { return system_clock::time_point(device_); });
    auto& s = server_.server();
    s.Get("/good", [](const httplib::Request&, httplib::Response& r) {
      r.set_header("Date", kWebDate);
      r.set_content("ok", "text/plain");
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& r) { r.set_content("ok", "text/plain"); });
    s.Get("/empty", [](const httplib::Request&, httplib::Response& r) {
      r.set_header("Date", "");
      r.set_content("ok", "text/plain");
    });
    s.Get("/garbage", [](const httplib::Request&, httplib::Response& r) {
      r.set_header("Date", "sometime last tuesday");
      r.set_content("ok", "text/plain");
    });
    // Well formed, but February has no 31st, so only a calendar check can refuse it.
    s.Get("/impossible", [](const httplib::Request&, httplib::Response& r) {
      r.set_header("Date", "Sun, 31 Feb 2025 12:00:00 GMT");
      r.set_content("ok", "text/plain");
    });
    s.Get("/error", [](const httplib::Request&, httplib::Response& r) {
      r.status = 500;
      r.set_header("Date", kWebDate);
      r.set_content("broken", "text/plain");
    });
    // Polls every 10 ms for up to 1000 rounds, about ten seconds, far beyond the half-second total
    // time-out set below. The cap ends the handler even if nobody sets release_.
    s.Get("/silent", [this](const httplib::Request&, httplib::Response& r) {
      for (int i = 0; i < 1000 && !release_; ++i) std::this_thread::sleep_for(milliseconds(10));
      r.set_content("too late", "text/plain");
    });
    ASSERT_TRUE(server_.start());
    game::settings::clock_connect_timeout_s = 2;
    game::settings::clock_total_timeout_s = 0.5;
  }
  void TearDown() override {
    // Set before the stop, so a /silent handler still in its loop leaves within one 10 ms nap
    // instead of sleeping on through the shutdown.
    release_ = true;
    server_.stop();
    test::fresh_game();
  }

  // One reading of `url`, run to its end by the frame loop.
  DateTime Read(const std::string& url) {
    // The URL has to be in place before the task is created. The failure check is EXPECT, as
    // gtest's ASSERT macros can't be used in a function that returns a value.
    game::settings::clock_url = url;
    auto task = time::getUtcNowFromWeb();
    EXPECT_TRUE(test::frames_until([&] { return task.done(); }));
    return task.result();
  }
  // Starting a server first yields a port that was free a moment ago. The URL is built before
  // `closed` is destroyed at the return.
  static std::string refused_url() {
    test::LocalHttpServer closed;
    EXPECT_TRUE(closed.start());
    return closed.url("/good");  // nothing listens there once `closed` is gone
  }

  test::LocalHttpServer server_;
  // Atomic because the server's thread reads it while the test thread writes it.
  std::atomic<bool> release_{false};
  DateTime device_ = kDeviceTime;
};

TEST_F(ServerClock, AGoodDateHeaderSetsTheClock) {
  // The device clock says 10:00 here, so a result of 12:00 can only come from the header.
  EXPECT_EQ(Read(server_.url("/good")), kWebTime);
  EXPECT_EQ(time::checkedTime, kWebTime);
  EXPECT_EQ(time::offset, 0);
  EXPECT_TRUE(eng::Log::seen(std::string("TIME. SUCCESS. GMT TIME : ") + kWebDate));
}

TEST_F(ServerClock, EveryFailedReadingFallsBackToTheDeviceClock) {
  struct Case {
    const char* what;
    std::string url;
    const char* log;
  } cases[] = {
      {"missing date", server_.url("/missing"), "TIME. FAIL. DEVICE TIME : 20250308100000"},
      {"empty date", server_.url("/empty"), "TIME. FAIL. DEVICE TIME"},
      {"garbage date", server_.url("/garbage"), "Date parsing error: "},
      {"impossible date", server_.url("/impossible"), "Date parsing error: no such date"},
      {"status 500", server_.url("/error"), "TIME. FAIL. DEVICE TIME"},
      {"connection refused", refused_url(), "TIME. FAIL. DEVICE TIME"},
      {"no answer within the time-out", server_.url("/silent"), "TIME. FAIL. DEVICE TIME"},
  };
  // The log history, checkedTime and offset outlast a reading. Without these resets a case could
  // match the log line of the one before, or count on from an earlier reading instead of falling
  // back to the device.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Log::clear_history();
    time::checkedTime = DateTime{};
    time::offset = 0;
    // The /error page carries a valid date of 12:00, so getting 10:00 back shows that the status
    // outranks the header.
    EXPECT_EQ(Read(c.url), kDeviceTime);
    EXPECT_TRUE(eng::Log::seen(c.log));
    EXPECT_FALSE(eng::Log::seen("TIME. SUCCESS"));
  }
}

TEST_F(ServerClock, AFailureAfterAGoodReadingKeepsCountingFromThatReading) {
  time::checkedTime = kWebTime;
  // The offset is in seconds: 12:00:00 plus 30 gives 12:00:30, which is later than the device's
  // 10:00:00 and so wins.
  time::offset = 30;
  EXPECT_EQ(Read(server_.url("/missing")), kWebTime + seconds{30});
}

TEST_F(ServerClock, AFailureWithADeviceClockAheadOfTheLastReadingTakesTheDeviceClock) {
  time::checkedTime = kWebTime;
  // Now the device says 13:00 against a last reading of 12:00. Together with the test above, this
  // pins the rule that a failed reading yields the later of the two.
  device_ = kWebTime + hours{1};
  EXPECT_EQ(Read(refused_url()), kWebTime + hours{1});
}

TEST_F(ServerClock, CheckSetsTheReadingAndSkipsThePageWhileTheDeviceAgrees) {
  game::settings::clock_url = server_.url("/good");
  // The device has to match the page, or isCorrectTime would be false after the first reading and
  // the second Check would ask the page again.
  device_ = kWebTime;
  auto first = time::Check();
  ASSERT_TRUE(test::frames_until([&] { return first.done(); }));
  EXPECT_EQ(time::checkedTime, kWebTime);
  ASSERT_TRUE(time::isCorrectTime());

  eng::Log::clear_history();
  auto second = time::Check();
  // Done without a single frame having run, so Check returned early and waited for no answer.
  EXPECT_TRUE(second.done());
  EXPECT_FALSE(eng::Log::seen("TIME."));
}

// The window is open at both ends: a device 59 seconds ahead or behind still counts, 60 seconds
// ahead doesn't. Before any reading the answer is false.
TEST_F(ServerClock, IsCorrectTimeHoldsForAMinuteAfterAReadingOnly) {
  EXPECT_FALSE(time::isCorrectTime());
  time::checkedTime = kWebTime;
  device_ = kWebTime + seconds{59};
  EXPECT_TRUE(time::isCorrectTime());
  device_ = kWebTime - seconds{59};
  EXPECT_TRUE(time::isCorrectTime());
  device_ = kWebTime + seconds{60};
  EXPECT_FALSE(time::isCorrectTime());
}

TEST_F(ServerClock, NowAddsTheUnscaledTimeSinceTheReadingAndTodayIsItsMidnight) {
  game::settings::clock_url = refused_url();
  // A tenth of a second short of midnight, so the 0.1 s frame below carries the clock to exactly
  // 00:00:00 on the 9th, and today() moves with it.
  time::checkedTime = utc(2025, 3, 8, 23, 59, 59) + milliseconds{900};
  time::offset = 0;
  EXPECT_EQ(time::today(), utc(2025, 3, 8));
  eng::GameObject* sys = eng::Scene::main().create("_system");
  auto* clock = sys->add_component<time>();
  clock->isChecking = true;
  eng::Scene::main().frame(0.1);  // the clock's first frame
  EXPECT_EQ(time::now(), utc(2025, 3, 9));
  EXPECT_EQ(time::today(), utc(2025, 3, 9));
}

// The page gives the same noon each time, so checkedTime can't tell a second reading from the
// first. The cleared log can: a new success line must come from a new request.
TEST_F(ServerClock, TheClockReadsThePageAgainAfterTwoMinutes) {
  game::settings::clock_url = server_.url("/good");
  eng::GameObject* sys = eng::Scene::main().create("_system");
  sys->add_component<time>();
  ASSERT_TRUE(test::frames_until([] { return time::checkedTime == kWebTime; }));
  eng::Log::clear_history();
  // One-second frames, one more than the 120 that make two minutes.
  for (int i = 0; i < 121; ++i) eng::Scene::main().frame(1.0);
  ASSERT_TRUE(test::frames_until([] { return eng::Log::seen("TIME. SUCCESS"); }));
  EXPECT_EQ(time::checkedTime, kWebTime);  // the test server's page always says noon
}

// The second form has a two-digit year, where 94 means 1994 and 25 means 2025. The third pads the
// day with a blank and names no zone. Blanks around the text are ignored.
TEST(HttpDate, TheThreeHttpDateFormsReadAsUtc) {
  const DateTime want = utc(1994, 11, 6, 8, 49, 37);
  EXPECT_EQ(time::ParseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT"), want);
  EXPECT_EQ(time::ParseHttpDate("Sunday, 06-Nov-94 08:49:37 GMT"), want);
  EXPECT_EQ(time::ParseHttpDate("Sun Nov  6 08:49:37 1994"), want);
  EXPECT_EQ(time::ParseHttpDate("  Sun, 06 Nov 1994 08:49:37 GMT "), want);
  EXPECT_EQ(time::ParseHttpDate("Tuesday, 04-Mar-25 01:02:03 GMT"), utc(2025, 3, 4, 1, 2, 3));
  // Mostly one defect per text: a missing time or zone, a zone other than GMT, an unknown month,
  // hour 24, trailing text, day 32. The reason is optional for the caller, but a refusal must fill
  // it in when asked.
  for (const char* bad : {"", "GMT", "Sun, 06 Nov 1994", "Sun, 06 Nov 1994 08:49:37", "Sun, 06 Nov 1994 08:49:37 PST",
                          "Sun, 06 Foo 1994 08:49:37 GMT", "Sun, 06 Nov 1994 24:00:00 GMT", "Sun, 06 Nov 1994 08:49:37 GMT x",
                          "1994-11-06T08:49:37Z", "Sun, 32 Nov 1994 08:49:37 GMT"}) {
    std::string why;
    EXPECT_FALSE(time::ParseHttpDate(bad, &why)) << bad;
    EXPECT_FALSE(why.empty()) << bad;
  }
}

}  // namespace
