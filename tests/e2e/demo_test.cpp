// The engine's demo screen, driven headless by a script: a tap changes the label and plays a state.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/app/runner.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/res/resources.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "tests/support/temp_dir.h"

namespace {

// Runs the engine headless on a demo scene and checks the picture it leaves. The test fills a
// screenshot path into a script template, registers the component through the callback given to
// run_game, and lets the script drive the run. Start ties the button's click to the label's text
// and the badge's animation. Once the run returns 0, the PNG is read back and sampled at fixed
// points.
struct DemoScreen : eng::Component {
  int taps = 0;
  void Start() override {
    auto* label = game_object().get("label")->get_component<eng::Label>();
    auto* anim = game_object().get("badge")->get_component<eng::Animator>();
    anim->on_state_end.add([](const std::string& s) { eng::Log::info("demo badge state: " + s); });
    game_object().get("button")->get_component<eng::Button>()->on_click.add([this, label, anim] {
      label->set_text("Tapped " + std::to_string(++taps) + " · Нажато · 눌렀다");
      anim->play("pop");
    });
  }
};

std::string read_all(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(DemoScene, AScriptTapsTheButtonAndScreenshotsADrawnScreen) {
  test::TempDir dir;
  const std::string shot = dir.file("demo.png");
  std::string script = read_all(std::string(GAME_SOURCE_DIR) + "/tests/e2e/demo.script");
  // 12 is the length of the placeholder, and only its first occurrence is filled in.
  script.replace(script.find("@SCREENSHOT@"), 12, shot);
  // The temporary stream closes at the end of this statement, so the script is fully on disk
  // before run_game is given its path.
  std::ofstream(dir.file("demo.script")) << script;

  eng::RunOptions opts;
  opts.headless = true;
  opts.data_dir = dir.path();
  opts.script = dir.file("demo.script");
  opts.scene = "scene/demo";
  opts.extra_roots = {std::string(GAME_FIXTURES_DIR) + "/demo"};
  opts.seed = 7;
  const int code = eng::run_game(opts, [] { eng::ComponentRegistry::add<DemoScreen>("DemoScreen"); });
  // Drops the demo fixture root again, ahead of the ASSERT below, which would return from the test
  // early.
  eng::Resources::set_roots({GAME_ASSETS_DIR, GAME_GEN_DIR});
  ASSERT_EQ(code, 0) << "a script step failed; see the log above";

  if (const char* keep = std::getenv("GAME_KEEP_SCREENSHOTS")) std::filesystem::copy_file(shot, std::string(keep) + "/demo.png", std::filesystem::copy_options::overwrite_existing);
  SDL_Surface* png = IMG_Load(shot.c_str());
  ASSERT_NE(png, nullptr) << "no screenshot at " << shot;
  EXPECT_EQ(png->w, 720);
  EXPECT_EQ(png->h, 1280);
  // The button's green and the badge's blue must both be on screen: it is drawn, not blank.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
  // Rows are stepped by pitch, since a surface may pad them beyond width * 4 bytes.
  auto pixel = [&](int x, int y) {
    const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  // Offsets are from the centre (360, 640) with y growing downwards: this samples (210, 940), and
  // the badge (300, 310).
  const auto button = pixel(360 - 150, 640 + 300);
  const auto badge = pixel(360 - 60, 640 - 260 - 70);
  const auto background = pixel(20, 20);
  EXPECT_GT(button[1], button[0] + 40) << "button is green";
  EXPECT_GT(badge[2], badge[0] + 40) << "badge is blue";
  EXPECT_NE(background, button);
  if (HasFailure()) std::fprintf(stderr, "screenshot kept at %s\n", shot.c_str());
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(png);
}

}  // namespace
