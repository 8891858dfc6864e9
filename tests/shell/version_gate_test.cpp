// The remote configuration read from the override file in the data folder, its fallbacks, and the
// version gate that compares the app's version with the minimum part by part.
#include <gtest/gtest.h>

#include <string>

#include "kit/Dialog_notice.h"
#include "kit/states.h"
#include "platform/app/app.h"
#include "platform/config/remote_config.h"
#include "platform/io/app_paths.h"
#include "platform/io/files.h"
#include "shell/firebase.h"
#include "shell/states_startup.h"
#include "shell/states_versionChecker.h"
#include "tests/kit/dialogs/game_ui.h"
#include "tests/support/instant_startup.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using game::firebase;
using game::states_versionChecker;

// Parts are compared from the left as whole numbers, so 1.10 passes against 1.9 because 10 is more
// than 9. Missing parts do not count against a version: 1.1.0 and 1.1 are equal, but 1.1 is below
// 1.1.1. Outer spaces and leading zeros are ignored, so 00.085 reads as 0.85. An unreadable app
// version counts as 0, which fails against 0.82 and passes only against a minimum of 0.
TEST(VersionGate, EqualVersionsPassAndPartsCompareAsWholeNumbers) {
  const struct {
    const char* app;
    const char* minimum;
    bool allowed;
  } cases[] = {
      {"0.82", "0.82", true},  {"0.81", "0.82", false}, {"0.85", "0.85", true},  {"0.82", "0.85", false},
      {"0.86", "0.85", true},  {"1.1", "0.85", true},   {"1.1", "1.1", true},    {"1.10", "1.9", true},
      {"1.9", "1.10", false},  {"1.1.0", "1.1", true},  {"1.1", "1.1.1", false}, {" 0.85 ", "0.85", true},
      {"00.085", "0.85", true},
      // Version parts, not decimals: 0.9 is the ninth release of 0, older than the 85th.
      {"0.9", "0.85", false},  {"0.90", "0.85", true},
      // Not a version: read as 0.
      {"abc", "0.82", false},  {"0.85a", "0.82", false}, {"", "0.82", false},   {"1..2", "0.82", false},
      {"-1", "0.82", false},   {"1e3", "0.82", false},  {"abc", "0", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(states_versionChecker::IsAtLeast(c.app, c.minimum), c.allowed) << c.app << " against " << c.minimum;
}

TEST(VersionGate, AMalformedMinimumLeavesTheBuiltInMinimum) {
  // Unlike an unreadable app version, an unreadable minimum is not read as 0, which would let
  // everyone in; 0.82 takes its place, so 0.81 fails and 0.82 passes.
  EXPECT_FALSE(states_versionChecker::IsAtLeast("0.81", "soon"));
  EXPECT_TRUE(states_versionChecker::IsAtLeast("0.82", "soon"));
}

class RemoteConfiguration : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    // Must be set before an override is written or fetched, since the override path is asked for
    // afresh each time.
    eng::AppPaths::set_data_dir(dir_.path());
    test::instant_startup(&trace);
  }
  void TearDown() override { eng::AppPaths::set_data_dir(""); }

  void write_override(const std::string& text) { ASSERT_TRUE(eng::fs::write(eng::RemoteConfig::override_path(), text)); }
  // Runs the fetch to its end; true once start-up went on to Ready.
  bool init() {
    firebase::Init();
    // The answer may arrive some frames after Init, so up to ten frames are run, ending early once
    // Ready has started.
    for (int i = 0; i < 10 && !readied(); ++i) ui.frame();
    return readied();
  }
  // anal.Pre is the first step Ready records. The search covers the whole trace, so an entry left
  // from an earlier run would answer true at once.
  bool readied() const { return std::find(trace.begin(), trace.end(), "anal.Pre") != trace.end(); }

  test::GameUi ui;
  test::TempDir dir_;
  test::Trace trace;
  test::LogCapture log;
};

TEST_F(RemoteConfiguration, TheOverrideFileSetsTheMinimumAndTheSheetAddress) {
  write_override(R"({"VERSION_MIN": "0.85", "URL_SHEET": "https://sheets.korveland.example/8390"})");
  ASSERT_TRUE(init());
  EXPECT_EQ(firebase::VERSION_MIN, "0.85");
  EXPECT_EQ(firebase::URL_SHEET, "https://sheets.korveland.example/8390");
  EXPECT_TRUE(log.has({"VERSION MIN : 0.85"})) << log.dump();

  eng::App::set_version("0.85");
  // Same configuration, two app versions: the gate compares the current app version with the
  // fetched minimum at each call.
  EXPECT_TRUE(states_versionChecker::isAllowed());
  eng::App::set_version("0.84");
  EXPECT_FALSE(states_versionChecker::isAllowed());
}

TEST_F(RemoteConfiguration, ANumberInTheFileReadsAsItsText) {
  write_override(R"({"VERSION_MIN": 0.9})");
  ASSERT_TRUE(init());
  // The text must stay "0.9", since the gate reads it as part nine; "0.90" would mean part ninety.
  EXPECT_EQ(firebase::VERSION_MIN, "0.9");
}

TEST_F(RemoteConfiguration, EveryFailureLeavesTheBuiltInMinimumAndStartUpGoesOn) {
  const struct {
    const char* what;
    const char* file;  // null: no file
    const char* logged;
  } cases[] = {
      {"no override file", nullptr, "VERSION MIN : 0.82"},
      {"a malformed file", "{\"VERSION_MIN\": ", "Fetch task did not complete successfully."},
      {"a file that is no object", "[0.9]", "Fetch task did not complete successfully."},
      {"a minimum that is no version", R"({"VERSION_MIN": "next"})", "is not a version"},
      {"a minimum of the wrong type", R"({"VERSION_MIN": [1]})", "VERSION MIN : 0.82"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    game::firebase::Reset();
    game::states::Reset();
    game::states_startup::Reset();
    test::instant_startup(&trace);
    // Without this the anal.Pre of the row before would make init succeed without waiting for the
    // fetch.
    trace.clear();
    log.clear();
    // Removes the file of the row before, so that a row with no file really has none.
    eng::fs::remove(eng::RemoteConfig::override_path());
    if (c.file) write_override(c.file);
    ASSERT_TRUE(init());
    EXPECT_EQ(firebase::VERSION_MIN, "0.82");
    // The log tells the failures apart: broken JSON or a non-object fails the fetch, "next" is
    // fetched but refused as a version, and a list as the value ends like a missing file, with
    // just the built-in minimum reported.
    EXPECT_TRUE(log.has({c.logged})) << log.dump();
  }
}

TEST_F(RemoteConfiguration, AServiceThatRefusesIsLoggedAndStartUpGoesOn) {
  // Answers at once, inside the request, with a failure and a reason; both must reach the log.
  eng::RemoteConfig::set_source([](auto reply) { reply({.ok = false, .document = {}, .error = "quota exceeded"}); });
  ASSERT_TRUE(init());
  EXPECT_EQ(firebase::VERSION_MIN, "0.82");
  EXPECT_TRUE(log.has({"Fetch task did not complete successfully.", "quota exceeded"})) << log.dump();
}

TEST_F(RemoteConfiguration, StartUpWaitsForAServiceThatDoesNotAnswer) {
  // The reply is dropped without being called, so init uses up its ten frames and start-up must
  // not have moved on by then.
  eng::RemoteConfig::set_source([](auto) {});
  EXPECT_FALSE(init());
}

TEST_F(RemoteConfiguration, ARefusedVersionShowsTheUpdateNoticeWhoseOkOpensTheStorePage) {
  eng::App::set_headless(true);
  eng::App::set_version("0.81");
  game::states::calls().Dialog_notice_Show_back_submit = &game::Dialog_notice::Show_back_submit;
  // True even though the version is refused: init only waits for anal.Pre, which comes before the
  // gate.
  ASSERT_TRUE(init());
  ui.frames(2);
  eng::GameObject* notice = test::GameUi::ui("dialog_notice");
  ASSERT_TRUE(notice->active_self());
  EXPECT_EQ(test::GameUi::text(notice, "layout/t_title"), "UPDATE");
  EXPECT_EQ(test::GameUi::text(notice, "layout/t_desc"), "Please update the app.");
  // Loading the online tables is the first step after the gate, so its absence shows that the
  // chain stopped there.
  EXPECT_EQ(std::find(trace.begin(), trace.end(), "json.get_online"), trace.end()) << "start-up went on";

  ui.tap(notice->find("layout/btns/btn_ok"));
  EXPECT_EQ(eng::App::last_opened_url(), game::v::URL_GOOGLE);
  // Keeps the comparison above from passing on two empty strings.
  EXPECT_FALSE(game::v::URL_GOOGLE.empty());
  EXPECT_FALSE(notice->active_self());
}

}  // namespace
