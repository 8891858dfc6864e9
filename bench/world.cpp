// The battle world's per-frame costs: one crowd step of N agents walking across a map with a wall,
// the world draw list of 2,000 sprites (culled and sorted, through a recording renderer so only the
// list is measured, and through the software render at 720x1280), and collider queries.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/app/screen.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/renderer.h"
#include "platform/world/camera.h"
#include "platform/world/navigation.h"
#include "platform/world/physics.h"
#include "platform/world/sprite_renderer.h"
#include "platform/world/world.h"

namespace {

// Counts the draws and nothing else.
class NullRenderer : public eng::Renderer {
 public:
  // Draws since the last begin_frame, so after a loop it holds the count of one frame, not the sum
  // of them.
  int draws = 0;
  int width() const override { return 720; }
  int height() const override { return 1280; }
  void begin_frame(eng::Color) override { draws = 0; }
  void end_frame() override {}
  void fill_rect(const eng::Rect&, eng::Color) override {}
  void draw_sprite(const std::string&, const eng::Rect&, const eng::SpriteDraw&) override { ++draws; }
  eng::TextSize sprite_size(const std::string&) override { return {}; }
  eng::TextSize measure_text(const std::string&, const eng::TextStyle&) override { return {}; }
  void draw_text(const std::string&, float, float, const eng::TextStyle&) override {}
  int line_height(const eng::TextStyle&) override { return 0; }
  bool has_glyphs(const std::string&, const eng::TextStyle&) override { return true; }
  void push_clip(const eng::Rect&) override {}
  void pop_clip() override {}
  // The full view, matching width() and height(), as push_clip and pop_clip do nothing here.
  eng::Rect clip() const override { return {0, 0, 720, 1280}; }
  bool save_png(const std::string&) override { return false; }
  float coverage() override { return 0; }
  eng::Color read_pixel(int, int) override { return {}; }
  eng::RenderStats stats() const override { return {}; }
};

// One world per benchmark run. The clock, screen and navigation are static state outside the
// scene, so the constructor sets the clock and view again and the destructor clears the
// navigation; otherwise one run would leak into the next.
struct World {
  eng::Scene scene;
  World() {
    eng::Log::set_stderr(false);
    eng::Time::reset();
    eng::Screen::set_view(720, 1280, {0, 0});
    eng::World::attach(scene);
    auto* cam = scene.create("_camera")->add_component<eng::Camera>();
    cam->size = 9.1f;
  }
  ~World() {
    // The scene is cleared first, so agents and surfaces go while the navigation they belong to
    // still has its data.
    scene.clear();
    eng::Navigation::clear();
  }
};

// A battle-sized field (30 x 12) with a wall; N agents shuttle between the two ends, each turning
// round when it arrives, so the crowd keeps walking.
void BM_CrowdStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  World w;
  // Avoidance is a global switch. It is turned back on at the end, so the benchmarks that run
  // later don't inherit the "off" case.
  eng::Navigation::set_avoidance(state.range(1) != 0);
  auto* surface = w.scene.create("nav")->add_component<eng::NavSurface>();
  surface->walkable = {{{-15, -6}, {15, -6}, {15, 6}, {-15, 6}}};
  // The wall is 2 wide and 4 high in the middle of the field. An agent crossing at y = 1 has to go
  // round it, while one at y = 4 has a free line.
  surface->blockers = {{{-1, -2}, {1, -2}, {1, 2}, {-1, 2}}};
  surface->build();
  // A fixed seed gives the same crowd in each run, so timings can be compared.
  eng::Random rng(1);
  std::vector<eng::NavAgent*> agents;
  std::vector<eng::Vec2> ends;
  for (int i = 0; i < n; ++i) {
    // Even agents start on the right (x from 3 to 14) and odd ones on the left, which makes two
    // streams that meet. Staying at least 3 from the centre keeps the starts clear of the wall.
    const eng::Vec2 at{rng.range(-14.0f, -3.0f) * (i % 2 ? 1 : -1), rng.range(-5.5f, 5.5f)};
    auto* a = w.scene.create("unit")->add_component<eng::NavAgent>();
    a->game_object().transform().position = at;
    // A frame of zero seconds runs the scene once with the new agent in place before it gets a
    // destination, without moving the clock.
    w.scene.frame(0);
    agents.push_back(a);
    ends.push_back(at);
    a->set_destination({-at.x, at.y});
  }
  for (int i = 0; i < 120; ++i) w.scene.frame(1.0 / 60);  // paths found, walking
  for (auto _ : state) {
    // Only the navigation update is timed. Checking for arrivals and setting new destinations
    // happen while the timer is paused.
    eng::Navigation::update(1.0f / 60);
    state.PauseTiming();
    for (size_t i = 0; i < agents.size(); ++i)
      if (agents[i]->remaining_distance() < 0.3f) {
        ends[i] = {-ends[i].x, ends[i].y};
        agents[i]->set_destination(ends[i]);
      }
    state.ResumeTiming();
  }
  state.counters["agents"] = static_cast<double>(eng::Navigation::agent_count());
  eng::Navigation::set_avoidance(true);
}
// Second argument: avoidance on (1) or off (0).
BENCHMARK(BM_CrowdStep)->Args({250, 1})->Args({500, 1})->Args({1000, 1})->Args({1000, 0})->Unit(benchmark::kMicrosecond);

// The steady-state world step: the crowd of N plus 2N colliders following their objects.
void BM_WorldStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  World w;
  auto* surface = w.scene.create("nav")->add_component<eng::NavSurface>();
  surface->walkable = {{{-15, -6}, {15, -6}, {15, 6}, {-15, 6}}};
  surface->build();
  eng::Random rng(2);
  for (int i = 0; i < n; ++i) {
    auto* o = w.scene.create("unit");
    o->transform().position = {rng.range(-14.0f, 14.0f), rng.range(-5.5f, 5.5f)};
    auto* a = o->add_component<eng::NavAgent>();
    // Both colliders sit on child objects, so they move only because their parent unit moves. That
    // following is part of the step measured here.
    w.scene.create("col_touch", o)->add_component<eng::Collider2D>()->set_circle(0.4f);
    w.scene.create("col_unit", o)->add_component<eng::Collider2D>()->set_circle(0.26f);
    w.scene.frame(0);
    a->set_destination({-o->transform().position.x, o->transform().position.y});
  }
  // One simulated second of warm-up, so the loop starts with the crowd already on its way.
  for (int i = 0; i < 60; ++i) w.scene.frame(1.0 / 60);
  for (auto _ : state) {
    // The clock is advanced by hand because the loop calls World::step directly instead of
    // scene.frame, which leaves the rest of a frame out of the timing.
    eng::Time::advance(1.0 / 60);
    eng::World::step();
  }
}
BENCHMARK(BM_WorldStep)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

void sprites(World& w, int n) {
  eng::Random rng(3);
  for (int i = 0; i < n; ++i) {
    auto* o = w.scene.create("unit");
    // A third of them off screen, to the sides of a 30-unit map.
    o->transform().position = {rng.range(-15.0f, 15.0f), rng.range(-6.0f, 6.0f)};
    // Objects lower on the map get a higher order: y = 2.5 gives -250 and y = -2.5 gives 250. The
    // factor 100 keeps steps of a hundredth of a unit apart in the integer.
    o->sorting_order = -static_cast<int>(o->transform().position.y * 100);
    auto* s = o->add_component<eng::SpriteRenderer>();
    s->set_sprite(i % 2 ? "unit/ally_499" : "unit/ally_500");
    s->size = {1, 1};
    s->pivot = {0.5f, 0};
    // One sprite in 50 has colour components above 1, which makes 40 of the 2,000.
    s->color = i % 50 ? eng::Color{1, 1, 1, 1} : eng::Color{5, 5, 5, 1};
  }
}

void BM_WorldDrawList(benchmark::State& state) {
  World w;
  sprites(w, static_cast<int>(state.range(0)));
  NullRenderer r;
  for (auto _ : state) {
    // Resets the draw count, so "drawn" reports the last frame alone.
    r.begin_frame({});
    eng::World::render(r);
  }
  state.counters["drawn"] = r.draws;
  state.counters["culled"] = static_cast<double>(eng::World::stats().culled);
}
BENCHMARK(BM_WorldDrawList)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_WorldDrawSoftware(benchmark::State& state) {
  World w;
  sprites(w, static_cast<int>(state.range(0)));
  auto r = eng::Renderer::create_offscreen(720, 1280);
  // The clear in begin_frame and the work of end_frame are timed along with the drawing.
  for (auto _ : state) {
    r->begin_frame({0.2f, 0.3f, 0.2f, 1});
    eng::World::render(*r);
    r->end_frame();
  }
  state.counters["drawn"] = static_cast<double>(eng::World::stats().drawn);
}
BENCHMARK(BM_WorldDrawSoftware)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_OverlapCircle(benchmark::State& state) {
  World w;
  eng::Random rng(4);
  for (int i = 0; i < 2000; ++i) {
    auto* o = w.scene.create("col_unit");
    o->transform().position = {rng.range(-15.0f, 15.0f), rng.range(-6.0f, 6.0f)};
    o->add_component<eng::Collider2D>()->set_circle(0.26f);
  }
  // Reused by each query, so its storage can be kept between iterations.
  std::vector<eng::Collider2D*> out;
  for (auto _ : state) {
    // Each query has a new random centre, and drawing it is part of the timing. With 2,000
    // colliders on 30 x 12 units, a circle away from the edges reaches about 54 of them: 5.56 per
    // square unit times the area of radius 1.5 + 0.26.
    eng::Physics2D::overlap_circle({rng.range(-15.0f, 15.0f), rng.range(-6.0f, 6.0f)}, 1.5f, eng::kAllLayers, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_OverlapCircle)->Unit(benchmark::kMicrosecond);

}  // namespace
