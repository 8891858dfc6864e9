// The tutorial in the whole game, headless: a new player from the title through the lobby's steps,
// with every gated button refusing off its step; screenshots kept beside the test binary.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "shell/Tutorial.h"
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
