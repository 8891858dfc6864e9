// A battle's start in the whole game, headless: the fade over the lobby, a second tap on the start
// button refused while the battle is built, the first wave's banner.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "battle/StageManager.h"
#include "battle/Units.h"
#include "data/userData.h"
#include "kit/Tutorial.h"
#include "kit/states.h"
#include "platform/core/time.h"
#include "tests/e2e/screen_check.h"
#include "tests/e2e/startup_support.h"
#include "tests/support/temp_dir.h"

namespace {

// A player who finished the tutorial earlier; notes what the battle built and how long the
// banner's key stayed in the open-window list.
struct StartWatch : eng::Component {
  static inline size_t maxSoldiers = 0;
  static inline int maxPopulation = 0, playcountAtLobby = -1, playcount = -1;
  static inline double waveKeyFrom = -1, waveKeySeconds = -1;
  void Update() override {
    using game::states;
    if (states::stateScene == "lobby" && !game::Tutorial::isTutorialClear() && game::userData::isLoaded()) {
      game::userData::data_outgame["IS_TUTORIAL"] = "true";
      game::Tutorial::OnHide();
    }
    if (states::stateScene == "lobby" && playcountAtLobby < 0 && game::userData::isLoaded())
      playcountAtLobby = game::userData::playcount();
    if (states::stateScene == "battle") {
      maxSoldiers = std::max(maxSoldiers, game::Units::pool_ally.size());
      maxPopulation = std::max(maxPopulation, game::StageManager::population());
      playcount = game::userData::playcount();
    }
    const bool open = states::isOpened("wave");
    if (open && waveKeyFrom < 0) waveKeyFrom = eng::Time::time();
    if (!open && waveKeyFrom >= 0 && waveKeySeconds < 0) waveKeySeconds = eng::Time::time() - waveKeyFrom;
  }
};

// The fade at its height: the overlay's near-black over the whole screen, the lobby hidden.
void expect_covered(const std::string& png_path) {
  SDL_Surface* png = IMG_Load(png_path.c_str());
  ASSERT_NE(png, nullptr) << "no screenshot at " << png_path;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
  ASSERT_NE(rgba, nullptr);
  int bright = 0;
  for (int y = 0; y < rgba->h; y += 4)
    for (int x = 0; x < rgba->w; x += 4) {
      const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
      bright += std::max({p[0], p[1], p[2]}) > 24;
    }
  EXPECT_EQ(bright, 0) << png_path;
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(png);
}

std::string shot(const std::string& name) {
  std::filesystem::create_directories("screenshots");
  return std::filesystem::absolute("screenshots/battle_start_" + name + ".png").string();
}

TEST(BattleStartRun, ASecondTapHalfASecondLaterStartsOneBattleBehindTheFadeWithItsWaveBanner) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  test::TableServer host;
  ASSERT_TRUE(host.start());
  const std::map<std::string, std::string> shots = {{"SHOT_FADE", shot("fade")}, {"SHOT_BANNER", shot("banner")}};
  std::map<std::string, std::string> values = shots;
  values["CHAIN_WAIT"] = "30";
  ASSERT_TRUE(test::write_script("battle_start.script", values, dir.file("start.script")));
  StartWatch::maxSoldiers = 0;
  StartWatch::maxPopulation = 0;
  StartWatch::playcountAtLobby = StartWatch::playcount = -1;
  StartWatch::waveKeyFrom = StartWatch::waveKeySeconds = -1;
  ASSERT_TRUE(test::agree_privacy(dir.file("data")));
  const test::InProcessRun run = test::run_game_in_process(
      dir.file("data"), dir.file("start.script"), host, [](eng::GameObject& o) { o.add_component<StartWatch>(); });
  ASSERT_EQ(run.exit_code, 0) << run.log;
  EXPECT_EQ(test::occurrences(run.log, "Ingame Continue."), 1) << run.log;
  EXPECT_EQ(test::occurrences(run.log, "Start Processing game."), 1);
  EXPECT_EQ(StartWatch::maxSoldiers, 1u) << "one first soldier";
  EXPECT_EQ(StartWatch::maxPopulation, 1);
  ASSERT_GE(StartWatch::playcountAtLobby, 0);
  EXPECT_EQ(StartWatch::playcount, StartWatch::playcountAtLobby + 1) << "one play counted";
  // The banner's key stays two seconds of battle time (a frame either way).
  EXPECT_NEAR(StartWatch::waveKeySeconds, 2.0, 1.5 / 60);
  expect_covered(shots.at("SHOT_FADE"));
  test::expect_drawn(shots.at("SHOT_BANNER"));
}

}  // namespace
