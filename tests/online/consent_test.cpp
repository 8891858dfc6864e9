// The privacy dialog, the consent component and the mailbox shell over the real scene and templates.
#include <gtest/gtest.h>

#include "data/json_config.h"
#include "data/prefs.h"
#include "kit/Dialog_notice.h"
#include "kit/states.h"
#include "kit/time.h"
#include "online/Dialog_privacy.h"
#include "online/Gdpr.h"
#include "online/Postbox.h"
#include "platform/app/app.h"
#include "platform/input/input.h"
#include "platform/io/prefs.h"
#include "platform/res/resources.h"
#include "tests/lobby/windows_world.h"
#include "tests/support/log_capture.h"
#include "tests/support/utc.h"

namespace {

using game::Dialog_privacy;
using game::states;
using test::LobbyWorld;

// Runs the dialog in a real lobby scene on a new save. Its two outward calls are replaced by
// writers to one string, so a test checks both which calls were made and in what order.
class Consent : public testing::Test {
 protected:
  void SetUp() override {
    LobbyWorld::new_save();
    // A known path lets a test flush the store and open the same file again, as the next launch
    // would.
    eng::prefs().open(w.dir() + "/prefs.json");
    // Both lambdas capture the fixture, so they are only good while this test object lives; every
    // test installs its own pair.
    Dialog_privacy::install_calls({.Title_OnHide = [this] { trace += "Title.OnHide "; },
                                   .Lobby_Show = [this] { trace += "Lobby.Show "; }});
    Dialog_privacy::Pre();
  }
  // Searched by name on each use and never kept, because tests ask for the dialog after it has
  // been destroyed and need null then.
  static eng::GameObject* dialog() { return LobbyWorld::ui("dialog_privacy"); }
  // Reads the disabled state from what the player sees, the bg_dis child of the button.
  static bool ok_disabled() { return LobbyWorld::active(Dialog_privacy::btn_ok.get(), "bg_dis"); }
  void tap(const eng::Ref<eng::GameObject>& o) { w.tap(o.get()); }

  LobbyWorld w;
  std::string trace;
};

TEST_F(Consent, TheTickBoxGatesOkWhichStoresTheAgreementAndMovesToTheLobby) {
  Dialog_privacy::Show();
  ASSERT_TRUE(dialog() && dialog()->active_in_hierarchy());
  EXPECT_EQ(LobbyWorld::text(dialog(), "layout/t_title"), game::json::strUI(203));
  EXPECT_TRUE(ok_disabled());
  // The button still receives the tap when it looks disabled, so the handler itself has to ignore
  // it.
  tap(Dialog_privacy::btn_ok);
  EXPECT_TRUE(dialog()) << "an unticked OK does nothing";
  tap(Dialog_privacy::btn_check_privacy);
  EXPECT_FALSE(ok_disabled());
  EXPECT_TRUE(LobbyWorld::active(Dialog_privacy::btn_check_privacy.get(), "checked"));
  tap(Dialog_privacy::btn_check_privacy);
  EXPECT_TRUE(ok_disabled()) << "two ticks bring the disabled look back";
  tap(Dialog_privacy::btn_check_privacy);
  tap(Dialog_privacy::btn_ok);
  // Gives the destruction frames to take effect before the dialog is looked up.
  w.frames(2);
  EXPECT_EQ(trace, "Title.OnHide Lobby.Show ");
  EXPECT_EQ(dialog(), nullptr) << "the dialog is destroyed";
  EXPECT_TRUE(game::prefs::Is("privacy"));

  test::LogCapture log;
  // The agreement is stored and the dialog gone by now, so neither Show nor a late OK press may
  // append to the trace.
  Dialog_privacy::Show();
  Dialog_privacy::Press_ok();
  EXPECT_EQ(trace, "Title.OnHide Lobby.Show ") << "a second show touches nothing that is gone";
}

TEST_F(Consent, TheStoredAgreementDropsTheDialogOnTheNextStart) {
  game::prefs::Set_bool("privacy", true);
  // The order matters: the flush writes the agreement to the file, and opening the same path then
  // has to bring it back from there.
  ASSERT_TRUE(eng::prefs().flush());
  ASSERT_TRUE(eng::prefs().open(w.dir() + "/prefs.json")) << "the next start reads the same store";
  Dialog_privacy::Show();
  w.frames(2);
  EXPECT_EQ(dialog(), nullptr);
  // An agreement given earlier removes the dialog without hiding the title or showing the lobby
  // from here.
  EXPECT_EQ(trace, "");
}

TEST_F(Consent, ThePolicyLinkFollowsTheLanguage) {
  struct Case {
    const char* language;
    // Korean has its own page, and a language without one, here jp, gets the English page.
    const char* setting;
  } cases[] = {{"kr", "url_privacy_kr"}, {"en", "url_privacy_en"}, {"jp", "url_privacy_en"}};
  for (const auto& c : cases) {
    game::userData::data_sys["LANGUAGE"] = c.language;
    Dialog_privacy::Press_show_privacy();
    EXPECT_EQ(eng::App::last_opened_url(), std::string(game::json_config::value(c.setting))) << c.language;
  }
}

TEST_F(Consent, AgreeStoresTheConsentWithTheServerDateAndRefusalShowsANoticeTheBackKeyCloses) {
  // The clock is fixed so that the stored consent date can be compared exactly further down.
  game::time::checkedTime = test::utc(2027, 6, 2, 8, 30);
  eng::GameObject* g = eng::Resources::instantiate("prefab/ui/gdpr", LobbyWorld::ui("layer_first"));
  ASSERT_TRUE(g);
  auto* gdpr = g->get_component<game::Gdpr>();
  ASSERT_TRUE(gdpr);
  g->set_active(true);
  gdpr->Load();
  // Nothing has been stored on the new save, so loading leaves the consent unchecked.
  EXPECT_FALSE(gdpr->isChecked);
  EXPECT_EQ(LobbyWorld::text(g, "layout/bottom/btn_agree/t"), game::json::strUI(1));

  test::LogCapture log;
  w.tap(g->find("layout/bottom/btn_disagree"));
  EXPECT_TRUE(log.has({"GDPR disagree"}));
  EXPECT_TRUE(game::Dialog_notice::isShow()) << "the refusal is told on screen";
  EXPECT_TRUE(states::isOpened("dialog_noty"));
  w.tap(g->find("layout/bottom/btn_disagree"));
  // openedWindows is a plain sequence that could hold a name twice, so a second refusal while the
  // notice is open is checked by counting. A duplicate would leave the window marked open after
  // one close.
  EXPECT_EQ(std::count(states::openedWindows.begin(), states::openedWindows.end(), "dialog_noty"), 1);
  eng::Input::push_key("escape");
  // The pushed key is handled when the next frame runs.
  w.frame();
  EXPECT_FALSE(game::Dialog_notice::isShow()) << "the back key closes it";
  EXPECT_FALSE(states::isOpened("dialog_noty"));

  w.tap(g->find("layout/bottom/btn_agree"));
  EXPECT_TRUE(gdpr->isChecked);
  EXPECT_TRUE(game::prefs::Get_bool("gdpr_isChecked"));
  EXPECT_EQ(game::prefs::Get_dateTime("gdpr_checkedDate"), test::utc(2027, 6, 2, 8, 30));
  // Loading again has to find the stored consent; falling back to unchecked would ask the player
  // again.
  gdpr->Load();
  EXPECT_TRUE(gdpr->isChecked);
}

// Builds the parent objects by hand and puts the template under them before Pre runs, since Pre
// has to find the window in the scene to bind it.
TEST(Mailbox, OpensOnceClosesAndKeepsItsRowTemplateHidden) {
  test::LobbyWorld w;
  eng::GameObject* game_root = eng::Scene::main().create("game", game::v::trUI());
  eng::GameObject* window = eng::Scene::main().create("window", game_root);
  eng::Resources::instantiate("prefab/ui/window_postbox", window);
  game::Postbox::Pre();
  ASSERT_TRUE(game::Postbox::tr);
  EXPECT_FALSE(game::Postbox::item->active_self());
  game::Postbox::Show();
  // The second Show while open must not add a second entry to the list of open windows.
  game::Postbox::Show();
  EXPECT_EQ(std::count(states::openedWindows.begin(), states::openedWindows.end(), "postbox"), 1);
  EXPECT_TRUE(game::Postbox::tr->active_self());
  // The window closes in two ways, by the event that hides all windows and by its own button, and
  // both must take its name off the list.
  states::OnHideWindowsAll.raise();
  EXPECT_FALSE(states::isOpened("postbox"));
  EXPECT_FALSE(game::Postbox::tr->active_self());
  game::Postbox::Show();
  w.tap(game::Postbox::trLayout->find("bottom/btn_close"));
  EXPECT_FALSE(states::isOpened("postbox"));
}

}  // namespace
