// What a player sees stays put: the headless title and a busy dialog screen, software-rendered,
// against reference frames kept in tests/fixtures/render/. Set GAME_WRITE_RENDER_FIXTURES=1 to
// write the references from the current renderer instead of comparing.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "kit/Dialog.h"
#include "kit/FxQueueManager.h"
#include "kit/Sound.h"
#include "kit/Toast.h"
#include "kit/Waiting.h"
#include "kit/v.h"
#include "platform/app/screen.h"
#include "platform/audio/audio.h"
#include "platform/core/dispatch.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/renderer.h"
#include "platform/res/resources.h"
#include "platform/ui/ui_system.h"
#include "shell/gameStarter.h"
#include "shell/register_components.h"
#include "tests/e2e/startup_support.h"
#include "tests/support/first_scene.h"
#include "tests/support/temp_dir.h"

namespace {

std::string fixture(const std::string& name) { return std::string(GAME_FIXTURES_DIR) + "/render/" + name; }

bool writing_fixtures() {
  const char* v = std::getenv("GAME_WRITE_RENDER_FIXTURES");
  return v && *v && std::string(v) != "0";
}

struct Difference {
  int max = 0;           // the largest channel difference of any pixel
  double mean = 0;       // mean channel difference over every pixel
  double over_48 = 0;    // fraction of pixels with a channel off by more than 48
  std::string error;
};

SDL_Surface* load_rgba(const std::string& path) {
  SDL_Surface* png = IMG_Load(path.c_str());
  if (!png) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(png);
  return rgba;
}

Difference compare(const std::string& expected_png, const std::string& actual_png) {
  Difference d;
  SDL_Surface* a = load_rgba(expected_png);
  SDL_Surface* b = load_rgba(actual_png);
  if (!a || !b) {
    d.error = std::string("cannot read ") + (!a ? expected_png : actual_png);
  } else if (a->w != b->w || a->h != b->h) {
    d.error = "sizes differ";
  } else {
    double sum = 0;
    long over = 0;
    for (int y = 0; y < a->h; ++y) {
      const auto* ra = static_cast<const uint8_t*>(a->pixels) + y * a->pitch;
      const auto* rb = static_cast<const uint8_t*>(b->pixels) + y * b->pitch;
      for (int x = 0; x < a->w; ++x) {
        int px = 0;
        for (int c = 0; c < 3; ++c) {
          const int diff = std::abs(int(ra[x * 4 + c]) - int(rb[x * 4 + c]));
          px = std::max(px, diff);
          sum += diff;
        }
        d.max = std::max(d.max, px);
        over += px > 48;
      }
    }
    const double pixels = double(a->w) * a->h;
    d.mean = sum / (pixels * 3);
    d.over_48 = over / pixels;
  }
  if (a) SDL_FreeSurface(a);
  if (b) SDL_FreeSurface(b);
  return d;
}

// Same picture within rounding: edges of exact-size rasters may move by a fraction of a pixel,
// nothing may shift or blur as a whole.
void expect_same_picture(const std::string& reference, const std::string& shot) {
  if (writing_fixtures()) {
    std::filesystem::copy_file(shot, fixture(reference), std::filesystem::copy_options::overwrite_existing);
    GTEST_SKIP() << "wrote " << fixture(reference);
  }
  const Difference d = compare(fixture(reference), shot);
  ASSERT_TRUE(d.error.empty()) << d.error;
  EXPECT_LT(d.mean, 0.6) << reference << ": max " << d.max << ", over 48: " << d.over_48;
  EXPECT_LT(d.over_48, 0.002) << reference << ": max " << d.max << ", mean " << d.mean;
  if (const char* keep = std::getenv("GAME_KEEP_SCREENSHOTS"))
    std::filesystem::copy_file(shot, std::string(keep) + "/" + reference,
                               std::filesystem::copy_options::overwrite_existing);
}

TEST(RenderPixels, TheTitleLooksAsItDidBeforeTheRendererChanged) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  test::TableServer host;
  ASSERT_TRUE(host.start());
  const std::string shot = dir.file("title.png");
  std::ofstream(dir.file("title.script")) << "wait 30\nexpect-active **/window/title/layout/btns/btn_start\n"
                                          << "wait 2\nscreenshot " << shot << "\n";
  const test::InProcessRun run = test::run_game_in_process(dir.file("data"), dir.file("title.script"), host);
  ASSERT_EQ(run.exit_code, 0) << run.log;
  expect_same_picture("title.png", shot);
}

// The busy UI of the benchmark: an alert, a toast, the busy overlay and a reward popup at once.
TEST(RenderPixels, ABusyDialogScreenLooksAsItDidBeforeTheRendererChanged) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  test::fresh_game();
  eng::Dispatch::bind_main_thread();
  eng::Scene& scene = test::boot_first_scene();
  game::Sound::Pre();
  game::Dialog::Pre();
  game::Toast::Pre();
  game::Dialog::Show_alert("Not enough gems to unlock this research slot.\nVisit the shop?");
  game::Toast::Show("A wave is coming!");
  game::Waiting::Show("Loading\nPlease wait.");
  game::Fx::Show_rewardResource("gem", 120);
  eng::Time::set_time_scale(0);
  for (int i = 0; i < 30; ++i) scene.frame(1.0 / 60);

  auto renderer = eng::Renderer::create_offscreen(720, 1280);
  ASSERT_NE(renderer, nullptr);
  eng::Renderer::set_current(renderer.get());
  // Two frames: the second draws from warm caches, as every later frame does.
  for (int i = 0; i < 2; ++i) {
    renderer->begin_frame({0.1f, 0.1f, 0.1f, 1});
    eng::UiSystem::render(*renderer);
    renderer->end_frame();
  }
  const std::string shot = dir.file("busy_dialog.png");
  const bool saved = renderer->save_png(shot);
  eng::Renderer::set_current(nullptr);
  test::fresh_game();
  ASSERT_TRUE(saved);
  expect_same_picture("busy_dialog.png", shot);
}

}  // namespace
