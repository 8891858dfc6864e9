// The privacy consent of a first start through the game binary: an empty data folder, the title's
// start, the dialog's tick box and OK, the lobby; then the next start from that folder, which goes
// from the title straight to the lobby.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <map>
#include <string>

#include "online/Dialog_privacy.h"
#include "platform/io/prefs.h"
#include "tests/e2e/screen_check.h"
#include "tests/e2e/startup_support.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(ConsentRun, AFirstStartAgreesToThePrivacyPolicyAndTheNextGoesStraightToTheLobby) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  test::TableServer host;
  ASSERT_TRUE(host.start());
  const std::filesystem::path kept = std::filesystem::current_path() / "screenshots";
  std::filesystem::create_directories(kept);
  const std::string tall = (kept / "consent_720x1280.png").string(), wide = (kept / "consent_1200x700.png").string();
  std::filesystem::remove(tall);
  std::filesystem::remove(wide);
  const std::string title = test::shipped_ui_text("203", "str_en");
  ASSERT_FALSE(title.empty());
  ASSERT_TRUE(test::write_script("consent.script",
                                 {{"CHAIN_WAIT", "30"}, {"TITLE", title}, {"SHOT_TALL", tall}, {"SHOT_WIDE", wide}},
                                 dir.file("consent.script")));
  const std::string data = dir.file("data");
  ASSERT_FALSE(std::filesystem::exists(data));
  const test::ChildRun first = test::run_game_binary(
      {"--headless", "--seed", "11", "--data-dir", data, "--table-host", host.base_url(), "--script",
       dir.file("consent.script")},
      {}, dir.path());
  ASSERT_EQ(first.exit_code, 0) << first.err;
  EXPECT_NE(first.err.find("PREFS. fresh store"), std::string::npos) << "a first start";

  eng::PrefStore store;
  ASSERT_TRUE(store.open(data + "/" + eng::PrefStore::kFileName));
  EXPECT_EQ(store.get_int(game::Dialog_privacy::kPref, 0), 1) << "the agreement is kept for the next start";
  test::expect_drawn(tall);
  // The 9:16 view letterboxed into the wide output, as tall as it allows.
  SDL_Surface* png = IMG_Load(wide.c_str());
  ASSERT_NE(png, nullptr) << wide;
  const int w = png->w, h = png->h;
  SDL_FreeSurface(png);
  EXPECT_EQ(h, 700);
  test::expect_drawn(wide, w, h);

  // The next start: both presses of the title's start and the title is gone, with no dialog.
  ASSERT_TRUE(test::write_script("startup_to_lobby.script", {{"CHAIN_WAIT", "30"}}, dir.file("lobby.script")));
  const test::ChildRun second = test::run_game_binary(
      {"--headless", "--seed", "11", "--data-dir", data, "--table-host", host.base_url(), "--script",
       dir.file("lobby.script")},
      {}, dir.path());
  EXPECT_EQ(second.exit_code, 0) << second.err;
}

}  // namespace
