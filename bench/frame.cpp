// Frame cost of a busy scene: 2,000 objects with 500 labels, with and without the software render.
#include <benchmark/benchmark.h>

#include "bench/floor.h"

#include "platform/app/screen.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_system.h"

namespace {

// Builds a panel tree under one canvas and times its frames, first the scene update alone, then
// the update with the software UI render. The spinner changes its node's rotation on every update,
// scaled by frame time, so part of the tree is never still. Each benchmark owns its scene and
// builds it before the timed loop.
struct Spinner : eng::Component {
  void Update() override { game_object().transform().rotation += eng::Time::delta_time() * 30; }
};

// 2,000 objects: 100 panels, each with 14 images, 5 labels and a spinner node.
void build(eng::Scene& scene) {
  eng::Screen::set_view(720, 1280, {0, 0});
  auto* canvas = scene.create("canvas");
  canvas->ensure_rect();
  canvas->add_component<eng::Canvas>();
  for (int p = 0; p < 100; ++p) {
    auto* panel = scene.create("panel" + std::to_string(p), canvas);
    auto& r = panel->ensure_rect();
    // A 10 by 10 grid centred on the anchor: panel 37 lands at 7 * 70 - 315 = 175 and 3 * 120 -
    // 540 = -180.
    r.anchored_position = {static_cast<float>((p % 10) * 70 - 315), static_cast<float>((p / 10) * 120 - 540)};
    r.size_delta = {68, 118};
    for (int i = 0; i < 14; ++i) {
      auto* img = scene.create("img", panel);
      auto& ir = img->ensure_rect();
      ir.size_delta = {20, 20};
      // Steps of 16 under a size of 20 make neighbours overlap by 4; the fourth row holds only two
      // images.
      ir.anchored_position = {static_cast<float>((i % 4) * 16 - 24), static_cast<float>((i / 4) * 16 - 30)};
      img->add_component<eng::Image>()->color = {0.4f, 0.6f, 0.3f, 1};
    }
    for (int i = 0; i < 5; ++i) {
      auto* lab = scene.create("label", panel);
      auto& lr = lab->ensure_rect();
      lr.size_delta = {68, 20};
      lr.anchored_position = {0, static_cast<float>(i * 20 - 40)};
      // The numbers run from 0 to 499, so no two labels share a text.
      lab->add_component<eng::Label>()->set_text(std::to_string(p * 5 + i) + " <b>K</b>");
    }
    scene.create("spin", panel)->add_component<Spinner>();
  }
}

void BM_FrameWithoutRender(benchmark::State& state) {
  eng::Log::set_stderr(false);
  eng::Scene scene;
  build(scene);
  for (auto _ : state) scene.frame(1.0 / 60);
  state.counters["objects"] = static_cast<double>(scene.object_count());
}
BENCHMARK(BM_FrameWithoutRender)->Unit(benchmark::kMicrosecond);

void BM_FrameWithSoftwareRender(benchmark::State& state) {
  eng::Log::set_stderr(false);
  eng::Scene scene;
  build(scene);
  auto renderer = eng::Renderer::create_offscreen(720, 1280);
  // Nothing is drawn before the loop, so the first frame's one-off work is part of the measured
  // time.
  bench::FloorTimer timer;
  for (auto _ : state) {
    scene.frame(1.0 / 60);
    renderer->begin_frame({0.1f, 0.1f, 0.1f, 1});
    eng::UiSystem::render(*renderer);
    renderer->end_frame();
  }
  timer.report(state);
}
BENCHMARK(BM_FrameWithSoftwareRender)->Unit(benchmark::kMillisecond);

}  // namespace
