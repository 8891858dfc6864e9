// The lobby in the whole game, headless: the real binary from the title to the lobby, the first
// research started, completed and collected, with screenshots along the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "battle/Result.h"
#include "data/userData.h"
#include "kit/Tutorial.h"
#include "kit/states.h"
#include "tests/e2e/screen_check.h"
#include "tests/e2e/startup_support.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(LobbyRun, FromTheTitleTheFirstResearchIsStartedCompletedAndCollectedInTheLobby) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  test::TableServer host;
  ASSERT_TRUE(host.start());
  const std::map<std::string, std::string> shots = {{"SHOT_LOBBY", dir.file("lobby.png")},
                                                    {"SHOT_RUNNING", dir.file("running.png")},
                                                    {"SHOT_UNLOCKED", dir.file("unlocked.png")},
                                                    {"SHOT_COLLECTED", dir.file("collected.png")}};
  std::map<std::string, std::string> values = shots;
  values["CHAIN_WAIT"] = "240";
  values["RESEARCH"] = "Fire";  // research 0 in English
  ASSERT_TRUE(test::write_script("lobby_research.script", values, dir.file("lobby.script")));
  ASSERT_TRUE(test::agree_privacy(dir.file("data")));
  const test::ChildRun run = test::run_game_binary(
      {"--headless", "--seed", "11", "--data-dir", dir.file("data"), "--table-host", host.base_url(), "--script",
       dir.file("lobby.script")},
      {{"https_proxy", host.base_url()}}, dir.path());
  ASSERT_EQ(run.exit_code, 0) << "the game's log:\n" << run.err;
  for (const auto& [key, path] : shots) test::expect_drawn(path);
  // The research paid its gems once, and the save written on the way out holds the collection.
  EXPECT_EQ(test::occurrences(run.err, "FX INIT : gem"), 1);
  EXPECT_NE(run.err.find("SAVED. True"), std::string::npos);
}

// Stands in for what the run does not script: a player who finished the tutorial in an earlier
// run, and a battle lost after a few seconds with its result window closed.
struct ReturningPlayer : eng::Component {
  static inline int battles = 0, returns = 0;
  double battle_started = -1;
  void Update() override {
    if (game::states::stateScene == "lobby" && !game::Tutorial::isTutorialClear() && game::userData::isLoaded()) {
      game::userData::data_outgame["IS_TUTORIAL"] = "true";
      game::Tutorial::OnHide();
    }
    if (game::states::stateScene == "battle") {
      if (battle_started < 0) battle_started = eng::Time::time(), ++battles;
      if (eng::Time::time() - battle_started > 5) game::Result::Show("fail");
    }
    if (game::states::stateScene == "result" && game::states::isOpened("result")) {
      game::Result::Press_close();
      ++returns;
      battle_started = -1;
    }
  }
};

TEST(LobbyRun, ABattleStartsFromTheLobbysButtonAndReturnsToTheLobby) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  test::TableServer host;
  ASSERT_TRUE(host.start());
  const std::map<std::string, std::string> shots = {
      {"SHOT_LOBBY", dir.file("lobby.png")}, {"SHOT_BATTLE", dir.file("battle.png")}, {"SHOT_BACK", dir.file("back.png")}};
  std::map<std::string, std::string> values = shots;
  values["CHAIN_WAIT"] = "30";
  ASSERT_TRUE(test::write_script("lobby_battle.script", values, dir.file("battle.script")));
  ReturningPlayer::battles = ReturningPlayer::returns = 0;
  ASSERT_TRUE(test::agree_privacy(dir.file("data")));
  const test::InProcessRun run = test::run_game_in_process(
      dir.file("data"), dir.file("battle.script"), host, [](eng::GameObject& o) { o.add_component<ReturningPlayer>(); });
  ASSERT_EQ(run.exit_code, 0) << run.log;
  EXPECT_EQ(ReturningPlayer::battles, 1);
  EXPECT_EQ(ReturningPlayer::returns, 1);
  for (const auto& [key, path] : shots) test::expect_drawn(path);
}

}  // namespace
