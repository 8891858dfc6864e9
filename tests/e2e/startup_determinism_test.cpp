// Two headless runs with the same seed and script write the same log and draw the same screen;
// only the device clock's readings and the guest's random open id may differ.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "platform/app/app.h"
#include "tests/e2e/startup_support.h"
#include "tests/support/silent_host.h"
#include "tests/support/temp_dir.h"

namespace {

// The log with what legitimately differs between two runs replaced by markers: the device clock
// (stamps "20261227124428", ISO times), open ids, and the packed save, which holds stamps too; the
// logged length of a save text, whose ISO stamps drop their fraction's trailing zeros.
std::string normalised(std::string log, const std::string& run_dir) {
  for (size_t at = log.find(run_dir); at != std::string::npos; at = log.find(run_dir, at))
    log.replace(at, run_dir.size(), "<run>");
  static const std::regex packed(R"(\|\|\|\|\|[A-Za-z0-9+/=]+(\.\.\. \(\d+ characters\))?)");
  static const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d+)?Z?)");
  static const std::regex stamp(R"(\b\d{14}\b)");
  static const std::regex open_id(R"(\b[0-9a-f]{32}\b)");
  static const std::regex save_length(R"((SAVE DATA : jsonStr : .*\.\.\. \()\d+( characters\)))");
  log = std::regex_replace(log, packed, "<packed>");
  log = std::regex_replace(log, save_length, "$1<n>$2");
  log = std::regex_replace(log, iso, "<time>");
  log = std::regex_replace(log, stamp, "<stamp>");
  return std::regex_replace(log, open_id, "<open id>");
}

// The first line where two texts part, for the failure message.
std::string first_difference(const std::string& a, const std::string& b) {
  std::istringstream ia(a), ib(b);
  std::string la, lb;
  for (int n = 1;; ++n) {
    const bool ha = static_cast<bool>(std::getline(ia, la)), hb = static_cast<bool>(std::getline(ib, lb));
    if (!ha && !hb) return "none";
    if (!ha || !hb || la != lb)
      return "line " + std::to_string(n) + ":\n  first:  " + (ha ? la : "<end>") + "\n  second: " + (hb ? lb : "<end>");
  }
}

// Where two screenshots differ: the count of differing pixels and their bounding box.
std::string pixel_difference(const std::string& a_path, const std::string& b_path) {
  SDL_Surface* a0 = IMG_Load(a_path.c_str());
  SDL_Surface* b0 = IMG_Load(b_path.c_str());
  if (!a0 || !b0) return "a screenshot does not load";
  SDL_Surface* a = SDL_ConvertSurfaceFormat(a0, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_Surface* b = SDL_ConvertSurfaceFormat(b0, SDL_PIXELFORMAT_RGBA32, 0);
  std::string out = "sizes differ";
  if (a->w == b->w && a->h == b->h) {
    int n = 0, x0 = a->w, y0 = a->h, x1 = -1, y1 = -1;
    for (int y = 0; y < a->h; ++y)
      for (int x = 0; x < a->w; ++x) {
        const uint8_t* pa = static_cast<const uint8_t*>(a->pixels) + y * a->pitch + x * 4;
        const uint8_t* pb = static_cast<const uint8_t*>(b->pixels) + y * b->pitch + x * 4;
        if (std::memcmp(pa, pb, 4) == 0) continue;
        ++n, x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
    out = std::to_string(n) + " pixels differ, within x " + std::to_string(x0) + ".." + std::to_string(x1) + ", y " +
          std::to_string(y0) + ".." + std::to_string(y1);
  }
  SDL_FreeSurface(a), SDL_FreeSurface(b), SDL_FreeSurface(a0), SDL_FreeSurface(b0);
  return out;
}

// Headless game time waits for requests that are out and answers come in the order sent, so the
// frame each answer lands on, and everything after it, is the same in every run.
TEST(Determinism, TwoRunsWithTheSameSeedAndScriptWriteTheSameLogAndTheSameScreenshot) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  test::TableServer host;
  ASSERT_TRUE(host.start());
  std::string logs[2], shots[2];
  for (int i = 0; i < 2; ++i) {
    const std::string run_dir = dir.file("run" + std::to_string(i));
    std::filesystem::create_directories(run_dir);
    ASSERT_TRUE(test::write_script("startup.script",
                                   {{"CHAIN_WAIT", "240"},
                                    {"VERSION", "v" + eng::App::version() + "e"},
                                    {"NOTICE", test::shipped_ui_text("110", "str_en")},
                                    {"SHOT", run_dir + "/title.png"}},
                                   run_dir + "/startup.script"));
    ASSERT_TRUE(test::agree_privacy(run_dir + "/data"));
    const test::ChildRun run = test::run_game_binary(
        // The clock is read through the local host, so both runs start from the same server time.
        {"--headless", "--seed", "42", "--data-dir", run_dir + "/data", "--table-host", host.base_url(),
         "--clock-host", "https://example.com/", "--script", run_dir + "/startup.script"},
        {{"https_proxy", host.base_url()}}, dir.path());
    ASSERT_EQ(run.exit_code, 0) << run.err;
    logs[i] = normalised(test::read_text(run_dir + "/data/game.log"), run_dir);
    shots[i] = test::read_text(run_dir + "/title.png");
  }
  ASSERT_FALSE(logs[0].empty());
  EXPECT_EQ(logs[0], logs[1]) << "first difference at " << first_difference(logs[0], logs[1]);
  ASSERT_FALSE(shots[0].empty());
  EXPECT_TRUE(shots[0] == shots[1]) << "the two title screenshots differ: "
                                     << pixel_difference(dir.file("run0/title.png"), dir.file("run1/title.png"));
}

// The clock's host takes the connection and never answers (a proxy that hangs): the start still
// reaches the title once the clock's request times out, falls back to the device clock, and a
// second run with the same seed writes the same log.
TEST(Determinism, AStartWithAHangingClockHostReachesTheTitleAndRepeatsItself) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  test::TableServer tables;
  ASSERT_TRUE(tables.start());
  test::SilentHost clock_host;
  ASSERT_TRUE(clock_host.ok());
  std::string logs[2];
  for (int i = 0; i < 2; ++i) {
    const std::string run_dir = dir.file("hang" + std::to_string(i));
    std::filesystem::create_directories(run_dir);
    ASSERT_TRUE(test::write_script("startup_to_title.script", {{"CHAIN_WAIT", "30"}}, run_dir + "/title.script"));
    // A run that hung on the clock would be killed at the limit and fail here.
    const test::ChildRun run = test::run_game_binary(
        {"--headless", "--seed", "7", "--data-dir", run_dir + "/data", "--table-host", tables.base_url(),
         "--clock-host", "https://example.com/", "--script", run_dir + "/title.script"},
        {{"https_proxy", clock_host.base_url()}}, dir.path(), std::chrono::seconds(60));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.err.find("TIME. FAIL. DEVICE TIME"), std::string::npos) << run.err;
    logs[i] = normalised(test::read_text(run_dir + "/data/game.log"), run_dir);
  }
  EXPECT_GE(clock_host.accepted(), 2) << "each run asked the hanging host";
  ASSERT_FALSE(logs[0].empty());
  EXPECT_EQ(logs[0], logs[1]) << "first difference at " << first_difference(logs[0], logs[1]);
}

}  // namespace
