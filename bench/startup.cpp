// Start-up from the first scene to the title hand-off, headless, with every later service a stand-in
// that completes at once. Target: well under 100 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "kit/states.h"
#include "platform/core/dispatch.h"
#include "platform/core/log.h"
#include "platform/io/app_paths.h"
#include "platform/io/prefs.h"
#include "platform/res/resources.h"
#include "platform/ui/ui_system.h"
#include "shell/register_components.h"
#include "shell/register_services.h"
#include "tests/support/fresh_game.h"
#include "tests/support/instant_startup.h"

namespace {

void BM_StartupToTitleHandOff(benchmark::State& state) {
  eng::Dispatch::bind_main_thread();
  eng::Log::set_stderr(false);
  const std::string dir = (std::filesystem::temp_directory_path() / "korveland-bench-startup").string();
  std::filesystem::create_directories(dir);
  eng::AppPaths::set_data_dir(dir);
  eng::Resources::set_roots({GAME_ASSETS_DIR});
  eng::register_ui_components();
  game::register_components();
  // The services' resets and the seams, as the game starts them.
  static const bool registered = (game::register_services(), true);
  (void)registered;
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    test::fresh_game();
    eng::prefs().open(eng::AppPaths::join(dir, "prefs.json"));
    test::instant_startup(nullptr);
    state.ResumeTiming();

    eng::Resources::instantiate("scene/main", nullptr);
    frames = 0;
    while (!eng::Log::seen("Ingame ready. ") && frames < 600) {
      eng::Scene::main().frame(1.0 / 60);
      ++frames;
    }
    if (!eng::Log::seen("Ingame ready. ")) state.SkipWithError("start-up did not reach the title hand-off");
  }
  state.counters["frames"] = frames;
  test::fresh_game();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartupToTitleHandOff)->Unit(benchmark::kMillisecond);

}  // namespace
