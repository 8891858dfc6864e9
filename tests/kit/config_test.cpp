// The build configuration text, the app version text and the debug log's tags and mirror.
#include <gtest/gtest.h>

#include "kit/config_sys.h"
#include "kit/debug.h"
#include "kit/v.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "tests/support/fresh_game.h"

namespace {

using game::config_sys;
using game::debug;

// The configuration cases feed one line of fields split by "|" to config_sys::Apply, in the order
// market, version type, developer, tutorial, online sheet, and read the static fields it sets.
// Those fields outlive a test, so this fixture resets the game on both sides of each case. The
// debug tests need no fixture: tagging and frame text are checked as plain results, and the mirror
// test, which fills a shared queue, resets the game itself.
class BuildConfiguration : public testing::Test {
 protected:
  void SetUp() override { test::fresh_game(); }
  void TearDown() override { test::fresh_game(); }
};

TEST_F(BuildConfiguration, TheFieldsSetTheFlagsAndAnythingOddKeepsItsDefault) {
  struct Case {
    const char* text;
    const char* market;
    const char* versionType;
    bool dev, tutorial, onlineSheet;
  } cases[] = {
      {"steam|full|false|false|true", "steam", "full", false, false, true},
      {"google|demo|true|true|false", "google", "demo", true, true, false},
      {"google|demo|true|true|false\n", "google", "demo", true, true, false},
      {" google | full | true | false | false ", "google", "full", true, false, false},
      // Fewer than five fields: the missing ones take the defaults.
      {"google|demo", "google", "demo", false, false, true},
      {"google", "google", "full", false, false, true},
      {"", "", "full", false, false, true},
      // Odd case or odd text in a flag: its default.
      {"google|full|TRUE|True|FALSE", "google", "full", false, false, true},
      {"google|full|yes|1|0", "google", "full", false, false, true},
      // Extra fields are ignored.
      {"google|full|true|true|true|extra|more", "google", "full", true, true, true},
  };
  for (const auto& c : cases) {
    // Nothing is reset between cases, so Apply has to write every field each time. "google|demo"
    // follows a case with the developer flag on and must still turn it off.
    config_sys::Apply(c.text);
    EXPECT_EQ(config_sys::market, c.market) << c.text;
    EXPECT_EQ(config_sys::versionType, c.versionType) << c.text;
    EXPECT_EQ(config_sys::isDev, c.dev) << c.text;
    // The cheat flag has no field of its own and follows the developer flag.
    EXPECT_EQ(config_sys::isCheat, c.dev) << c.text;
    EXPECT_EQ(config_sys::isTutorial, c.tutorial) << c.text;
    EXPECT_EQ(config_sys::isOnlineSheet, c.onlineSheet) << c.text;
    EXPECT_FALSE(config_sys::isDebug) << c.text;
  }
}

TEST_F(BuildConfiguration, PreReadsTheResourceAndSetsTheBuildValues) {
  config_sys::Pre();
  EXPECT_EQ(config_sys::version_id, 8390);
  EXPECT_FLOAT_EQ(config_sys::version_prefs, 0.001f);
  EXPECT_EQ(config_sys::finalMapId, 29);
  // The logged number is the version_prefs value checked above.
  EXPECT_TRUE(eng::Log::seen("LIMIT prefs. v0.001"));
  EXPECT_TRUE(eng::Log::seen("check : CONFIG init."));
}

TEST_F(BuildConfiguration, TheVersionTextMarksDemoAndDeveloperBuilds) {
  eng::App::set_version("1.0.5");
  // The developer flag is false here, yet the text ends in ". DEV": it is the empty market that
  // brings the mark.
  config_sys::Apply("|full|false|false|true");
  EXPECT_EQ(game::v::strAppVersion(), "v1.0.5e. DEV");
  config_sys::Apply("steam|demo|false|false|true");
  EXPECT_EQ(game::v::strAppVersion(), "v1.0.5e DEMO");
  config_sys::Apply("steam|full|false|false|true");
  EXPECT_EQ(game::v::strAppVersion(), "v1.0.5e");
}

// The first character decides before the content does: "- an error" gets the size 12 of "-", while
// "load error here" gets 15. Of the words, "error" goes before "check", and capitals do not match,
// so "An ERROR" stays plain.
TEST(DebugLog, LinesAreTaggedByTheirFirstCharacterThenByWhatTheyContain) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"- coins", "<color=orange><size=12>- coins</size></color>"},
      {"!ready", "<color=yellow><size=12>!ready</size></color>"},
      {"@x", "<color=#ff00ff><size=12>@x</size></color>"},
      {"#x", "<color=#00ffff><size=12>#x</size></color>"},
      {"$x", "<color=#00ff00><size=12>$x</size></color>"},
      {"load error here", "<color=orange><size=15>load error here</size></color>"},
      {"check : CONFIG init.", "<color=yellow><size=12>check : CONFIG init.</size></color>"},
      {"- an error", "<color=orange><size=12>- an error</size></color>"},
      {"error and check", "<color=orange><size=15>error and check</size></color>"},
      {"An ERROR", "An ERROR"},
      {"plain", "plain"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(debug::tagged(c.text), c.want) << c.text;
}

TEST(DebugLog, TheMirrorKeepsTheLastThirtyEntriesWithExceptionsAsTwo) {
  test::fresh_game();
  for (int i = 0; i < 29; ++i) debug::Receive("line " + std::to_string(i), "", eng::LogKind::Log);
  debug::Receive("boom", "at frame()", eng::LogKind::Exception);
  ASSERT_EQ(debug::que.size(), 30u);
  EXPECT_EQ(debug::que.front(), "[Log] : line 1");
  EXPECT_EQ(debug::que[28], "[Exception] : boom");
  EXPECT_EQ(debug::que.back(), "at frame()");
  // Holds the bare message, without the kind put before it in the queue.
  EXPECT_EQ(debug::myLog, "boom");
  debug::Receive("w", "", eng::LogKind::Warning);
  EXPECT_EQ(debug::que.front(), "[Log] : line 2");
  EXPECT_EQ(debug::que.back(), "[Warning] : w");
  test::fresh_game();
}

TEST(DebugLog, TheFrameTimeLabelShowsMillisecondsAndFramesPerSecond) {
  EXPECT_EQ(debug::FrameText(1.0f / 60), "16.7 ms (60 fps)");
  EXPECT_EQ(debug::FrameText(0.05f), "50.0 ms (20 fps)");
  // A frame time of 0 gives 0 fps, so the division 1 / time must not be made for it.
  EXPECT_EQ(debug::FrameText(0), "0.0 ms (0 fps)");
}

}  // namespace
