// A tutorial left at every step and taken up again, in the whole game, headless: each start
// quits at the next step, the start after it shows the step the saved progress stands at, and
// the last start finishes the tutorial. The steps come from tutorial.script, cut at its
// "expect-active **/tutorial/N" lines.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "data/nanoo_data.h"
#include "platform/io/files.h"
#include "tests/e2e/startup_support.h"
#include "tests/support/temp_dir.h"

namespace {

// The script's lines without its screenshots, and where each step is first expected.
constexpr const char* kResearchPopupClose = "**/layer_fx/fx_rewardResearch/layout/btn_close";

struct Tutorial {
  std::vector<std::string> lines;
  std::map<int, size_t> step_at;
  size_t popup_close_at = 0;  // the tap that closes the finished research's popup
};

Tutorial read_tutorial() {
  Tutorial t;
  std::ifstream in(std::string(GAME_SOURCE_DIR) + "/tests/e2e/tutorial.script");
  const std::string mark = "expect-active **/tutorial/";
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("screenshot ", 0) == 0 || line.rfind("wait @CHAIN_WAIT@", 0) == 0 ||
        line.rfind("expect-log Ingame ready.", 0) == 0)
      continue;
    if (line.rfind(mark, 0) == 0) {
      const int step = std::stoi(line.substr(mark.size()));
      t.step_at.emplace(step, t.lines.size());
    }
    if (line == std::string("tap ") + kResearchPopupClose) t.popup_close_at = t.lines.size();
    t.lines.push_back(line);
  }
  return t;
}

// Where a start after leaving at `step` takes the tutorial up: the research not yet started (0),
// running (3), finished (4: left at step 4, its popup closed), collected (5), the upgrade bought (9).
int resumes_at(int step) {
  if (step <= 2) return 0;
  if (step <= 4) return step;
  if (step <= 7) return 5;
  return 9;
}

TEST(TutorialResume, LeavingAtEveryStepAndStartingAgainGoesOnFromTheSavedProgressToTheEnd) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  test::TableServer host;
  ASSERT_TRUE(host.start());
  const Tutorial t = read_tutorial();
  ASSERT_EQ(t.step_at.size(), 17u) << "steps 0 to 17 but 8";
  // The research's popup closes between step 3 and step 4.
  ASSERT_GT(t.popup_close_at, t.step_at.at(3));
  ASSERT_EQ(t.lines[t.popup_close_at + 2], "expect-active **/tutorial/4");
  const std::vector<std::string> start = {"wait 30", "expect-log Ingame ready.",
                                          "tap **/window/title/layout/btns/btn_start", "wait 0.2",
                                          "tap **/window/title/layout/btns/btn_start", "wait 3"};
  int gems_paid = 0;
  int from = 0;
  std::vector<int> quits;
  for (const auto& [step, at] : t.step_at) quits.push_back(step);
  quits.push_back(-1);  // the last start runs to the end
  for (int quit : quits) {
    SCOPED_TRACE(quit < 0 ? std::string("the last start") : "leaving at step " + std::to_string(quit));
    std::ostringstream script;
    for (const auto& l : start) script << l << "\n";
    if (from != 0) script << "expect-log Tutorial: resumes at step " << from << "\n";
    size_t first = t.step_at.at(from);
    size_t last = quit < 0 ? t.lines.size() : t.step_at.at(quit) + 1;
    if (from == 3) {
      // Every start begins at the same server time, which the running research's later start is
      // brought back to; it has finished by the time the lobby opens, and its popup comes first.
      // Closing it is step 3's way on to step 4.
      script << "wait-active " << kResearchPopupClose << " 15\n";
      first = t.popup_close_at;
      if (quit == 4) last = first + 3;  // the tap, a wait, step 4
    }
    // A research finished and not collected: its popup has been and gone.
    if (from == 4) first = t.popup_close_at + 2;
    for (size_t i = first; i < last; ++i) script << t.lines[i] << "\n";
    const std::string path = dir.file("run.script");
    std::ofstream(path) << script.str();
    ASSERT_TRUE(test::agree_privacy(dir.file("data")));
    const test::InProcessRun run = test::run_game_in_process(dir.file("data"), path, host);
    ASSERT_EQ(run.exit_code, 0) << script.str() << "\n" << run.log;
    gems_paid += test::occurrences(run.log, "FX INIT : gem");
    const std::optional<std::string> stored = eng::fs::read(dir.file("data") + "/saveData/queue_gamedata.json");
    ASSERT_TRUE(stored.has_value()) << "the quit saved";
    const int finished = test::occurrences(game::nanoo_data::Decompress(*stored), "\"IS_TUTORIAL\":\"true\"");
    EXPECT_EQ(finished, quit < 0 ? 1 : 0);
    if (quit >= 0) from = resumes_at(quit);
  }
  EXPECT_EQ(gems_paid, 1) << "the first research paid once over every start";
}

}  // namespace
