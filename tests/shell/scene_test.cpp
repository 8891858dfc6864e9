// The scene roots, the screen fitting and the boot from the first scene to the title hand-off.
#include <gtest/gtest.h>

#include "data/userData.h"
#include "kit/SafeAreaHandler.h"
#include "kit/screenFitter.h"
#include "kit/states.h"
#include "kit/v.h"
#include "platform/app/screen.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/io/app_paths.h"
#include "platform/io/prefs.h"
#include "platform/res/resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"
#include "platform/world/camera.h"
#include "shell/Ingame.h"
#include "shell/gameStarter.h"
#include "shell/register_components.h"
#include "tests/support/fresh_game.h"
#include "tests/support/instant_startup.h"
#include "tests/support/temp_dir.h"

namespace {

using game::v;

// The scene tests run on the game's real templates. Component types are registered before any
// template is built, since a template names its components by type, and the preferences open a
// file in the temporary directory, so the tests leave no settings behind.
class SceneRoots : public testing::Test {
 protected:
  void SetUp() override {
    test::fresh_game();
    eng::Resources::set_roots({GAME_ASSETS_DIR});
    eng::register_ui_components();
    game::register_components();
    eng::AppPaths::set_data_dir(dir_.path());
    eng::prefs().open(dir_.file("prefs.json"));
  }
  void TearDown() override {
    test::fresh_game();
    // The view size is static, and several tests change it, so it goes back to the reference size
    // for whoever runs next.
    eng::Screen::set_view(720, 1280, {});
    eng::AppPaths::set_data_dir("");
  }
  test::TempDir dir_;
};

// The getters are stored as function pointers so the same table serves twice. The first loop makes
// each root known and checks its name; only then is the search counter read. The second loop calls
// each getter twice more, and an unchanged counter proves that the answers are kept and not
// searched for again.
TEST_F(SceneRoots, TheFirstSceneHoldsEveryRootAndEachIsSearchedForOnce) {
  eng::Resources::instantiate("scene/main", nullptr);
  struct Root {
    const char* what;
    eng::GameObject* (*get)();
    const char* name;
  } roots[] = {
      {"canvas", &v::trCanvas, "canvas"},           {"UI root", &v::trUI, "ui"},
      {"windows", &v::trWindow, "window"},          {"top layer", &v::trUI_layer_first, "layer_first"},
      {"dialog layer", &v::trUI_layer_dialog, "layer_dialog"},
      {"prefabs", &v::trPrefabs, "prefabs"},        {"HUD", &v::trHud, "hud_ingame"},
      {"unit bars", &v::trInstanceUI, "instanceUI"}, {"camera", &v::trCamera, "_camera"},
      {"system", &v::trSystem, "_system"},          {"battle layer", &v::trIngame, "ingame"},
      {"effects", &v::trFxs, "fxs"},                {"units", &v::trUnits, "units"},
      {"pools", &v::trPools, "pools"},              {"battle UI", &v::trUIs, "uis"},
  };
  for (const auto& r : roots) {
    eng::GameObject* o = r.get();
    ASSERT_NE(o, nullptr) << r.what;
    EXPECT_EQ(o->name(), r.name) << r.what;
  }
  EXPECT_EQ(v::trUI()->parent(), v::trCanvas());
  EXPECT_NE(v::canvas(), nullptr);
  const int searches = v::lookups();
  for (const auto& r : roots) EXPECT_EQ(r.get(), r.get()) << r.what;
  EXPECT_EQ(v::lookups(), searches);
  EXPECT_NE(v::find_in_canvas("debug/scroll/viewport/content/t"), eng::Ref<eng::GameObject>{});
  EXPECT_NE(v::label_at(v::find_in_canvas("debug").get(), "scroll/viewport/content/t_fps"), nullptr);
}

// The language changes within one test and nothing else is reset, so v::font() has to follow the
// current language on each call; a font kept from "vn" would fail at "de".
TEST_F(SceneRoots, TheFontFollowsTheLanguage) {
  struct Case {
    const char* lang;
    const char* font;
  } cases[] = {{"jp", "_font/NotoSansTC-ExtraBold"}, {"hk", "_font/NotoSansTC-ExtraBold"},
               {"vn", "_font/NotoSansTC-ExtraBold"}, {"de", "_font/Pangolin-Regular"},
               {"ru", "_font/Pangolin-Regular"},     {"pl", "_font/Pangolin-Regular"},
               {"kr", "_font/Maplestory"},           {"en", "_font/Maplestory"}};
  for (const auto& c : cases) {
    game::userData::set_language(c.lang);
    EXPECT_EQ(v::font(), c.font) << c.lang;
  }
}

TEST_F(SceneRoots, TallPortraitScreensSetTheCanvasMatchAndOthersLeaveIt) {
  eng::Resources::instantiate("scene/main", nullptr);
  eng::Canvas* canvas = v::canvas();
  ASSERT_NE(canvas, nullptr);
  // The formula alone gives 0.792 for this shape, yet canvasMatch below sets 0 for the same
  // screen: the width rule for narrow screens is applied on top of MatchFor, not inside it.
  EXPECT_NEAR(game::screenFitter::MatchFor(1080, 2400), 0.792f, 0.001f);
  // Screens narrower than the 720 x 1280 reference fit its width, so the layouts stay on screen.
  struct Case {
    int w, h;
    float want;
  } cases[] = {{1080, 1920, 0.935f}, {1536, 2048, 1.201f}, {1080, 2400, 0}, {480, 1120, 0}, {1080, 1921, 0}};
  // The limit is the reference ratio 720 / 1280 = 0.5625. 1080 x 1920 is exactly on it and uses
  // the formula, while one more pixel of height, 1080 / 1921, is narrower and drops to 0.
  for (const auto& c : cases) {
    // -1 is a value the fitting does not produce for these screens, so it shows whether match was
    // written at all; the landscape and square cases further down depend on it staying.
    canvas->match = -1;
    eng::Screen::set_view(c.w, c.h, {});
    game::screenFitter::canvasMatch();
    EXPECT_NEAR(canvas->match, c.want, 0.001f) << c.w << "x" << c.h;
    // The canvas may be larger than the reference but not smaller, or layouts made for 720 x 1280
    // would be cut off; the 0.1 allows for rounding.
    EXPECT_GE(canvas->size().x, 719.9f) << c.w << "x" << c.h;
    EXPECT_GE(canvas->size().y, 1279.9f) << c.w << "x" << c.h;
  }
  EXPECT_TRUE(eng::Log::seen("CANVAS SCALE : 0.5625"));
  for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1000, 1000}}) {
    canvas->match = -1;
    eng::Screen::set_view(w, h, {});
    game::screenFitter::canvasMatch();
    EXPECT_EQ(canvas->match, -1) << w << "x" << h;
  }
}

// Both calls put the pivot's y at 1, the top, so content that grows does so downwards; they differ
// only in x, 0 against 0.5.
TEST_F(SceneRoots, ScrollingContentsPivotAtTheTop) {
  eng::GameObject* content = eng::Scene::main().create("content");
  game::screenFitter::Set_pivotLeft(content);
  EXPECT_EQ(content->rect()->pivot, (eng::Vec2{0, 1}));
  game::screenFitter::Set_pivotCenter(content);
  EXPECT_EQ(content->rect()->pivot, (eng::Vec2{0.5f, 1}));
}

TEST_F(SceneRoots, TheSafeAreaBecomesTheCamerasViewport) {
  const eng::Rect full = game::SafeAreaHandler::ViewportFor({0, 0, 1080, 1920}, 1080, 1920);
  // Safe areas are measured in pixels from the top, viewports in fractions from the bottom, so y
  // turns over: 1920 - 80 - 1800 leaves 40 pixels below, hence 40 / 1920.
  EXPECT_EQ(full, (eng::Rect{0, 0, 1, 1}));
  // A notch of 80 px at the top and a bar of 40 px at the bottom.
  const eng::Rect notched = game::SafeAreaHandler::ViewportFor({0, 80, 1080, 1800}, 1080, 1920);
  EXPECT_FLOAT_EQ(notched.y, 40.0f / 1920);
  EXPECT_FLOAT_EQ(notched.h, 1800.0f / 1920);
  EXPECT_FLOAT_EQ(notched.w, 1);

  eng::Screen::set_view(720, 1280, {});
  eng::Screen::set_safe_area({0, 60, 720, 1180});
  // The camera is created before Init, because Init writes the viewport into it.
  auto* cam = eng::Scene::main().create("_camera")->add_component<eng::Camera>();
  auto* handler = eng::Scene::main().create("ui")->add_component<game::SafeAreaHandler>();
  handler->Init();
  EXPECT_EQ(handler->viewport, game::SafeAreaHandler::ViewportFor({0, 60, 720, 1180}, 720, 1280));
  EXPECT_EQ(cam->viewport, handler->viewport) << "the main camera draws inside the safe area";
  // The camera's pixels are the safe area's.
  const eng::Rect px = cam->pixel_rect();
  // The turn-over is undone on the way back to pixels: the viewport starts 1280 - 60 - 1180 = 40
  // from the bottom, and the pixel rectangle again starts 60 from the top.
  EXPECT_NEAR(px.y, 60, 1e-3f);
  EXPECT_NEAR(px.h, 1180, 1e-3f);
  // The safe area is shared state that TearDown does not set itself, so it is cleared here.
  eng::Screen::set_safe_area({});
}

TEST_F(SceneRoots, TheBootPutsTheSplashUnderTheUiRootAndStartUpReachesTheTitle) {
  test::Trace trace;
  // The replaced start-up steps must be in place before the scene is built, since building it is
  // what sets the boot going.
  test::instant_startup(&trace);
  eng::Resources::instantiate("scene/main", nullptr);
  // Waits for the log line and not for a fixed number of frames; 600 is only the limit after which
  // the boot counts as stuck.
  ASSERT_TRUE(test::frames_until([] { return eng::Log::seen("Ingame ready. "); }, 600));
  eng::GameObject* splash = v::trUI()->find("splash");
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(splash->active_in_hierarchy());
  // The starter has to be gone from both the splash and the system object once the boot is over,
  // so that it cannot run a second time.
  EXPECT_EQ(splash->get_component<game::gameStarter>(), nullptr);
  EXPECT_EQ(v::trSystem()->get_component<game::gameStarter>(), nullptr);
  EXPECT_EQ(game::states::stateScene, "preparing");
  // The list may still be empty at this moment, and the loop accepts that; what it rules out is a
  // window other than the title.
  for (const auto& key : game::states::openedWindows) EXPECT_EQ(key, "title");
  EXPECT_NE(v::trSystem()->get_component<game::Ingame>(), nullptr);
  EXPECT_NE(v::trUI()->get_component<game::SafeAreaHandler>(), nullptr);
  // Only the two ends of the trace are fixed, so steps in between may be reordered without
  // breaking this test.
  EXPECT_EQ(trace.front(), "firebase.Init");
  EXPECT_EQ(trace.back(), "Title.Login_complete");
  // The debug panel of this build stays hidden.
  EXPECT_FALSE(v::find_in_canvas("debug")->active_self());
}

}  // namespace
