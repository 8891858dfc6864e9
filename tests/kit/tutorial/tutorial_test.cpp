// The tutorial on the real layer template: steps, the 7 -> 9 jump, the pause on leaving step 10,
// panels that are missing, the next buttons, and a finish that runs once.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "data/json.h"
#include "data/nanoo_data.h"
#include "data/userData.h"
#include "kit/Dialog.h"
#include "kit/Sound.h"
#include "kit/Tutorial.h"
#include "kit/states.h"
#include "platform/io/app_paths.h"
#include "platform/io/files.h"
#include "platform/ui/button.h"
#include "tests/kit/dialogs/game_ui.h"
#include "tests/support/temp_dir.h"

namespace {

using game::Tutorial;

class TutorialSteps : public testing::Test {
 protected:
  // The saved state and the hooks are in place before Tutorial::Pre. The string table is loaded
  // because the finishing alert takes its text from it, and the data directory is a temporary one
  // because finishing writes the save file. Clearing data_outgame removes the finished flag, which
  // would stop every step.
  void SetUp() override {
    ASSERT_TRUE(test::GameUi::load_language());
    std::optional<std::string> strs = eng::fs::read(std::string(GAME_ASSETS_DIR) + "/tables/8390_strs.json");
    ASSERT_TRUE(strs && game::json::ParseFile("strs", *strs));
    ASSERT_FALSE(dir.path().empty());
    eng::AppPaths::set_data_dir(dir.path());
    game::Sound::Pre();
    game::Dialog::Pre();
    game::userData::data_outgame.clear();
    game::userData::set_loaded(true);
    Tutorial::calls().Units_PauseMoving = [this] { ++paused; };
    Tutorial::calls().Units_Set_unselectUnitAll = [this] { ++unselected; };
    Tutorial::calls().CoinMaker_Ensure = [this] { ++coin_makers; };
    Tutorial::Pre();
  }
  void TearDown() override {
    game::userData::Reset();
    eng::AppPaths::set_data_dir("");
  }
  // False for a missing panel as well as for a hidden one, and for a panel whose parent is hidden.
  static bool shown(int step) {
    eng::GameObject* p = Tutorial::panel(step);
    return p && p->active_in_hierarchy();
  }
  // Raises the click directly without a touch on the screen, so the button of a panel that is
  // already hidden can be pressed too.
  static void press_next(int step) {
    eng::GameObject* b = Tutorial::panel(step)->find("mask/textbox/btn_next");
    ASSERT_NE(b, nullptr);
    b->get_component<eng::Button>()->on_click.raise();
  }

  test::TempDir dir;
  test::GameUi ui;
  int paused = 0, unselected = 0, coin_makers = 0;
};

TEST_F(TutorialSteps, the_lobby_opening_shows_step_zero_with_its_text) {
  Tutorial::OnShow();
  EXPECT_EQ(Tutorial::processId, 0);
  EXPECT_TRUE(shown(0));
  EXPECT_FALSE(test::GameUi::text(Tutorial::panel(0), "mask/textbox/t").empty());
}

TEST_F(TutorialSteps, show_next_from_step_seven_shows_step_nine) {
  Tutorial::OnShow();
  // Steps can be entered directly, so the test needn't walk through 1 to 6 first.
  Tutorial::Show(7);
  Tutorial::Show_next();
  EXPECT_EQ(Tutorial::processId, 9);
  EXPECT_TRUE(shown(9));
  EXPECT_FALSE(shown(7));
  EXPECT_FALSE(shown(8));
}

// How a step is entered or left matters, not only its number. Going 9 to 10 with Show_next pauses
// once, while Show(10) doesn't; leaving 10 with Show(12) pauses once, while Show_next doesn't.
TEST_F(TutorialSteps, step_ten_pauses_the_units_entered_by_the_next_step_or_left_by_a_jump) {
  struct Case {
    const char* name;
    std::function<void()> act;
    int pauses;
  };
  const Case cases[] = {
      {"9 to 10 by the next step", [] { Tutorial::Show(9), Tutorial::Show_next(); }, 1},
      {"9 to 10 by a jump (the waves)", [] { Tutorial::Show(9), Tutorial::Show(10); }, 0},
      {"10 left by a jump", [] { Tutorial::Show(9), Tutorial::Show(10), Tutorial::Show(12); }, 1},
      {"10 to 11 by the next step", [] { Tutorial::Show(9), Tutorial::Show(10), Tutorial::Show_next(); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Tutorial::OnShow();
    // Cleared after OnShow, so only the pauses of this case's own steps are counted.
    paused = 0;
    c.act();
    EXPECT_EQ(paused, c.pauses);
  }
}

TEST_F(TutorialSteps, nothing_moves_once_the_save_holds_the_finished_flag_whatever_its_value) {
  // The key's presence decides and its value isn't read, so even "0" counts as finished.
  game::userData::data_outgame["IS_TUTORIAL"] = "0";
  Tutorial::OnShow();
  Tutorial::Show(5);
  Tutorial::Show_next();
  EXPECT_EQ(Tutorial::processId, 0);
  EXPECT_FALSE(shown(0));
  EXPECT_FALSE(shown(5));
}

// Step 3 is shown twice before the press. If each showing added another click handler, one press
// would run from 3 past 4 to 5. The second press comes from the button of step 3 while step 4 is
// current, and it must not advance either.
TEST_F(TutorialSteps, a_next_button_advances_once_however_often_its_step_was_shown) {
  Tutorial::OnShow();
  Tutorial::Show(2);
  Tutorial::Show_next();  // step 3, which has a next button
  Tutorial::Show(2);
  Tutorial::Show_next();  // step 3 again
  press_next(3);
  EXPECT_EQ(Tutorial::processId, 4);
  press_next(3);  // a late second tap on the old panel
  EXPECT_EQ(Tutorial::processId, 4);
}

TEST_F(TutorialSteps, the_step_after_seventeen_finishes_once_with_the_alert_the_flag_the_save_and_one_coin_maker) {
  Tutorial::OnShow();
  Tutorial::Show(16);
  Tutorial::Show_next();
  EXPECT_EQ(Tutorial::processId, 17);
  EXPECT_EQ(unselected, 1);
  // The first call finishes the tutorial. The second call and the spawned Set_complete try again
  // at once, and the counts below must still show a single finish.
  Tutorial::Show_next();
  Tutorial::Show_next();
  eng::spawn(Tutorial::Set_complete());
  // Gives the spawned work frames to run in before the results are read.
  ui.frames(2);
  EXPECT_EQ(game::userData::data_outgame["IS_TUTORIAL"], "true");
  EXPECT_EQ(coin_makers, 1);
  EXPECT_TRUE(game::states::isOpened("dialog"));
  EXPECT_EQ(test::GameUi::text(game::Dialog::tr.get(), "layout/t_desc"), game::json::strUI(80));
  EXPECT_FALSE(test::GameUi::ui("tutorial")->active_self());
  EXPECT_TRUE(eng::fs::exists(game::nanoo_data::path_saveFile()));
}

TEST_F(TutorialSteps, a_step_without_a_panel_does_nothing_but_move_the_step) {
  // Destruction is deferred, so the flush is needed for the two panels to be really gone before
  // the steps begin.
  eng::Scene::main().destroy(Tutorial::panel(16));
  eng::Scene::main().destroy(Tutorial::panel(17));
  eng::Scene::main().flush_destroys();
  Tutorial::OnShow();
  Tutorial::Show(15);
  Tutorial::Show_next();
  EXPECT_EQ(Tutorial::processId, 16);
  Tutorial::Show_next();
  EXPECT_EQ(Tutorial::processId, 17);
  // The old panel is hidden even though the next step has none to put in its place.
  EXPECT_FALSE(shown(15));
}

}  // namespace
