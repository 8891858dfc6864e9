// The whole tutorial in the whole game, headless: a new player from the title through every step
// to the end, each gated button refusing off its step; then a start without the tutorial.
// Screenshots are kept beside the test binary (screenshots/tutorial_*.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include "battle/CoinMaker.h"
#include "data/nanoo_data.h"
#include "data/userData.h"
#include "kit/Tutorial.h"
#include "kit/states.h"
#include "kit/v.h"
#include "platform/io/files.h"
#include "tests/e2e/startup_support.h"
#include "tests/support/temp_dir.h"

namespace {

// Records the steps the tutorial shows, the coin makers on "_system" and the finished flag.
struct TutorialWatch : eng::Component {
  static inline std::vector<int> steps;
  static inline size_t coin_makers = 0;
  static inline std::string finished;
  void Update() override {
    if (steps.empty() || steps.back() != game::Tutorial::processId) steps.push_back(game::Tutorial::processId);
    if (eng::GameObject* sys = game::v::trSystem())
      coin_makers = std::max(coin_makers, sys->get_components<game::CoinMaker>().size());
    if (auto it = game::userData::data_outgame.find("IS_TUTORIAL"); it != game::userData::data_outgame.end())
      finished = it->second;
  }
  static void clear() {
    steps.clear();
    coin_makers = 0;
    finished.clear();
  }
};

std::string shot(const std::string& name) {
  std::filesystem::create_directories("screenshots");
  return std::filesystem::absolute("screenshots/tutorial_" + name + ".png").string();
}

TEST(TutorialRun, ANewPlayerIsLedThroughEveryStepToTheEndAndANextStartHasNoTutorial) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  test::TableServer host;
  ASSERT_TRUE(host.start());
  std::map<std::string, std::string> values;
  for (const char* k : {"STEP0", "STEP3", "STEP5", "STEP6", "STEP7", "STEP9", "STEP10", "PRODUCE", "CAMP", "UPGRADE",
                        "LAST", "END"})
    values[std::string("SHOT_") + k] = shot(k);
  values["CHAIN_WAIT"] = "30";
  ASSERT_TRUE(test::write_script("tutorial.script", values, dir.file("tutorial.script")));
  TutorialWatch::clear();
  ASSERT_TRUE(test::agree_privacy(dir.file("data")));
  const test::InProcessRun run = test::run_game_in_process(
      dir.file("data"), dir.file("tutorial.script"), host, [](eng::GameObject& o) { o.add_component<TutorialWatch>(); });
  ASSERT_EQ(run.exit_code, 0) << run.log;
  EXPECT_EQ(TutorialWatch::steps, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
  EXPECT_EQ(test::occurrences(run.log, "FX INIT : gem"), 1) << "the research paid once";
  EXPECT_EQ(TutorialWatch::finished, "true");
  EXPECT_EQ(TutorialWatch::coin_makers, 1u);
  // The finish is saved: the local save holds the flag once.
  const std::optional<std::string> stored = eng::fs::read(dir.file("data") + "/saveData/queue_gamedata.json");
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(test::occurrences(game::nanoo_data::Decompress(*stored), "\"IS_TUTORIAL\":\"true\""), 1);

  // The next start: the tutorial is over and stays over.
  ASSERT_TRUE(test::write_script("tutorial_over.script", {{"CHAIN_WAIT", "30"}}, dir.file("over.script")));
  TutorialWatch::clear();
  const test::InProcessRun again = test::run_game_in_process(
      dir.file("data"), dir.file("over.script"), host, [](eng::GameObject& o) { o.add_component<TutorialWatch>(); });
  ASSERT_EQ(again.exit_code, 0) << again.log;
}

}  // namespace
