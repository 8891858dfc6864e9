// The title screen on its real template: its version line, the splash leaving after it, and the
// start button that acts on its second press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/prefs.h"
#include "data/userData.h"
#include "kit/config_sys.h"
#include "kit/Tutorial.h"
#include "kit/states.h"
#include "kit/v.h"
#include "online/Dialog_privacy.h"
#include "platform/app/app.h"
#include "platform/io/prefs.h"
#include "platform/res/resources.h"
#include "platform/ui/image.h"
#include "shell/Title.h"
#include "tests/kit/dialogs/game_ui.h"

namespace {

using game::states;
using game::Title;
using L = std::vector<std::string>;

// Drives the real title template and presses its button, while the lobby, the attendance calendar
// and the ranking are replaced by entries in a trace. The ui member is built before SetUp runs, so
// the roots that SetUp hangs the splash on already exist.
class TitleScreen : public testing::Test {
 protected:
  void SetUp() override {
    eng::App::set_version("0.85");
    game::config_sys::Pre();
    ASSERT_TRUE(test::GameUi::load_language());
    auto& c = Title::calls();
    c.Lobby_Show = [this] { trace.push_back("Lobby.Show"); };
    c.Dialog_attendance_Show = [this] { trace.push_back("Dialog_attendance.Show"); };
    c.nanoo_rank_Init = [this] { trace.push_back("nanoo_rank.Init"); };
    splash = eng::Resources::instantiate("prefab/ui/splash", game::v::trUI());
    // The tests look the splash up by this name under the ui root, both while it is there and
    // after it has gone.
    splash->set_name("splash");
    // A player who agreed to the privacy policy at an earlier start, unless a case removes it; the
    // wipe marker keeps the scene's start-up from emptying the store.
    eng::prefs().set_int(game::Tutorial::KEY_IS_TUTORIAL, 1);
    game::prefs::Set_bool(game::Dialog_privacy::kPref, true);
    game::Dialog_privacy::Pre();
  }
  void TearDown() override { eng::prefs().remove(game::Dialog_privacy::kPref); }
  // Brings the title to the point where its button can be pressed. It must be called after a test
  // has changed the stored agreement, since it shows the title at once.
  void enter() {
    Title::Show();
    Title::Login_complete();
    // The splash lies over the title until it goes.
    ui.frames(8);
    // A failed assertion leaves only this helper, not the calling test, and start then stays null.
    ASSERT_NE(Title::tr(), nullptr);
    start = Title::tr()->find("layout/btns/btn_start");
  }

  test::GameUi ui;
  eng::GameObject* splash = nullptr;
  eng::GameObject* start = nullptr;
  L trace;
};

TEST_F(TitleScreen, ShowingItListsTheTitleFillsItsLinesAndTheSplashGoesATenthOfASecondLater) {
  Title::Show();
  EXPECT_EQ(states::openedWindows, L{"title"});
  EXPECT_EQ(Title::tr()->parent(), game::v::trWindow());
  // The build configuration names a market, so the version text has no developer mark.
  EXPECT_EQ(test::GameUi::text(Title::tr(), "layout/t_ver"), "IDLE KORVELAND. v0.85e. by Brannowfell");
  EXPECT_EQ(test::GameUi::text(Title::tr(), "layout/t_noty"), "Tap to start");
  auto* logo = Title::tr()->find("layout/title")->get_component<eng::Image>();
  EXPECT_EQ(logo->sprite(), "ui/logo_aos");
  // The delay is bracketed, not measured: the splash must still be there after three frames and be
  // gone after eight in all.
  ui.frames(3);
  EXPECT_NE(game::v::trUI()->find("splash"), nullptr);
  ui.frames(5);
  EXPECT_EQ(game::v::trUI()->find("splash"), nullptr);
}

TEST_F(TitleScreen, TheFirstPressDoesNothingAndTheSecondLeavesForTheLobby) {
  enter();
  ui.tap(start);
  EXPECT_TRUE(trace.empty());
  EXPECT_NE(Title::tr(), nullptr);
  EXPECT_FALSE(states::isPlay);
  EXPECT_EQ(states::openedWindows, L{"title"});

  ui.tap(start);
  // The attendance calendar is missing from the list because no finished tutorial is recorded for
  // this player.
  EXPECT_EQ(trace, (L{"Lobby.Show", "nanoo_rank.Init"}));
  EXPECT_TRUE(states::isPlay);
  // The title gives up its pointer and its place in the window list at once, while the object
  // itself leaves the scene only with the next frame, hence the second check after it.
  EXPECT_EQ(Title::tr(), nullptr);
  EXPECT_EQ(states::openedWindows, L{});
  EXPECT_FALSE(test::GameUi::ui("dialog_privacy")->active_self()) << "the stored agreement: no dialog";
  ui.frame();
  EXPECT_EQ(game::v::trWindow()->find("title"), nullptr);
}

TEST_F(TitleScreen, OnAFirstStartTheSecondPressShowsThePrivacyDialogWhoseTickedOkGoesOnToTheLobby) {
  // Takes back the agreement that SetUp stored, which makes this a first start.
  eng::prefs().remove(game::Dialog_privacy::kPref);
  enter();
  ui.tap(start);
  ui.tap(start);
  eng::GameObject* dialog = test::GameUi::ui("dialog_privacy");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->active_in_hierarchy());
  EXPECT_EQ(test::GameUi::text(dialog, "layout/t_title"), game::json::strUI(203));
  EXPECT_TRUE(trace.empty()) << "no lobby before the agreement";
  EXPECT_NE(Title::tr(), nullptr) << "the title stays under the dialog";
  EXPECT_FALSE(states::isPlay);

  eng::GameObject* ok = dialog->find("layout/btns/btn_ok");
  // Asks what a touch at the button would really hit, so a dialog drawn under the title would fail
  // here even though it is active.
  EXPECT_EQ(test::GameUi::hit(ok)->name(), "btn_ok") << "the dialog lies over the title";
  ui.tap(ok);
  EXPECT_TRUE(trace.empty()) << "OK is refused until the box is ticked";
  EXPECT_FALSE(game::prefs::Is(game::Dialog_privacy::kPref));
  // A third press, with the dialog open, must neither go to the lobby nor count as an agreement.
  Title::Press_start();
  EXPECT_TRUE(trace.empty()) << "the start button has done its part";

  eng::GameObject* box = dialog->find("layout/privacy/btn_check_privacy");
  EXPECT_EQ(test::GameUi::hit(box)->name(), "btn_check_privacy");
  ui.tap(box);
  // The tick is held in memory only; the stored preference stays false until OK is pressed and is
  // checked after that.
  EXPECT_TRUE(game::Dialog_privacy::isPrivacy);
  ui.tap(ok);
  EXPECT_EQ(trace, (L{"Lobby.Show", "nanoo_rank.Init"}));
  EXPECT_TRUE(game::prefs::Get_bool(game::Dialog_privacy::kPref));
  EXPECT_TRUE(states::isPlay);
  EXPECT_EQ(Title::tr(), nullptr);
  EXPECT_EQ(states::openedWindows, L{});
  ui.frame();
  EXPECT_EQ(test::GameUi::ui("dialog_privacy"), nullptr);
  EXPECT_EQ(game::v::trWindow()->find("title"), nullptr);
}

// Each row fills the saved data, makes one acting press and looks only for the calendar among the
// recorded calls. The days are joined by dots, so "0.1.2.3.4.5" holds six of them and still opens
// it, while adding ".6" makes seven and does not.
TEST_F(TitleScreen, TheAttendanceCalendarOpensOnlyForAFinishedTutorialWithFewerThanSevenDays) {
  const struct {
    const char* what;
    bool tutorial_clear;
    const char* days;  // null: none recorded
    bool attendance;
  } cases[] = {
      {"a new player", false, nullptr, false},
      {"tutorial finished, no day yet", true, nullptr, true},
      {"six days", true, "0.1.2.3.4.5", true},
      {"seven days", true, "0.1.2.3.4.5.6", false},
      {"six days, tutorial not finished", false, "0.1.2.3.4.5", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The saved data is shared by all rows, so leftovers from the row before would count as this
    // player's.
    game::userData::data_outgame.clear();
    if (c.tutorial_clear) game::userData::data_outgame["IS_TUTORIAL"] = "IS_TUTORIAL";
    if (c.days) game::userData::data_outgame["ATTENDANCE_DAYS"] = c.days;
    trace.clear();
    // Pretends the first press has already happened, so the single Press_start below is the one
    // that acts. Show leaves the count alone; if it started again from zero, no row could open the
    // calendar.
    Title::clicktimes = 1;
    Title::Show();
    Title::Press_start();
    const bool opened = std::find(trace.begin(), trace.end(), "Dialog_attendance.Show") != trace.end();
    EXPECT_EQ(opened, c.attendance);
  }
}

}  // namespace
