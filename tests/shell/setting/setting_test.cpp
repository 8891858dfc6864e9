// The settings window on the real templates: switches, the ten languages, quit in and out of a
// battle, and the pause it holds over a battle; the support mail's address.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "data/json.h"
#include "data/nanoo_data.h"
#include "data/userData.h"
#include "data/userData_defaultValues.h"
#include "kit/Sound.h"
#include "kit/v.h"
#include "kit/states.h"
#include "online/nanoo.h"
#include "platform/app/screen.h"
#include "platform/audio/audio.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"
#include "shell/Setting.h"
#include "shell/Updates.h"
#include "tests/kit/dialogs/game_ui.h"

namespace {

using game::Setting;
using game::states;
using game::userData;

// Opens the real settings window with its way out replaced: quitting the app, quitting the battle
// and refreshing the lobby only raise counters. The window is static, so a test drives it through
// Setting's functions and reads the outcome from userData, states and the widgets.
class SettingWindow : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::GameUi::load_language());
    // The settings table names the languages the game serves.
    std::optional<std::string> strs = eng::fs::read(std::string(GAME_ASSETS_DIR) + "/tables/8390_strs.json");
    ASSERT_TRUE(strs && game::json::ParseFile("strs", *strs));
    // Texts are looked up in the language of the model from here on, which is why strUI(10)
    // changes as soon as a language button is pressed. TearDown removes this link before it resets
    // the model.
    game::json::SetLanguageSource(&userData::language);
    userData::data_sys = game::userData_sys::getSysDefaultData();
    userData::data_sys["LANGUAGE"] = "en";
    states::stateScene = "lobby";
    game::Sound::Pre();
    // These lambdas count on this fixture and are set before Setting::Pre() prepares the window.
    Setting::calls().App_quit = [this] { ++app_quits; };
    Setting::calls().StageManager_Quit = [this] { ++battle_quits; };
    Setting::calls().Lobby_SetUI = [this] { ++lobby_refreshes; };
    Setting::Pre();
    ASSERT_NE(Setting::tr.get(), nullptr);
  }
  void TearDown() override {
    game::json::SetLanguageSource(nullptr);
    states::openedWindows.clear();
    states::stateScene = "";
    states::isIngamePlay = false;
    game::Sound::isPause = false;
    userData::Reset();
  }
  // Looks below the content first and then from the window's root, so "game/sound/btn_bgm" and
  // "layout/btn_close" both work. The click is raised directly on the button, without a pointer,
  // so this does not show that the button could be reached on screen.
  static void press(const std::string& path) {
    eng::GameObject* o = Setting::content(path);
    if (!o) o = Setting::tr->find(path);
    ASSERT_NE(o, nullptr) << path;
    o->get_component<eng::Button>()->on_click.raise();
  }
  static std::string icon(const std::string& path) {
    return Setting::content(path)->get_component<eng::Image>()->sprite();
  }
  // Counts over the whole audio history, which earlier calls have already added to, so compare it
  // before and after an action and do not expect an absolute number.
  static int music_starts() {
    int n = 0;
    for (const auto& e : eng::Audio::history()) n += e.call == eng::AudioCall::Music;
    return n;
  }
  // The UI drawn in software at 720x1280, kept beside the test binary for a reviewer.
  static void screenshot(const std::string& name) {
    auto r = eng::Renderer::create_offscreen(720, 1280);
    ASSERT_NE(r, nullptr);
    // The renderer is made current before the frame, so the UI is stepped with the one that will
    // draw it, and it is cleared at the end because r is destroyed when the function returns.
    eng::Renderer::set_current(r.get());
    eng::Scene::main().frame(1.0 / 60);
    r->begin_frame({0.1f, 0.1f, 0.1f, 1});
    eng::UiSystem::render(*r);
    r->end_frame();
    std::filesystem::create_directories("screenshots");
    EXPECT_TRUE(r->save_png("screenshots/" + name + ".png"));
    eng::Renderer::set_current(nullptr);
  }

  test::GameUi ui;
  int app_quits = 0, battle_quits = 0, lobby_refreshes = 0;
};

TEST_F(SettingWindow, opens_with_its_texts_and_closes) {
  EXPECT_FALSE(Setting::tr->active_self());
  Setting::Show();
  EXPECT_TRUE(states::isOpened("setting"));
  EXPECT_EQ(test::GameUi::text(Setting::trLayout.get(), "t_title"), game::json::strUI(10));
  EXPECT_EQ(test::GameUi::text(Setting::trContent.get(), "system/info/btn_quit/t"), "QUIT");
  EXPECT_TRUE(Setting::content("language/items")->active_self());
  EXPECT_TRUE(Setting::content("language/items/en/selector")->active_self());
  press("layout/btn_close");
  EXPECT_FALSE(states::isOpened("setting"));
}

// Music is switched off before the window opens, so the press turns it on during the pause. The
// flag and icon change at once, but the start of the music waits until the close, which also sets
// isIngamePlay again.
TEST_F(SettingWindow, in_a_battle_it_pauses_hides_the_languages_and_music_waits_for_the_close) {
  states::stateScene = "battle";
  states::isIngamePlay = true;
  userData::set_isBgm(false);
  Setting::Show();
  EXPECT_FALSE(states::isIngamePlay);
  EXPECT_TRUE(game::Sound::isPause);
  EXPECT_FALSE(Setting::content("language/items")->active_self());
  EXPECT_EQ(test::GameUi::text(Setting::trContent.get(), "system/info/btn_quit/t"), game::json::strUI(32));
  const int before = music_starts();
  press("game/sound/btn_bgm");
  EXPECT_TRUE(userData::isBgm());
  EXPECT_EQ(icon("game/sound/btn_bgm/icon"), Setting::kSwitchOn);
  EXPECT_EQ(music_starts(), before) << "no music while the settings pause the battle";
  press("layout/btn_close");
  EXPECT_TRUE(states::isIngamePlay);
  EXPECT_EQ(music_starts(), before + 1);
}

// The same button takes a different way by scene: in the lobby it quits the app, in a battle it
// quits the battle. Both counters are checked after each press, so one press causing both would
// show.
TEST_F(SettingWindow, quit_leaves_the_app_in_the_lobby_and_the_battle_as_a_loss_in_a_battle_without_resuming) {
  Setting::Show();
  press("system/info/btn_quit");
  EXPECT_EQ(app_quits, 1);
  EXPECT_EQ(battle_quits, 0);

  states::stateScene = "battle";
  states::isIngamePlay = true;
  Setting::Show();
  press("system/info/btn_quit");
  EXPECT_EQ(battle_quits, 1);
  EXPECT_EQ(app_quits, 1);
  EXPECT_FALSE(states::isOpened("setting"));
  // A normal close sets isIngamePlay back to true; quitting also closes the window but must leave
  // it false, or the battle would run on under its result.
  EXPECT_FALSE(states::isIngamePlay) << "nothing resumes behind the result";
}

// Effects start switched on in the default data, so the first press turns them off. The flag is
// stored as text, "f" for off, and that is the form that goes into a save.
TEST_F(SettingWindow, the_effects_switch_flips_its_flag_and_icon) {
  Setting::Show();
  press("game/sound/btn_sfx");
  EXPECT_FALSE(userData::isSfx());
  EXPECT_EQ(icon("game/sound/btn_sfx/icon"), Setting::kSwitchOff);
  EXPECT_EQ(userData::data_sys.at("IS_SFX"), "f");
  press("game/sound/btn_sfx");
  EXPECT_TRUE(userData::isSfx());
}

TEST_F(SettingWindow, each_language_relabels_the_window_and_marks_its_button) {
  Setting::Show();
  std::set<std::string> titles;
  for (const char* code : Setting::kLanguages) {
    SCOPED_TRACE(code);
    // Taken anew for each language, so the check below is about this press alone: one lobby
    // refresh for a language other than "en", none for "en".
    const int refreshes = lobby_refreshes;
    press(std::string("language/items/") + code);
    EXPECT_EQ(userData::language(), code);
    EXPECT_EQ(test::GameUi::text(Setting::trLayout.get(), "t_title"), game::json::strUI(10));
    titles.insert(test::GameUi::text(Setting::trLayout.get(), "t_title"));
    // All the markers are checked after each press, not only the chosen one, so a marker left on
    // from the previous language fails.
    for (const char* other : Setting::kLanguages)
      EXPECT_EQ(Setting::content(std::string("language/items/") + other + "/selector")->active_self(),
                std::string(other) == code);
    EXPECT_EQ(lobby_refreshes, refreshes + (std::string(code) != "en" ? 1 : 0));
    if (std::string(code) == "kr" || std::string(code) == "jp" || std::string(code) == "ru") {
      ui.frames(30);
      screenshot(std::string("settings_") + code);
    }
  }
  // Of the ten languages two may share a title, so nine different texts are enough to show that
  // the title really follows the choice.
  EXPECT_GE(titles.size(), 9u) << "each language shows its own title";
  press("language/items/ru");
  EXPECT_EQ(test::GameUi::text(Setting::trLayout.get(), "t_title"), game::json::strUI(10));
}

// Both switches start on, so one press each turns them off, and off is the state that must
// survive. The other parts of the model are filled by hand so that a complete save text can be
// made.
TEST_F(SettingWindow, the_sound_switches_come_back_after_a_restart) {
  Setting::Show();
  press("game/sound/btn_bgm");
  press("game/sound/btn_sfx");
  userData::data_outgame = {{"COUNT_CALL_NANOO", "0"}, {"MAPS", "0*0"}};
  userData::data_ingame = {{"0", game::userData_defaultValues::getLeaderDefaultData()}};
  userData::set_loaded(true);
  const std::string text = game::nanoo_data::getMakeSaveData();
  // The next start reads the save text into a fresh model and a fresh window.
  userData::Reset();
  ASSERT_TRUE(game::nanoo_data::MakeLoadData(text));
  Setting::Pre();
  Setting::Show();
  EXPECT_FALSE(userData::isBgm());
  EXPECT_FALSE(userData::isSfx());
  EXPECT_EQ(icon("game/sound/btn_bgm/icon"), Setting::kSwitchOff);
  EXPECT_EQ(icon("game/sound/btn_sfx/icon"), Setting::kSwitchOff);
}

// The canvas is fitted when the window is prepared, so the UI keeps one scale from the start
// rather than changing it the first time the settings open.
TEST_F(SettingWindow, preparing_the_window_fits_the_canvas_to_a_portrait_screen) {
  eng::Canvas* canvas = game::v::canvas();
  ASSERT_NE(canvas, nullptr);
  // The size is remembered because the fixture does not put the view back itself.
  const int w = eng::Screen::width(), h = eng::Screen::height();
  // An impossible value before Pre(), so the expected 1.201 can only come from the fitting done
  // there; the window is never shown in this test.
  canvas->match = -1;
  eng::Screen::set_view(1536, 2048, {});
  Setting::Pre();
  EXPECT_FALSE(Setting::tr->active_self());
  EXPECT_NEAR(canvas->match, 1.201f, 0.001f);
  eng::Screen::set_view(w, h, {});
}

// In a mailto address a space has to be %20, since a plus sign would be shown literally, and a
// real plus becomes %2B. A line break becomes %0A and a colon %3A, while dots and dashes stay as
// they are. So neither a space nor a plus may be left anywhere in the result.
TEST(SupportMail, the_subject_and_body_are_escaped_for_a_mailto_address) {
  const std::string url = game::EmailSender::MailtoUrl("help@korveland.example", "FAQ. IDLE KORVELAND",
                                                        "a+b c\nCLIENT ID : -\n");
  EXPECT_EQ(url, "mailto:help@korveland.example?subject=FAQ.%20IDLE%20KORVELAND&body=a%2Bb%20c%0ACLIENT%20ID%20%3A%20-%0A");
  EXPECT_EQ(url.find('+'), std::string::npos);
  EXPECT_EQ(url.find(' '), std::string::npos);
}

TEST(SupportMail, signed_out_the_client_id_is_a_dash) {
  game::nanoo::isLogin = false;
  game::EmailSender::Send();
  EXPECT_NE(game::EmailSender::fixedContent.find("CLIENT ID : -\nVERSION : "), std::string::npos);
  // rfind with position 0 can match only at the very start, so this checks that the content begins
  // with the writing space and that the technical details come after it.
  EXPECT_EQ(game::EmailSender::fixedContent.rfind("WRITE HERE : \n\n\n\n\n\n\n\n\n\n", 0), 0u);
}

}  // namespace
