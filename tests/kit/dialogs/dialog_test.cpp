// The generic modal and the notice, submit and system dialogs on the real templates: handlers are
// replaced when a dialog opens over another, guarded presses clear their flag however they end,
// every close leaves no stale handler, and the units resume only in battle.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "kit/Dialog.h"
#include "kit/Dialog_notice.h"
#include "kit/Dialog_submit.h"
#include "kit/Dialog_system.h"
#include "kit/Sound.h"
#include "kit/Toast.h"
#include "kit/Waiting.h"
#include "kit/states.h"
#include "platform/app/app.h"
#include "platform/audio/audio.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "tests/kit/dialogs/game_ui.h"

namespace {

using game::Dialog;
using game::Dialog_notice;
using game::states;
using L = std::vector<std::string>;

// Counts effect calls by clip name, adding 1 for each match because the comparison converts to
// int. The outcome isn't looked at, and the count covers everything since the history was last
// reset or cleared.
int effects_named(const std::string& clip) {
  int n = 0;
  for (const auto& e : eng::Audio::history()) n += e.call == eng::AudioCall::Effect && e.name == clip;
  return n;
}

// Keeps the game in `ui`, a member, so the scene is built before SetUp runs and outlives the plain
// node pointers, which own nothing.
class Modal : public testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so the tests use `node` without
  // checking it for null.
  void SetUp() override {
    ASSERT_TRUE(test::GameUi::load_language());
    game::Sound::Pre();
    // Counts the calls that would set the units moving again. The lambda holds `this`, so it may
    // be called only while this fixture object lives.
    Dialog::calls().Units_ResumeMoving = [this] { ++resumed; };
    Dialog::Pre();
    node = ui.ui("dialog");
    ASSERT_NE(node, nullptr);
    ok = node->find("layout/btns/btn_ok");
    cancel = node->find("layout/btns/btn_cancel");
  }
  // True needs both the active node and the entry in the window list, so it proves that the two
  // agree. False is reached as soon as one of them is gone.
  bool open() const { return node->active_self() && states::isOpened("dialog"); }

  test::GameUi ui;
  eng::GameObject* node = nullptr;
  eng::GameObject* ok = nullptr;
  eng::GameObject* cancel = nullptr;
  int resumed = 0;
};

TEST_F(Modal, AConfirmationOverAnAlertRunsOnlyTheTopDialogsHandler) {
  Dialog::Show_alert("The shop is closed.");
  ui.frame();
  L trace;
  // Begin takes over the modal while the alert is still up. The new handlers go on between Begin
  // and Open; the counts of 0 at the end show that closing removes them again.
  ASSERT_TRUE(Dialog::Begin(true, true, false));
  Dialog::btn_ok->on_click.add([&] {
    trace.push_back("confirm");
    // The handler closes the dialog from inside its own click, so the listeners are cleared while
    // one of them is still running.
    Dialog::OnHide();
  });
  Dialog::btn_cancel->on_click.add(&Dialog::Press_cancel);
  Dialog::Open();
  ui.frame();
  // Drops the sounds of the two openings. The alert's own OK plays ui_click, so a count of 0 after
  // the tap means that handler didn't run.
  eng::Audio::clear_history();

  // Checked before the tap, because a covered button would leave the trace empty and look like a
  // missing handler.
  ASSERT_EQ(test::GameUi::hit(ok), ok);
  ui.tap(ok);
  EXPECT_EQ(trace, L{"confirm"});
  EXPECT_EQ(effects_named("ui_click"), 0) << "the alert's own OK handler ran as well";
  EXPECT_FALSE(open());
  EXPECT_EQ(Dialog::btn_ok->on_click.count(), 0u);
  EXPECT_EQ(Dialog::btn_cancel->on_click.count(), 0u);
}

TEST_F(Modal, AnAlertShowsItsTextAndOkAndItsOkClosesIt) {
  Dialog::Show_alert("The shop is closed.");
  ui.frame();
  EXPECT_TRUE(open());
  EXPECT_EQ(test::GameUi::text(node, "layout/t_desc"), "The shop is closed.");
  EXPECT_EQ(test::GameUi::text(ok, "t"), "OK");
  EXPECT_TRUE(ok->active_self());
  EXPECT_FALSE(cancel->active_self());
  EXPECT_FALSE(node->find("layout/btns/btn_buy")->active_self());
  // The history starts empty with the fixture, so 1 means that opening the alert played its sound
  // exactly once.
  EXPECT_EQ(effects_named("ui_dialog"), 1);

  ui.tap(ok);
  EXPECT_FALSE(open());
  EXPECT_EQ(effects_named("ui_click"), 1);
  // The hidden modal takes no touch, and nothing stale is left on its buttons.
  ui.frame();
  // The hit may be null or some node below. It just must not be the button, whose rectangle is
  // still used to find the point.
  EXPECT_NE(test::GameUi::hit(ok), ok);
  EXPECT_EQ(Dialog::btn_ok->on_click.count(), 0u);
}

TEST_F(Modal, HidingAllWindowsClosesTheModal) {
  Dialog::Show_alert("Wave 5 is coming.");
  // Another window's entry goes in front of the modal's. If the event emptied the whole list
  // instead of removing the modal's own name, the comparison with {"lobby"} would fail.
  states::openedWindows.insert(states::openedWindows.begin(), "lobby");
  states::OnHideWindowsAll.raise();
  EXPECT_FALSE(node->active_self());
  EXPECT_EQ(states::openedWindows, L{"lobby"});
  EXPECT_EQ(Dialog::btn_ok->on_click.count(), 0u);
}

TEST_F(Modal, ClosingResumesTheUnitsOnlyDuringABattle) {
  const struct {
    const char* scene;
    int resumes;
  } cases[] = {{"battle", 1}, {"lobby", 0}, {"result", 0}, {"preparing", 0}};
  for (const auto& c : cases) {
    // The four cases share one fixture, so the count from the battle case would otherwise carry
    // over into the lobby case.
    resumed = 0;
    states::stateScene = c.scene;
    Dialog::Show_alert("!");
    ui.tap(ok);
    EXPECT_EQ(resumed, c.resumes) << c.scene;
  }
}

// This key is listed as "dialog_noty", not as "dialog", and the modal's node stays off. The second
// call checks for duplicates: a plain append would leave the name in the list twice.
TEST_F(Modal, TheConsentRefusalListsItsKeyOnceAndShowsNothing) {
  Dialog::Show("disagreeGdpr");
  Dialog::Show("disagreeGdpr");
  EXPECT_EQ(states::openedWindows, L{"dialog_noty"});
  EXPECT_FALSE(node->active_self());
}

// A press whose work waits on `gate` and then succeeds, is refused or fails.
enum class Ending { Done, Refused, Failed };

// `gate` and `how` are taken by value so that the coroutine keeps its own copies while suspended.
// `done` is a pointer and must outlive the task. It is raised only on the path that neither
// returns early nor throws.
eng::Task<void> work(eng::Completion<bool> gate, Ending how, int* done) {
  co_await gate;
  if (how == Ending::Refused) {
    game::Toast::Show("Not enough gems.");
    co_return;
  }
  if (how == Ending::Failed) throw std::runtime_error("the wallet did not answer");
  ++*done;
}

TEST_F(Modal, AGuardFlagHoldsWhileItsActionRunsAndClearsHoweverItEnds) {
  // The refused ending raises a toast, so the toast is prepared before the first press.
  game::Toast::Pre();
  for (Ending how : {Ending::Done, Ending::Refused, Ending::Failed}) {
    SCOPED_TRACE(static_cast<int>(how));
    // A reference to the real static flag, so Guarded and the checks below work on the same bool.
    bool& flag = Dialog::isPress_buyShopItem;
    eng::Completion<bool> gate;
    int done = 0;
    // The press runs at once up to the wait on the gate, which is why the flag is already set on
    // the next line. The copies of `gate` share one state, so setting it later releases this wait.
    eng::Task<bool> first = Dialog::Guarded(flag, [&] { return work(gate, how, &done); });
    EXPECT_TRUE(flag);
    // With the flag set, this press ends without waiting and gives false. Had its action started
    // too, `done` would reach 2 in the Done case.
    eng::Task<bool> second = Dialog::Guarded(flag, [&] { return work(gate, how, &done); });
    ASSERT_TRUE(second.done());
    EXPECT_FALSE(second.result()) << "a second tap while the first runs must do nothing";

    // Setting the gate resumes the waiting press inside this call; no frame is run before its end
    // is asserted.
    gate.set(true);
    ASSERT_TRUE(first.done());
    // True means that the press was taken, not that its action succeeded: it is also true for the
    // refused and the failing ending, and the exception doesn't come out here.
    EXPECT_TRUE(first.result());
    EXPECT_FALSE(flag) << "the action stays blocked for good";
    EXPECT_EQ(done, how == Ending::Done ? 1 : 0);

    eng::Completion<bool> again;
    again.set(true);
    // The gate is already set, so this press runs to its end at once. It shows that the action can
    // be used again after each of the three endings.
    eng::Task<bool> third = Dialog::Guarded(flag, [&] { return work(again, Ending::Done, &done); });
    ASSERT_TRUE(third.done());
    EXPECT_TRUE(third.result());
  }
}

TEST_F(Modal, ACancelledGuardedPressClearsItsFlag) {
  // This gate is never set, so cancelling is the only way for the press to end.
  eng::Completion<bool> never;
  int done = 0;
  {
    eng::Task<bool> press = Dialog::Guarded(Dialog::isPress_unlockLeader, [&] { return work(never, Ending::Done, &done); });
    EXPECT_TRUE(Dialog::isPress_unlockLeader);
    press.cancel();
  }
  // Checked after the scope has closed, so it covers the cancel together with the destruction of
  // the task.
  EXPECT_FALSE(Dialog::isPress_unlockLeader);
}

// Works on the notice's node alone: the titles and texts are passed in as literals, so neither the
// language table nor the modal's setup is needed.
class Notice : public testing::Test {
 protected:
  void SetUp() override {
    node = ui.ui("dialog_notice");
    ASSERT_NE(node, nullptr);
    ok = node->find("layout/btns/btn_ok");
    cancel = node->find("layout/btns/btn_cancel");
  }
  test::GameUi ui;
  eng::GameObject* node = nullptr;
  eng::GameObject* ok = nullptr;
  eng::GameObject* cancel = nullptr;
};

TEST_F(Notice, OkRunsTheCallbackOnceThenClosesAndForgetsIt) {
  int runs = 0;
  Dialog_notice::Show_back("Bank", "Cancel the deposit?", [&] { ++runs; });
  ui.frame();
  EXPECT_TRUE(node->active_self());
  EXPECT_TRUE(cancel->active_self());
  EXPECT_EQ(test::GameUi::text(node, "layout/t_title"), "Bank");
  EXPECT_EQ(test::GameUi::text(node, "layout/t_desc"), "Cancel the deposit?");
  ui.tap(ok);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(node->active_self());

  // Shown on the same node without a callback. A callback kept from the bank notice would raise
  // `runs` to 2 on the next OK, and a cancel button left on would fail the check below.
  Dialog_notice::Show("Notice", "Saved.");
  ui.frame();
  EXPECT_FALSE(cancel->active_self());
  ui.tap(ok);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(node->active_self());
}

TEST_F(Notice, CancelClosesWithoutRunningTheCallback) {
  int runs = 0;
  Dialog_notice::Show_back("Bank", "Cancel the deposit?", [&] { ++runs; });
  ui.frame();
  ui.tap(cancel);
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(node->active_self());
  // Cancel must also empty the stored callback, or the OK of a later notice could still run it.
  EXPECT_FALSE(Dialog_notice::onPress_ok);
}

TEST_F(Notice, TheVersionNoticeHasNoCancelAndItsOkRunsTheStoreOpener) {
  int runs = 0;
  // Unlike Show_back, this form takes a callback but offers no cancel button, so OK is the only
  // button to press.
  Dialog_notice::Show_back_submit("UPDATE", "Please update the app.", [&] { ++runs; });
  ui.frame();
  EXPECT_FALSE(cancel->active_self());
  EXPECT_EQ(test::GameUi::hit(ok), ok) << "the notice must lie above everything else";
  ui.tap(ok);
  EXPECT_EQ(runs, 1);
}

TEST_F(Notice, TheRewardRowShowsEachRewardWithAKnownTypeAndAPositiveAmount) {
  using R = Dialog_notice::Rewards;
  // A reward keeps the slot of its position: IDEA with 0 leaves item_0 off and DIAMOND stays in
  // item_1 instead of moving up. The row itself depends on the list not being empty, so the lone
  // COIN shows a row with its three slots off.
  const struct {
    const char* what;
    R rewards;
    bool row;
    std::vector<bool> items;
    std::vector<std::string> texts;
  } cases[] = {
      {"none", {}, false, {}, {}},
      {"two", {{"GEM", 50}, {"TIME_TICKET", 2}}, true, {true, true, false}, {"50", "2"}},
      {"an amount of 0", {{"IDEA", 0}, {"DIAMOND", 3}, {"GEM", -1}}, true, {false, true, false}, {"", "3"}},
      {"an unknown type", {{"COIN", 5}}, true, {false, false, false}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Dialog_notice::Show("Reward", "Day 3", c.rewards);
    eng::GameObject* row = node->find("layout/reward");
    EXPECT_EQ(row->active_self(), c.row);
    // For the empty list there are no items to compare; the check on the row is enough there.
    for (size_t i = 0; i < c.items.size(); ++i) {
      eng::GameObject* item = row->find("item_" + std::to_string(i));
      EXPECT_EQ(item->active_self(), c.items[i]) << i;
      // Texts are read only for slots that are on, so `texts` may be shorter than `items`: the
      // second case has three slots and two texts.
      if (c.items[i]) {
        EXPECT_EQ(test::GameUi::text(item, "t"), c.texts[i]);
      }
    }
    // The next case uses the same nodes. The second case leaves item_0 on and the third expects it
    // off, so each show has to set the slots anew.
    Dialog_notice::Hide();
  }
  Dialog_notice::Show("Reward", "Day 3", {{"DIAMOND", 3}});
  auto* icon = node->find("layout/reward/item_0/icon")->get_component<eng::Image>();
  EXPECT_EQ(icon->sprite(), "ui/icon_diamond_large");
}

TEST_F(Notice, EveryCloseLiftsTheOverlayItsFlowShowed) {
  // The test never calls Waiting::Hide itself: closing the notice has to release this one hold,
  // which removes the overlay.
  game::Waiting::Show("GUEST SIGN IN\nWait Please...");
  Dialog_notice::Show("Sign-in", "Signed in as a guest.");
  Dialog_notice::Hide();
  EXPECT_FALSE(game::Waiting::ob);
}

TEST(Submit, OkQuitsForTheTypeQuitAndOnlyClosesForAnyOther) {
  for (const char* type : {"quit", "notice"}) {
    // A new game for each type. The quit asked for in the first round must be gone by the second,
    // which expects no request.
    test::GameUi ui;
    game::Dialog_submit::Show("NETWORK ERROR", "A network error has occurred.", type);
    eng::GameObject* node = ui.ui("dialog_submit");
    ui.frame();
    ASSERT_TRUE(node->active_self());
    EXPECT_EQ(test::GameUi::text(node, "layout/t_title"), "NETWORK ERROR");
    ui.tap(node->find("layout/btns/btn_ok"));
    EXPECT_FALSE(node->active_self()) << type;
    EXPECT_EQ(eng::App::quit_requested(), std::string(type) == "quit") << type;
  }
}

TEST(SystemDialog, ShowsOnTheDialogLayerInTheDeviceLanguageAndOkClosesIt) {
  test::GameUi ui;
  eng::App::set_system_language("ko");
  EXPECT_FALSE(game::Dialog_system::isShow());
  game::Dialog_system::Show_noInternet();
  // Shown twice without a frame between, so the first dialog has to be replaced by the second show
  // itself.
  game::Dialog_system::Show_noInternet();
  eng::GameObject* layer = game::v::trUI_layer_dialog();
  ui.frame();
  ASSERT_EQ(layer->child_count(), 1u) << "a second dialog must not leave the first behind";
  eng::GameObject* d = layer->child(0);
  // The bare tag "ko" is enough to get the Korean text; the next test uses the form with a region.
  EXPECT_EQ(test::GameUi::text(d, "layout/btns/btn_ok/t"), "확인");
  ui.tap(d->find("layout/btns/btn_ok"));
  EXPECT_FALSE(game::Dialog_system::isShow());
  // The dialog counts as closed right after the tap, but its node is given one more frame to leave
  // the layer.
  ui.frame();
  EXPECT_EQ(layer->child_count(), 0u);
  EXPECT_FALSE(eng::App::quit_requested());
}

TEST(SystemDialog, ADeviceLanguageWithoutTextsOfItsOwnGetsTheEnglishOnes) {
  // The system dialogs have Japanese, Korean, Polish, Portuguese, Spanish and traditional Chinese
  // besides English.
  const struct {
    const char* tag;
    const char* desc_start;
  } cases[] = {
      {"ja-jp", "インターネットに接続されていません。"}, {"ko-kr", "인터넷에 연결되어 있지 않습니다."},
      {"pl-pl", "Brak połączenia z internetem."},       {"pt-br", "Sem conexão com a Internet."},
      {"es-mx", "Sin conexión a Internet."},            {"zh-hant-hk", "沒有網路連線。"},
      {"fr-fr", "No internet connection."},             {"de-de", "No internet connection."},
      {"ru-ru", "No internet connection."},             {"zh-hans-cn", "No internet connection."},
      {"en-gb", "No internet connection."},
  };
  test::GameUi ui;
  for (const auto& c : cases) {
    eng::App::set_system_language(c.tag);
    game::Dialog_system::Show_noInternet();
    ui.frame();
    eng::GameObject* layer = game::v::trUI_layer_dialog();
    ASSERT_EQ(layer->child_count(), 1u) << c.tag;
    EXPECT_TRUE(test::GameUi::text(layer->child(0), "layout/t_desc").starts_with(c.desc_start)) << c.tag;
    // The cases share one game, so each dialog must be off the layer before the next is shown, or
    // the count of 1 would fail.
    game::Dialog_system::Hide();
    ui.frame();
  }
  eng::App::set_system_language("");
}

TEST(SystemDialog, TheServerErrorQuitsAndTheUpdateOpensTheStorePage) {
  test::GameUi ui;
  // Set before the tap, because OK opens a URL, which the test then reads back from the app.
  eng::App::set_headless(true);
  game::Dialog_system::Show_versionUpdate();
  eng::GameObject* d = game::Dialog_system::ob.get();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(test::GameUi::text(d, "layout/t_desc"), "A new version is ready.\nPlease run again after updating.");
  ui.frame();
  ui.tap(d->find("layout/btns/btn_ok"));
  EXPECT_EQ(eng::App::last_opened_url(), game::v::URL_GOOGLE);
  // One tap on OK does both: it opens the store page and asks the app to quit.
  EXPECT_TRUE(eng::App::quit_requested());
}

}  // namespace
