// The tutorial in the whole game, headless: a new player from the title through the lobby's steps,
// with every gated button refusing off its step; screenshots kept beside the test binary.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "battle/CoinMaker.h"
#include "data/nanoo_data.h"
#include "data/userData.h"
#include "platform/io/files.h"
#include "shell/Tutorial.h"
#include "shell/states.h"
#include "shell/v.h"
#include "tests/e2e/startup_support.h"
#include "tests/support/temp_dir.h"

namespace {

// Records each step the tutorial shows, in order, as the run goes.
struct StepWatch : eng::Component {
  static inline std::vector<int> steps;
  void Update() override {
    if (steps.empty() || steps.back() != game::Tutorial::processId) steps.push_back(game::Tutorial::processId);
  }
};

TEST(TutorialRun, ANewPlayerIsLedThroughTheLobbysStepsInOrderAndEachGateRefusesOffItsStep) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  test::TableServer host;
  ASSERT_TRUE(host.start());
  std::filesystem::create_directories("screenshots");
  const std::map<std::string, std::string> shots = {
      {"SHOT_STEP0", std::filesystem::absolute("screenshots/tutorial_step0.png").string()},
      {"SHOT_STEP3", std::filesystem::absolute("screenshots/tutorial_step3.png").string()},
      {"SHOT_STEP5", std::filesystem::absolute("screenshots/tutorial_step5.png").string()}};
  std::map<std::string, std::string> values = shots;
  values["CHAIN_WAIT"] = "30";
  ASSERT_TRUE(test::write_script("tutorial_lobby.script", values, dir.file("tutorial.script")));
  StepWatch::steps.clear();
  const test::InProcessRun run = test::run_game_in_process(
      dir.file("data"), dir.file("tutorial.script"), host, [](eng::GameObject& o) { o.add_component<StepWatch>(); });
  ASSERT_EQ(run.exit_code, 0) << run.log;
  EXPECT_EQ(StepWatch::steps, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  for (const auto& [key, path] : shots) EXPECT_TRUE(std::filesystem::exists(path)) << path;
  EXPECT_EQ(test::occurrences(run.log, "FX INIT : gem"), 1) << "the research paid once";
}

}  // namespace

namespace {

// A player who reached the battle step: the lobby's steps before it are the run above's.
struct FromStepNine : StepWatch {
  static inline size_t coin_makers = 0;
  static inline std::string finished;
  bool moved = false;
  void Update() override {
    if (eng::GameObject* sys = game::v::trSystem())
      coin_makers = std::max(coin_makers, sys->get_components<game::CoinMaker>().size());
    if (auto it = game::userData::data_outgame.find("IS_TUTORIAL"); it != game::userData::data_outgame.end())
      finished = it->second;
    eng::GameObject* first = game::Tutorial::panel(0);
    if (!moved && game::Tutorial::processId == 0 && first && first->active_in_hierarchy()) {
      moved = true;
      game::Tutorial::Show(9);
    }
    StepWatch::Update();
  }
};

TEST(TutorialRun, TheBattleStepsLeadFromTheConquestToTheEndOfTheTutorial) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  test::TableServer host;
  ASSERT_TRUE(host.start());
  std::filesystem::create_directories("screenshots");
  std::map<std::string, std::string> values;
  for (const char* k : {"STEP10", "PRODUCE", "CAMP", "UPGRADE", "LAST", "END"})
    values[std::string("SHOT_") + k] =
        std::filesystem::absolute(std::string("screenshots/tutorial_battle_") + k + ".png").string();
  values["CHAIN_WAIT"] = "30";
  ASSERT_TRUE(test::write_script("tutorial_battle.script", values, dir.file("tutorial.script")));
  StepWatch::steps.clear();
  const test::InProcessRun run = test::run_game_in_process(
      dir.file("data"), dir.file("tutorial.script"), host, [](eng::GameObject& o) { o.add_component<FromStepNine>(); });
  ASSERT_EQ(run.exit_code, 0) << run.log;
  EXPECT_EQ(StepWatch::steps, (std::vector<int>{0, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
  EXPECT_EQ(FromStepNine::finished, "true");
  EXPECT_EQ(FromStepNine::coin_makers, 1u);
  // The finish is saved: the local save holds the flag once.
  const std::optional<std::string> stored = eng::fs::read(dir.file("data") + "/saveData/queue_gamedata.json");
  ASSERT_TRUE(stored.has_value());
  const std::string text = game::nanoo_data::Decompress(*stored);
  EXPECT_EQ(test::occurrences(text, "\"IS_TUTORIAL\":\"true\""), 1);

  // The next start: the tutorial is over and stays over.
  ASSERT_TRUE(test::write_script("tutorial_over.script", {{"CHAIN_WAIT", "30"}}, dir.file("over.script")));
  StepWatch::steps.clear();
  const test::InProcessRun again = test::run_game_in_process(
      dir.file("data"), dir.file("over.script"), host, [](eng::GameObject& o) { o.add_component<StepWatch>(); });
  ASSERT_EQ(again.exit_code, 0) << again.log;
}

}  // namespace
