// The lobby in the whole game, headless: the real binary from the title to the lobby, the first
// research started, completed and collected, with screenshots along the way.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <map>

#include "tests/e2e/startup_support.h"
#include "tests/support/temp_dir.h"

namespace {

// A drawn 720x1280 screen: many colours, none of them covering most of it.
void expect_drawn(const std::string& png_path) {
  SDL_Surface* png = IMG_Load(png_path.c_str());
  ASSERT_NE(png, nullptr) << "no screenshot at " << png_path;
  EXPECT_EQ(png->w, 720);
  EXPECT_EQ(png->h, 1280);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
  ASSERT_NE(rgba, nullptr);
  std::map<uint32_t, int> colours;
  for (int y = 0; y < rgba->h; y += 2)
    for (int x = 0; x < rgba->w; x += 2) {
      const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
      ++colours[(uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]];
    }
  int top = 0, total = 0;
  for (auto& [c, n] : colours) top = std::max(top, n), total += n;
  EXPECT_GT(colours.size(), 64u) << png_path;
  EXPECT_LT(top, total * 6 / 10) << png_path;
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(png);
}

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
  const test::ChildRun run = test::run_game_binary(
      {"--headless", "--seed", "11", "--data-dir", dir.file("data"), "--table-host", host.base_url(), "--script",
       dir.file("lobby.script")},
      {{"https_proxy", host.base_url()}}, dir.path());
  ASSERT_EQ(run.exit_code, 0) << "the game's log:\n" << run.err;
  for (const auto& [key, path] : shots) expect_drawn(path);
  // The research paid its gems once, and the save written on the way out holds the collection.
  EXPECT_EQ(test::occurrences(run.err, "FX INIT : gem"), 1);
  EXPECT_NE(run.err.find("SAVED. True"), std::string::npos);
}

}  // namespace
