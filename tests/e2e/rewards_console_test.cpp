// The reward windows and the developer console in the whole game, headless, in a development
// build: the calendar at the title, the flying gift in the lobby and the console typed by keys.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "data/userData.h"
#include "kit/Tutorial.h"
#include "kit/states.h"
#include "kit/time.h"
#include "platform/ads/ad_sdk.h"
#include "platform/app/app.h"
#include "platform/core/time.h"
#include "tests/e2e/screen_check.h"
#include "tests/e2e/startup_support.h"
#include "tests/support/temp_dir.h"

namespace {

// Stands in for what the run does not script: a player who finished the tutorial in an earlier
// run, and a day's first gift check made ten minutes ago, so its cooldown has run.
struct ReturningPlayer : eng::Component {
  bool waited = false;
  void Update() override {
    if (game::userData::isLoaded() && !game::Tutorial::isTutorialClear()) {
      game::userData::data_outgame["IS_TUTORIAL"] = "true";
      game::Tutorial::OnHide();
    }
    if (game::states::isPlay && !waited && game::states::stateScene == "lobby") {
      waited = true;
      game::userData::data_timestamp["LASTTIME_REWARDED_CHAINAD"] =
          game::StampTime::from(game::time::now() - std::chrono::minutes(10));
    }
  }
};

// The device clock agrees with the host's date and runs with the game, as a phone's would.
void set_device_clock() {
  const auto host = game::time::ParseHttpDate(test::TableServer::kClockDate);
  ASSERT_TRUE(host.has_value());
  const auto start = std::chrono::time_point_cast<std::chrono::system_clock::duration>(*host);
  eng::App::set_clock([start] {
    return start + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                       std::chrono::duration<double>(eng::Time::unscaled_time()));
  });
}

void run_at(int width, int height) {
  SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
  eng::AdSdk::install(nullptr);  // a fresh SDK, as a new process has
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  test::TableServer host;
  ASSERT_TRUE(host.start());
  const std::map<std::string, std::string> shots = {{"SHOT_ATTENDANCE", dir.file("attendance.png")},
                                                    {"SHOT_GIFT_BUTTON", dir.file("gift_button.png")},
                                                    {"SHOT_GIFT", dir.file("gift.png")},
                                                    {"SHOT_CONSOLE", dir.file("console.png")}};
  std::map<std::string, std::string> values = shots;
  values["CHAIN_WAIT"] = "30";
  ASSERT_TRUE(test::write_script("rewards_console.script", values, dir.file("run.script")));
  ASSERT_TRUE(test::agree_privacy(dir.file("data")));
  const test::InProcessRun run = test::run_game_in_process(
      dir.file("data"), dir.file("run.script"), host, [](eng::GameObject& o) {
        set_device_clock();
        o.add_component<ReturningPlayer>();
      },
      width, height, true, {std::string(GAME_FIXTURES_DIR) + "/devbuild"});
  if (const char* keep = std::getenv("GAME_KEEP_SCREENSHOTS"))
    for (const auto& [key, path] : shots)
      if (std::filesystem::exists(path))
        std::filesystem::copy_file(path, std::string(keep) + "/" + std::to_string(width) + "_" + key + ".png",
                                 std::filesystem::copy_options::overwrite_existing);
  ASSERT_EQ(run.exit_code, 0) << run.log;
  // A screen wider than 9:16 is letterboxed: the screenshot is the view, without the bars.
  const int view_width = std::min(width, height * 9 / 16);
  for (const auto& [key, path] : shots) test::expect_drawn(path, view_width, height);
  // The calendar's first day and the first gift paid 100 gems each, one popup each.
  EXPECT_EQ(test::occurrences(run.log, "FX INIT : GEM"), 2) << run.log;
  EXPECT_NE(run.log.find("::::::::::::::::::: CHAIN ADS LEVEL ID : 0"), std::string::npos);
  EXPECT_NE(run.log.find("||||| TovelSDK initialized"), std::string::npos);
  EXPECT_NE(run.log.find("get Attribution  "), std::string::npos);
  EXPECT_EQ(run.log.find("gps_adid"), std::string::npos) << "no advertising identifier in the log";
}

TEST(RewardsRun, CalendarGiftAndConsoleOnAPortraitPhone) { run_at(720, 1280); }
TEST(RewardsRun, CalendarGiftAndConsoleOnATablet) { run_at(1200, 1600); }

}  // namespace
