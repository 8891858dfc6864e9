// The quest board and the shop in the whole game, headless: from the title to a quest claim, a
// diamond purchase through its confirmation and the hourly gift, with screenshots of both windows.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "data/userData.h"
#include "kit/Tutorial.h"
#include "kit/states.h"
#include "platform/backend/embedded_backend.h"
#include "platform/backend/operator_commands.h"
#include "platform/io/files.h"
#include "tests/e2e/screen_check.h"
#include "tests/e2e/startup_support.h"
#include "tests/support/temp_dir.h"

namespace {

// A player who finished the tutorial in an earlier run.
struct TutorialDone : eng::Component {
  void Update() override {
    if (game::states::stateScene == "lobby" && !game::Tutorial::isTutorialClear() && game::userData::isLoaded()) {
      game::userData::data_outgame["IS_TUTORIAL"] = "true";
      game::Tutorial::OnHide();
    }
  }
};

TEST(QuestShopRun, FromTheTitleAQuestIsClaimedABundleBoughtWithDiamondsAndTheHourlyGiftTaken) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  test::TableServer host;
  ASSERT_TRUE(host.start());
  const std::string data = dir.file("data");
  ASSERT_TRUE(eng::fs::mkdirs(data));
  // The operator's credit, waiting in the store before the first start.
  std::ostringstream out, err;
  ASSERT_EQ(eng::run_backend_command(data + "/" + std::string(eng::kBackendDbFileName), {"credit-diamond", "40"}, out, err), 0)
      << err.str();

  const std::map<std::string, std::string> shots = {{"SHOT_QUEST", dir.file("quest.png")},
                                                    {"SHOT_CLAIMED", dir.file("claimed.png")},
                                                    {"SHOT_SHOP", dir.file("shop.png")},
                                                    {"SHOT_CONFIRM", dir.file("confirm.png")},
                                                    {"SHOT_GIFT", dir.file("gift.png")}};
  std::map<std::string, std::string> values = shots;
  values["CHAIN_WAIT"] = "30";
  values["BUNDLE"] = "Pouch of Gems";  // shop row 0 in English
  ASSERT_TRUE(test::write_script("quest_shop.script", values, dir.file("quest_shop.script")));
  ASSERT_TRUE(test::agree_privacy(data));
  const test::InProcessRun run = test::run_game_in_process(
      data, dir.file("quest_shop.script"), host, [](eng::GameObject& o) { o.add_component<TutorialDone>(); });
  ASSERT_EQ(run.exit_code, 0) << run.log;
  for (const auto& [key, path] : shots) test::expect_drawn(path);
  // One claim paid its ideas once; the purchase paid its gems once and counted its diamonds.
  EXPECT_EQ(test::occurrences(run.log, "FX INIT : idea"), 1);
  EXPECT_EQ(test::occurrences(run.log, "FX INIT : gem"), 2);  // the bundle, then the gift
  EXPECT_NE(run.log.find("SAVED. True"), std::string::npos);
}

TEST(QuestShopRun, BothWindowsOpenFromTheMenuOnATallPhoneScreen) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  test::TableServer host;
  ASSERT_TRUE(host.start());
  const std::map<std::string, std::string> shots = {{"SHOT_QUEST", dir.file("quest_tall.png")},
                                                    {"SHOT_SHOP", dir.file("shop_tall.png")}};
  std::map<std::string, std::string> values = shots;
  values["CHAIN_WAIT"] = "30";
  ASSERT_TRUE(test::write_script("quest_shop_shape.script", values, dir.file("shape.script")));
  ASSERT_TRUE(test::agree_privacy(dir.file("data")));
  const test::InProcessRun run = test::run_game_in_process(
      dir.file("data"), dir.file("shape.script"), host, [](eng::GameObject& o) { o.add_component<TutorialDone>(); },
      720, 1560);
  ASSERT_EQ(run.exit_code, 0) << run.log;
  for (const auto& [key, path] : shots) {
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr) << path;
    EXPECT_EQ(png->w, 720);
    EXPECT_EQ(png->h, 1560);
    SDL_FreeSurface(png);
  }
}

}  // namespace
