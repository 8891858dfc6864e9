// What the software render costs as a screen fills: labels whose numbers change every frame
// against the same labels static, and 250 to 4,000 sprites with labels, still, moving and
// turning. Every figure also as a multiple of the floor F (xFloor).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/floor.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/res/resources.h"

namespace {

constexpr eng::Color kClear{0.1f, 0.1f, 0.1f, 1};

std::unique_ptr<eng::Renderer> make_renderer() {
  eng::Log::set_stderr(false);
  eng::Resources::set_roots({GAME_ASSETS_DIR});
  return eng::Renderer::create_offscreen(720, 1280);
}

// 300 labels in a 10 x 30 grid; `changing` gives each a new number every frame.
void labels(benchmark::State& state, bool changing) {
  auto r = make_renderer();
  const eng::TextStyle style{.size = 24, .color = {1, 0.9f, 0.6f, 1}};
  long frame = 0;
  auto draw = [&] {
    r->begin_frame(kClear);
    for (int i = 0; i < 300; ++i) {
      const long n = changing ? 1000 + (i * 37 + frame * 13) % 9000 : 1000 + i * 37;
      const std::string text = std::to_string(n);
      const eng::TextSize s = r->measure_text(text, style);
      r->draw_text(text, 10.0f + (i % 10) * 70 + (60 - s.w) / 2.0f, 10.0f + (i / 10) * 42, style);
    }
    r->end_frame();
    ++frame;
  };
  draw();
  bench::FloorTimer timer;
  for (auto _ : state) draw();
  timer.report(state);
  state.counters["text_rasters"] = r->stats().text_rasters;
}

void BM_Labels300Static(benchmark::State& state) { labels(state, false); }
void BM_Labels300Changing(benchmark::State& state) { labels(state, true); }
BENCHMARK(BM_Labels300Static)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Labels300Changing)->Unit(benchmark::kMillisecond);

enum class Motion { Still, Moving, Turning };

const std::vector<std::string> kKinds = {"unit/ally_499", "unit/ally_500", "unit/ally_501", "unit/ally_502"};

// Frame `frame` of N unit sprites of 28 x 28 (a soldier at battle zoom) over the screen, with a
// number label under every fourth.
void draw_sprites(eng::Renderer& r, int n, Motion motion, long frame) {
  const eng::TextStyle style{.size = 18, .color = {1, 1, 1, 1}};
  r.begin_frame(kClear);
  const float shift = motion == Motion::Moving ? std::fmod(frame * 0.37f, 28.0f) : 0;
  for (int i = 0; i < n; ++i) {
    // A jittered grid so sprites overlap a little, as units in a crowd do.
    const float x = std::fmod(i * 53.3f + shift, 700.0f);
    const float y = std::fmod(i * 29.7f + (i / 13) * 7.1f, 1240.0f);
    eng::SpriteDraw d;
    if (motion == Motion::Turning) d.rotation = std::fmod(i * 11.0f + frame * 3.0f, 360.0f);
    d.flip_x = i % 2;
    r.draw_sprite(kKinds[i % kKinds.size()], {x, y, 28, 28}, d);
    if (i % 4 == 0) r.draw_text(std::to_string(100 + i % 900), x + 2, y + 28, style);
  }
  r.end_frame();
}

// The first frame and the timed ones in functions of their own, so callgrind can collect the
// timed frames alone (--toggle-collect='*timed_sprites*'), without the first frame's rasterisations.
[[gnu::noipa]] void first_sprites(eng::Renderer& r, int n, Motion motion, long frame) {
  draw_sprites(r, n, motion, frame);
}
[[gnu::noipa]] void timed_sprites(eng::Renderer& r, int n, Motion motion, long frame) {
  draw_sprites(r, n, motion, frame);
}

void sprites(benchmark::State& state, Motion motion) {
  auto r = make_renderer();
  const int n = static_cast<int>(state.range(0));
  long frame = 0;
  first_sprites(*r, n, motion, frame++);
  bench::FloorTimer timer;
  for (auto _ : state) timed_sprites(*r, n, motion, frame++);
  timer.report(state);
  state.counters["sprite_rasters"] = r->stats().sprite_rasters;
}

void BM_SpritesStill(benchmark::State& state) { sprites(state, Motion::Still); }
void BM_SpritesMoving(benchmark::State& state) { sprites(state, Motion::Moving); }
void BM_SpritesTurning(benchmark::State& state) { sprites(state, Motion::Turning); }
BENCHMARK(BM_SpritesStill)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesMoving)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesTurning)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
