// The gem bank in the whole game, headless: from the title through the lobby's HUD to a deposit,
// its maturity a server day later and the claim, then the keypad, the fund track and the daily
// pass, headless on the 720x1280 portrait screen and on a taller phone, and in the window.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "data/Resource.h"
#include "data/userData.h"
#include "economy/Bank.h"
#include "kit/Tutorial.h"
#include "kit/states.h"
#include "kit/time.h"
#include "tests/e2e/screen_check.h"
#include "tests/e2e/startup_support.h"
#include "tests/support/temp_dir.h"

namespace {

// Stands in for what the script does not do: a player who finished the tutorial and holds 500
// gems, and a server day that passes once the deposit is made and the bank closed.
struct BankPlayer : eng::Component {
  static inline bool paid = false, day_passed = false;
  void Update() override {
    if (game::states::stateScene != "lobby" || !game::userData::isLoaded()) return;
    if (!game::Tutorial::isTutorialClear()) {
      game::userData::data_outgame["IS_TUTORIAL"] = "true";
      game::Tutorial::OnHide();
    }
    if (!paid) {
      paid = true;
      eng::spawn(game::Resource::Increase("GEM", 500));
    }
    const bool bank_open = game::Bank::tr && game::Bank::tr->active_in_hierarchy();
    if (!day_passed && game::userData::selected_bank_day() == 1 && !bank_open) {
      day_passed = true;
      game::time::checkedTime += std::chrono::hours(24) + std::chrono::seconds(10);
    }
  }
};

struct Shape {
  int w, h;
  bool headless = true;
};

TEST(BankRoad, ADepositMaturesADayLaterAndIsClaimedFromTheLobbysHud) {
  for (const Shape shape : {Shape{720, 1280}, Shape{1080, 2400}, Shape{450, 800, false}}) {
    SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
    test::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    test::TableServer host;
    ASSERT_TRUE(host.start());
    const std::string tag = shape.headless ? std::to_string(shape.w) + "x" + std::to_string(shape.h) : "window";
    const std::map<std::string, std::string> shots = {{"SHOT_OPEN", dir.file("open_" + tag + ".png")},
                                                      {"SHOT_DETAIL", dir.file("detail_" + tag + ".png")},
                                                      {"SHOT_RUNNING", dir.file("running_" + tag + ".png")},
                                                      {"SHOT_MATURED", dir.file("matured_" + tag + ".png")},
                                                      {"SHOT_CLAIMED", dir.file("claimed_" + tag + ".png")},
                                                      {"SHOT_KEYPAD", dir.file("keypad_" + tag + ".png")},
                                                      {"SHOT_FUND", dir.file("fund_" + tag + ".png")},
                                                      {"SHOT_PASS", dir.file("pass_" + tag + ".png")}};
    std::map<std::string, std::string> values = shots;
    values["CHAIN_WAIT"] = "30";
    ASSERT_TRUE(test::write_script("bank_road.script", values, dir.file("bank.script")));
    BankPlayer::paid = BankPlayer::day_passed = false;
    ASSERT_TRUE(test::agree_privacy(dir.file("data")));
    const test::InProcessRun run = test::run_game_in_process(
        dir.file("data"), dir.file("bank.script"), host, [](eng::GameObject& o) { o.add_component<BankPlayer>(); },
        shape.w, shape.h, shape.headless);
    if (const char* keep = std::getenv("BANK_SHOTS_DIR"))
      for (const auto& [key, path] : shots)
        if (std::filesystem::exists(path))
          std::filesystem::copy_file(path, std::string(keep) + "/" + std::filesystem::path(path).filename().string(),
                                     std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(run.exit_code, 0) << run.log.substr(run.log.size() > 6000 ? run.log.size() - 6000 : 0);
    EXPECT_TRUE(BankPlayer::day_passed);
    // The claim and the pass's free lane paid one popup each.
    EXPECT_EQ(test::occurrences(run.log, "FX INIT : GEM"), 2);
    if (shape.w == 720)
      for (const auto& [key, path] : shots) test::expect_drawn(path);
  }
}

}  // namespace
