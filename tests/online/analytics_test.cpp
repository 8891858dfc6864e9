// The analytics hooks, the install day, the play-time tick and the SDK's start.
#include <gtest/gtest.h>

#include <memory>

#include "battle/StageManager.h"
#include "data/prefs.h"
#include "data/userData.h"
#include "kit/Tutorial.h"
#include "kit/settings.h"
#include "kit/states.h"
#include "kit/time.h"
#include "lobby/Lobby.h"
#include "online/Rank.h"
#include "online/anal.h"
#include "online/anal_amplitude.h"
#include "online/nanoo.h"
#include "platform/analytics/analytics.h"
#include "tests/online/rank_world.h"
#include "tests/support/log_capture.h"

namespace {

using game::anal;
using game::states;
using game::userData;
using test::RankWorld;

// Runs a table of calls and looks for one log line per call. The first four cases go through the
// calls() tables of StageManager, Tutorial and Lobby, so they also prove that those tables are
// wired to the analytics code; the rest call anal directly. Arguments appear in the line in call
// order, separated by spaces.
TEST(AnalyticsHooks, EveryHookWritesItsOwnNameWithItsArguments) {
  test::LogCapture log;
  struct Case {
    std::function<void()> call;
    const char* line;
  } cases[] = {
      {[] { game::StageManager::calls().anal_Tracking_startWave(3, 2); }, "Tracking_startWave 3 2"},
      {[] { game::StageManager::calls().anal_Tracking_endWave(3, 2); }, "Tracking_endWave 3 2"},
      {[] { game::Tutorial::calls().anal_TutorialEnd(); }, "Tracking_endTutorial"},
      {[] { game::Lobby::calls().anal_Tracking_endLevel(4); }, "Tracking_endLevel 4"},
      {[] { anal::Tracking_clearMap(7); }, "Tracking_clearMap 7"},
      {[] { anal::Tracking_source("GEM", 12, "BATTLE", "reward"); }, "Tracking_source GEM 12 BATTLE reward"},
      {[] { anal::Tracking_progressTutorial(5); }, "Tracking_progressTutorial 5"},
      {[] { anal::Tracking_failMap(2, 9); }, "Tracking_failMap 2 9"},
      {[] { anal::Tracking_sink("DIAMOND", 30, "SHOP", "4"); }, "Tracking_sink DIAMOND 30 SHOP 4"},
      {[] { anal::Tracking_ad("rewarded", "bank", true); }, "Tracking_ad rewarded bank true"},
      {[] { anal::Tracking_sell("1003"); }, "Tracking_sell 1003"},
      {[] { anal::Track_system("system line"); }, "system line"},
  };
  for (const Case& c : cases) {
    // Cleared before every case, so a line left by an earlier call cannot satisfy this one.
    log.clear();
    c.call();
    EXPECT_TRUE(log.has({c.line})) << c.line << "\n" << log.dump();
  }
}

class Analytics : public ::testing::Test {
 protected:
  // The fixture keeps its own shared pointer to the SDK, so a test can ask it what it was started
  // with after the game code has used it.
  RankWorld w;
  std::shared_ptr<eng::EmbeddedAnalytics> sdk = std::make_shared<eng::EmbeddedAnalytics>();
  void SetUp() override {
    eng::Analytics::install(sdk);
    w.finish(anal::Pre());
  }
  // The installed SDK is process-wide, so it is taken out again before the next test.
  void TearDown() override { eng::Analytics::install(nullptr); }
};

TEST_F(Analytics, PlayTimeGrowsASecondATickOnlyWhilePlaying) {
  // Five seconds below 1800, so the ten ticks played below cross that value exactly once.
  userData::set_playtime(1795);
  states::isPlay = false;
  // Ticks are raised by hand, which makes a second of play independent of real time.
  for (int i = 0; i < 3; ++i) states::OnTickSec.raise();
  EXPECT_EQ(userData::playtime(), 1795);
  states::isPlay = true;
  for (int i = 0; i < 10; ++i) states::OnTickSec.raise();
  w.frames(5);
  EXPECT_EQ(userData::playtime(), 1805);
  // 1800 was passed once: one post, of the value it had then.
  EXPECT_EQ(w.fake->count(eng::BackendCall::LeaderboardRecord), 1);
  // The row holds 1800 and not the 1805 reached by the end, because the value was posted on the
  // tick that reached it.
  EXPECT_EQ(w.board(game::Rank::key_leaderboard_playtime),
            (std::vector<std::string>{RankWorld::row(1, game::nanoo::nickname(), 1800, "")}));
  // A second Pre does not double the tick.
  w.finish(anal::Pre());
  // With the handler subscribed twice this single tick would give 1807.
  states::OnTickSec.raise();
  EXPECT_EQ(userData::playtime(), 1806);
  // The flag is static and would otherwise stay set for later tests.
  states::isPlay = false;
}

TEST_F(Analytics, TheInstallDayIsTheFirstLaunchAndStaysInTheStore) {
  ASSERT_FALSE(game::prefs::Is(anal::KEY_DAY_INSTALL));
  const game::DateTime first = game::time::now();
  states::OnLoad_system.raise();
  // The clock is read before the event is raised, so both sides are cut to whole seconds and a
  // difference below a second does not matter.
  EXPECT_EQ(std::chrono::floor<std::chrono::seconds>(anal::dayInstall), std::chrono::floor<std::chrono::seconds>(first));
  // Two days pass before the second load, so a load that took the current day instead of the
  // stored one would be noticed.
  game::time::checkedTime += std::chrono::hours(48);
  anal::OnLoad();
  EXPECT_EQ(std::chrono::floor<std::chrono::seconds>(anal::dayInstall), std::chrono::floor<std::chrono::seconds>(first));
}

TEST_F(Analytics, TheSdkStartsWithTheKeyFromSettingsAndTheOpenIdAndNeverLogsTheKey) {
  test::LogCapture log;
  game::settings::analytics_project_key = "0123456789abcdef0123456789abcdef";
  game::anal_amplitude::Init();
  EXPECT_TRUE(sdk->started_with("0123456789abcdef0123456789abcdef"));
  EXPECT_EQ(sdk->user_id(), game::nanoo::openid());
  EXPECT_NE(sdk->user_id(), "-");
  // Looks for the first half of the key only, so a partly printed key fails as well.
  EXPECT_FALSE(log.has({"0123456789abcdef"})) << log.dump();
  // The start is still logged, with the length of the key in place of its text.
  EXPECT_TRUE(log.has({"analytics: started", "[redacted, 32 characters]"}));
  EXPECT_TRUE(log.has({"analytics: user id " + game::nanoo::openid()}));

  // After a failed sign-in there is no open id.
  game::nanoo::userInfo = {{"error", "TIMEOUT"}};
  // Starting again replaces the user id, and user info that carries only an error gives the dash
  // instead of keeping the id of the earlier sign-in.
  game::anal_amplitude::Init();
  EXPECT_EQ(sdk->user_id(), "-");
}

}  // namespace
