// A busy frame of the real scene: an alert, a toast, the busy overlay and a reward popup on screen
// at once, with and without the software render at 720x1280.
#include <benchmark/benchmark.h>

#include "bench/floor.h"

#include "kit/Dialog.h"
#include "kit/FxQueueManager.h"
#include "kit/Sound.h"
#include "kit/Toast.h"
#include "kit/Waiting.h"
#include "kit/reset_registry.h"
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
#include "shell/register_services.h"
#include "tests/support/first_scene.h"

namespace {

void build() {
  eng::Log::set_stderr(false);
  eng::Dispatch::bind_main_thread();
  game::register_services();
  game::ResetRegistry::reset_all();
  eng::Scene::main().clear();
  eng::Time::reset();
  eng::Scene& scene = test::boot_first_scene();

  game::Sound::Pre();
  game::Dialog::Pre();
  game::Toast::Pre();
  game::Dialog::Show_alert("Not enough gems to unlock this research slot.\nVisit the shop?");
  game::Toast::Show("A wave is coming!");
  game::Waiting::Show("Loading\nPlease wait.");
  game::Fx::Show_rewardResource("gem", 120);
  // Game time stands still, so the popup stays up; the dialog and overlay animate on real time.
  eng::Time::set_time_scale(0);
  for (int i = 0; i < 30; ++i) scene.frame(1.0 / 60);
}

void BM_BusyFrameWithoutRender(benchmark::State& state) {
  build();
  for (auto _ : state) eng::Scene::main().frame(1.0 / 60);
  state.counters["objects"] = static_cast<double>(eng::Scene::main().object_count());
  eng::Scene::main().clear();
}
BENCHMARK(BM_BusyFrameWithoutRender)->Unit(benchmark::kMicrosecond);

void BM_BusyFrameWithSoftwareRender(benchmark::State& state) {
  build();
  auto renderer = eng::Renderer::create_offscreen(720, 1280);
  eng::Renderer::set_current(renderer.get());
  bench::FloorTimer timer;
  for (auto _ : state) {
    eng::Scene::main().frame(1.0 / 60);
    renderer->begin_frame({0.1f, 0.1f, 0.1f, 1});
    eng::UiSystem::render(*renderer);
    renderer->end_frame();
  }
  timer.report(state);
  const eng::RenderStats s = renderer->stats();
  state.counters["sprite_rasters"] = s.sprite_rasters;
  state.counters["text_rasters"] = s.text_rasters;
  eng::Renderer::set_current(nullptr);
  eng::Scene::main().clear();
}
BENCHMARK(BM_BusyFrameWithSoftwareRender)->Unit(benchmark::kMillisecond);

}  // namespace
