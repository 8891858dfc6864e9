// The toast and the shared busy overlay on the real templates: the toast counts as shown until tapped
// or cleared, and the overlay blocks touches until the last action that showed it has ended.
#include <gtest/gtest.h>

#include "kit/Sound.h"
#include "kit/Toast.h"
#include "kit/Waiting.h"
#include "kit/states.h"
#include "platform/audio/audio.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "tests/kit/dialogs/game_ui.h"

namespace {

using game::Toast;
using game::Waiting;

// Counts attempts to play the toast sound, whatever their outcome, since the audio was reset for
// this fixture.
int toast_sounds() {
  int n = 0;
  for (const auto& e : eng::Audio::history()) n += e.call == eng::AudioCall::Effect && e.name == "ui_toast";
  return n;
}

class ToastOnScreen : public testing::Test {
 protected:
  // Sound and toast are prepared before any test shows one. If the node is missing, the fatal
  // failure keeps the test body from running.
  void SetUp() override {
    game::Sound::Pre();
    Toast::Pre();
    node = ui.ui("toast");
    ASSERT_NE(node, nullptr);
  }
  // Looked up anew on each call and used without a null check, so the template must keep a canvas
  // group on "layout". Its alpha tells how visible the toast is, its blocks_raycasts whether it
  // takes touches.
  eng::CanvasGroup* layout_group() const { return node->find("layout")->get_component<eng::CanvasGroup>(); }
  test::GameUi ui;
  eng::GameObject* node = nullptr;
};

TEST_F(ToastOnScreen, ASecondToastReplacesTheTextAndPlaysTheSoundAgain) {
  EXPECT_FALSE(node->active_self());
  Toast::Show("Not enough coins.", "negative");
  // Follows with no frame between, so a count of 2 proves that the sound isn't held back for a
  // toast that replaces another at once.
  Toast::Show("No room left.", "");
  ui.frame();
  EXPECT_TRUE(Toast::isShow);
  EXPECT_TRUE(node->active_self());
  EXPECT_EQ(test::GameUi::text(node, "layout/btn/t"), "No room left.");
  EXPECT_EQ(toast_sounds(), 2);
}

TEST_F(ToastOnScreen, ATapWhileItIsVisibleHidesIt) {
  Toast::Show("Not enough coins.");
  // 120 frames of 1/60 s are 2 s: long enough to have faded in, and before the fade-out has begun
  // to show.
  ui.frames(120);
  // Asserted before the tap, because a faded toast lets touches through and the tap would then
  // hide nothing.
  ASSERT_GT(layout_group()->alpha, 0.99f);
  ui.tap(node->find("layout/btn"));
  EXPECT_FALSE(Toast::isShow);
  EXPECT_FALSE(node->active_self());
  // Hiding also empties the label, so the old text doesn't stay behind on the hidden node.
  EXPECT_EQ(test::GameUi::text(node, "layout/btn/t"), "");
}

TEST_F(ToastOnScreen, ItFadesOutByItselfButStaysShownAndLetsTapsThroughUntilTheNextToast) {
  Toast::Show("Not enough coins.");
  // 600 frames are 10 s, well past the fade-out. From here on isShow and the active node still say
  // shown though nothing can be seen, so neither tells whether the toast is visible.
  ui.frames(600);
  EXPECT_TRUE(Toast::isShow) << "the toast has no timer of its own";
  EXPECT_TRUE(node->active_self());
  EXPECT_FLOAT_EQ(layout_group()->alpha, 0.0f);
  EXPECT_FALSE(layout_group()->blocks_raycasts);
  ui.tap(node->find("layout/btn"));
  EXPECT_TRUE(Toast::isShow) << "a faded toast took the tap meant for what lies below";
  Toast::Show("No room left.");
  // Half a second is enough for the next toast to be fully visible and to take touches again,
  // although it started from the faded state.
  ui.frames(30);
  EXPECT_TRUE(layout_group()->blocks_raycasts);
  EXPECT_GT(layout_group()->alpha, 0.99f);
  game::states::OnClearToast.raise();
  EXPECT_FALSE(node->active_self());
}

TEST_F(ToastOnScreen, ClearingHidesAShownToastAndLeavesNoToastAlone) {
  // Raised with no toast up, which must change nothing; the second raise below meets a shown toast
  // and hides it.
  game::states::OnClearToast.raise();
  EXPECT_FALSE(node->active_self());
  EXPECT_FALSE(Toast::isShow);
  Toast::Show("Wave 3 is coming.");
  game::states::OnClearToast.raise();
  EXPECT_FALSE(node->active_self());
}

// Hide_if compares its text with the one on show. It is tried with a text never shown, with one
// that a later toast has replaced, and with the current one; only the last hides the toast.
TEST_F(ToastOnScreen, AStepsPromptGoesOnlyWhileItIsTheTextShown) {
  Toast::Show("Now buy the attack upgrade.");
  Toast::Hide_if("Now buy the health upgrade.");
  EXPECT_TRUE(Toast::isShow) << "another prompt's text hid this one";
  Toast::Show("Watch out! A horde of zombies is coming!");
  Toast::Hide_if("Now buy the attack upgrade.");
  EXPECT_TRUE(Toast::isShow) << "a toast raised since by something else went with the prompt";
  EXPECT_TRUE(node->active_self());
  Toast::Show("Now buy the attack upgrade.");
  Toast::Hide_if("Now buy the attack upgrade.");
  EXPECT_FALSE(Toast::isShow);
  EXPECT_FALSE(node->active_self());
  EXPECT_EQ(test::GameUi::text(node, "layout/btn/t"), "");
}

class Overlay : public testing::Test {
 protected:
  void SetUp() override {
    // Something to tap below the overlay.
    target = ui.ui("dialog");
    // Switched on directly instead of through Dialog, since it only has to be there as something
    // to hit.
    target->set_active(true);
  }
  // Read afresh each time, because the reference becomes null once the last holder has hidden the
  // overlay.
  eng::GameObject* overlay() const { return Waiting::ob.get(); }
  // Whether a touch in the middle of the screen reaches the UI below the overlay.
  bool blocked() const {
    // A hit on the overlay's root or on a node inside it counts as blocked. Without an overlay the
    // answer is false, so a true result also proves that one exists.
    eng::GameObject* h = test::GameUi::hit(target);
    return overlay() && h && (h == overlay() || h->is_descendant_of(overlay()));
  }

  test::GameUi ui;
  eng::GameObject* target = nullptr;
};

TEST_F(Overlay, ItShowsTheWaitLineWhateverTextTheCallerPasses) {
  Waiting::Show("Loading\nPlease wait.");
  ui.frame();
  ASSERT_NE(overlay(), nullptr);
  EXPECT_EQ(overlay()->parent(), game::v::trUI_layer_first());
  // The text passed to Show isn't displayed: the label reads the fixed wait line instead.
  EXPECT_EQ(test::GameUi::text(overlay(), "t_desc"), "Wait Please...");
  for (const char* part : {"icon", "bg", "bg2", "t_desc"}) EXPECT_TRUE(overlay()->find(part)->active_self()) << part;
  EXPECT_TRUE(blocked());
}

TEST_F(Overlay, TheTransparentFormShowsNothingAndStillTakesEveryTouch) {
  Waiting::Show_trans();
  ui.frame();
  // With these parts off nothing is drawn, yet the overlay must still be what a touch hits, as the
  // next check shows.
  for (const char* part : {"icon", "bg", "bg2", "t_desc"}) EXPECT_FALSE(overlay()->find(part)->active_self()) << part;
  EXPECT_TRUE(blocked());
}

// Both forms share one count of holders: two shows make 2, the first hide leaves 1 and keeps the
// overlay, and the second reaches 0 and removes it.
TEST_F(Overlay, TheFirstActionToEndDoesNotUnblockTouchesWhileAnotherRuns) {
  Waiting::Show("GUEST SIGN IN\nWait Please...");
  Waiting::Show_trans();
  eng::GameObject* first = overlay();
  ui.frame();
  EXPECT_EQ(Waiting::holders(), 2);
  EXPECT_EQ(game::v::trUI_layer_first()->child_count(), 1u) << "one overlay, reused";

  Waiting::Hide();
  ui.frame();
  // The same node as before, so the first hide didn't remove the overlay and build another.
  EXPECT_EQ(overlay(), first);
  EXPECT_TRUE(blocked()) << "touches unblocked while an action still runs";

  Waiting::Hide();
  ui.frame();
  EXPECT_EQ(overlay(), nullptr);
  EXPECT_EQ(game::v::trUI_layer_first()->child_count(), 0u);
  // The hit is compared with the target itself, because blocked() is also false when a touch
  // reaches nothing at all.
  eng::GameObject* h = test::GameUi::hit(target);
  EXPECT_TRUE(h == target || h->is_descendant_of(target)) << "touches still blocked";
}

TEST_F(Overlay, HidingWithoutAnOverlayDoesNothing) {
  Waiting::Hide();
  Waiting::Hide();
  // The count must stop at 0. If the two extra hides took it to -2, the show and hide that follow
  // would no longer end at 0.
  EXPECT_EQ(Waiting::holders(), 0);
  Waiting::Show_trans();
  Waiting::Hide();
  EXPECT_EQ(overlay(), nullptr) << "earlier extra hides must not count against a later show";
}

}  // namespace
