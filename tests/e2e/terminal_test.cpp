// The game binary as a desktop player starts it: a quiet terminal over a full log file, the device
// clock when no clock host is set, one clear line without a display, a window that follows a
// resize in the frame it happens, and a --help that names every flag.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "tests/e2e/screen_check.h"
#include "tests/e2e/startup_support.h"
#include "tests/support/temp_dir.h"

namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

TEST(Terminal, AStartShowsOnlyWarningsAndErrorsWhileTheLogFileKeepsEveryLineAndTheClockAsksNobody) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  test::TableServer host;
  ASSERT_TRUE(host.start());
  ASSERT_TRUE(test::write_script("startup_to_lobby.script", {{"CHAIN_WAIT", "30"}}, dir.file("lobby.script")));
  const std::string data = dir.file("data");
  ASSERT_TRUE(test::agree_privacy(data));
  const test::ChildRun run = test::run_game_binary(
      {"--headless", "--seed", "11", "--data-dir", data, "--table-host", host.base_url(), "--script",
       dir.file("lobby.script")},
      {{"https_proxy", host.base_url()}}, dir.path(), std::chrono::seconds(180), /*quiet=*/true);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  for (const std::string& l : lines_of(run.err)) {
    EXPECT_TRUE(l.rfind("W ", 0) == 0 || l.rfind("E ", 0) == 0) << "an info line on the terminal: " << l;
    EXPECT_EQ(l.find("<color"), std::string::npos) << l;
    EXPECT_EQ(l.find("</"), std::string::npos) << l;
  }
  const std::string log = test::read_text(data + "/game.log");
  // A first start has no board record yet: an expected answer, kept in the log, not a warning.
  EXPECT_NE(log.find("backend leaderboard_show: FAILURE RECORD_NOT_FOUND"), std::string::npos);
  EXPECT_EQ(run.err.find("RECORD_NOT_FOUND"), std::string::npos) << run.err;
  for (const char* line : {"Ingame ready.", "# GUEST SIGN IN.", "check : Preparing complete."})
    EXPECT_NE(log.find(line), std::string::npos) << line;
  // No clock host set: the device clock, said once, and no request that could only fail.
  EXPECT_EQ(test::occurrences(log, "TIME. DEVICE TIME (no clock host set) : "), 1) << log;
  EXPECT_EQ(log.find("TIME. FAIL"), std::string::npos);
  EXPECT_EQ(host.tunnel_requests(), 0);
  // --verbose: the same lines on the terminal too.
  test::TempDir dir2;
  ASSERT_TRUE(test::write_script("startup_to_lobby.script", {{"CHAIN_WAIT", "30"}}, dir2.file("lobby.script")));
  ASSERT_TRUE(test::agree_privacy(dir2.file("data")));
  const test::ChildRun verbose = test::run_game_binary(
      {"--headless", "--seed", "11", "--data-dir", dir2.file("data"), "--table-host", host.base_url(), "--script",
       dir2.file("lobby.script")},
      {{"https_proxy", host.base_url()}}, dir2.path());
  ASSERT_EQ(verbose.exit_code, 0) << verbose.err;
  EXPECT_NE(verbose.err.find("Ingame ready."), std::string::npos);
}

TEST(Terminal, WithoutADisplayOneLineNamesTheProblemAndTheHeadlessFlag) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const test::ChildRun run =
      test::run_game_binary({"--seconds", "1", "--data-dir", dir.file("data")},
                            {{"SDL_VIDEODRIVER", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, dir.path(),
                            std::chrono::seconds(30), /*quiet=*/true);
  EXPECT_NE(run.exit_code, 0);
  EXPECT_NE(run.exit_code, -1) << "the run did not end by itself";
  const std::vector<std::string> lines = lines_of(run.err);
  ASSERT_EQ(lines.size(), 1u) << run.err;
  EXPECT_NE(lines[0].find("display"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("--headless"), std::string::npos) << lines[0];
}

TEST(Terminal, HelpDescribesEveryFlagAndTheOperatorCommands) {
  test::TempDir dir;
  const test::ChildRun run = test::run_game_binary({"--help"}, {}, dir.path(), std::chrono::seconds(30), true);
  ASSERT_EQ(run.exit_code, 0);
  for (const char* flag : {"--headless", "--seconds", "--data-dir", "--seed", "--screenshot", "--script",
                           "--table-host", "--clock-host", "--verbose", "account", "wallet", "force-save",
                           "credit-diamond", "coupon-add", "slot KEY"})
    EXPECT_NE(run.out.find(flag), std::string::npos) << flag << " is not described:\n" << run.out;
  for (const std::string& l : lines_of(run.out)) EXPECT_LE(l.size(), 100u) << l;
}

struct Size {
  int w, h;
};

Size png_size(const std::string& path) {
  SDL_Surface* png = IMG_Load(path.c_str());
  if (!png) return {0, 0};
  const Size s{png->w, png->h};
  SDL_FreeSurface(png);
  return s;
}

// A window (SDL's dummy video driver) resized by the script: the view drawn in the frames after
// each resize is fitted to the new window, not to the size before it.
TEST(Terminal, AWindowDrawsAtItsNewSizeRightAfterAResize) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  test::TableServer host;
  ASSERT_TRUE(host.start());
  std::filesystem::create_directories("screenshots/resize");
  const std::map<std::string, std::string> values = {
      {"CHAIN_WAIT", "8"},
      {"SHOT_WIDE", (std::filesystem::current_path() / "screenshots/resize/1000x600.png").string()},
      {"SHOT_TALL", (std::filesystem::current_path() / "screenshots/resize/450x1000.png").string()},
      {"SHOT_BACK", (std::filesystem::current_path() / "screenshots/resize/720x1280.png").string()}};
  ASSERT_TRUE(test::write_script("resize.script", values, dir.file("resize.script")));
  const test::ChildRun run = test::run_game_binary(
      {"--seed", "11", "--data-dir", dir.file("data"), "--table-host", host.base_url(), "--script",
       dir.file("resize.script")},
      {{"https_proxy", host.base_url()}}, dir.path(), std::chrono::seconds(120));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const Size wide = png_size(values.at("SHOT_WIDE")), tall = png_size(values.at("SHOT_TALL")),
             back = png_size(values.at("SHOT_BACK"));
  EXPECT_EQ(wide.w, 338);  // 9:16 inside 1000x600, side bars
  EXPECT_EQ(wide.h, 600);
  EXPECT_EQ(tall.w, 450);
  EXPECT_EQ(tall.h, 1000);
  EXPECT_EQ(back.w, 720);
  EXPECT_EQ(back.h, 1280);
  test::expect_drawn(values.at("SHOT_BACK"));
}

}  // namespace
