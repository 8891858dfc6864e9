// A headless battle on the shipped map 0 with N live units fighting (half soldiers, half zombies,
// too tough to die, so N stays): BM_BattleSim/N steps the simulation only, BM_BattleRender/N adds
// the software render at 720x1280. Each reports its median frame time, also as multiples of the
// drawing floors F and F*, and N = 1000 its cost over N = 250. Both time a fixed number of frames
// from the same moment of the fight (5 s after the units were placed) for every N, so the N compare
// the same stage. The render also reports the screens of pixels its draws cover a frame
// (covered_screens) and its drawing cost (the frame less its simulation step) per covered screen
// in F* (draw_per_screen_xFloorNative). tools/perf/battle_instructions.sh counts the
// simulation's instructions under callgrind (only step_frame is collected; BENCH_NO_SETTLE=1
// skips the untimed fighting after the loop). Both count the operator new
// calls of the frames they time (allocs_per_frame): the steady state should allocate nothing per unit.
// BM_BattleSim then fights on untimed until the pools have filled and reports the allocations a
// frame from there (settled_allocs_per_frame, settled_after_s of fighting past the timed frames).
// BENCH_ALLOC_STACKS=1 names where BM_BattleSim's frames allocate, after its timed loop: first, with
// BENCH_ALLOC_WINDOWS=K, the allocations a frame over K windows of 300 frames (the effect pools
// filling up as the fight thickens), then the call stacks of 600 more frames, by count
// (BENCH_ALLOC_OFFSETS=1 prints module offsets for addr2line instead of names).
// BENCH_SCENE_HASH=1 folds the active scene after every timed frame of BM_BattleSim (each active
// object's name, order among its active siblings, draw order, transform and rect, each image's
// fill, each unit's state and hit points) into one hash printed at the end: two builds that print
// the same hash played the same fight and laid out the same picture, frame for frame. Inactive
// objects neither act nor draw, so where they are parked is left out.
#include <benchmark/benchmark.h>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <new>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "battle/StageManager.h"
#include "battle/Unit.h"
#include "battle/Unit_var.h"
#include "battle/Units.h"
#include "bench/floor.h"
#include "data/json_config.h"
#include "data/json_enemy.h"
#include "data/json_map.h"
#include "data/json_unit.h"
#include "data/json_upgrade_item.h"
#include "data/json_wave.h"
#include "data/userData.h"
#include "kit/reset_registry.h"
#include "kit/states.h"
#include "kit/v.h"
#include "lobby/Lobby.h"
#include "platform/app/ui_bridge.h"
#include "platform/core/dispatch.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/task.h"
#include "platform/core/time.h"
#include "platform/render/renderer.h"
#include "platform/res/resources.h"
#include "platform/ui/image.h"
#include "platform/world/world.h"
#include "shell/Ingame.h"
#include "shell/gameStarter.h"
#include "shell/register_components.h"
#include "shell/register_services.h"
#include "tests/support/first_scene.h"

namespace {

// Counted while a timed frame runs; the bench binary's own operator new (below) feeds it.
uint64_t g_allocs = 0;

constexpr int kStackDepth = 14;
struct Stack {
  void* pc[kStackDepth];
  int n;
};
bool g_record = false;
bool g_in_hook = false;
Stack* g_stacks = nullptr;  // a fixed buffer, so recording itself allocates nothing through new
std::size_t g_stack_count = 0;
constexpr std::size_t kMaxStacks = 1 << 16;

void record_stack() {
  if (g_in_hook || g_stack_count >= kMaxStacks) return;
  g_in_hook = true;
  Stack& s = g_stacks[g_stack_count++];
  s.n = backtrace(s.pc, kStackDepth);
  g_in_hook = false;
}

void* counted_new(std::size_t n) {
  ++g_allocs;
  if (g_record) record_stack();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void counted_delete(void* p) { std::free(p); }

}  // namespace

void* operator new(std::size_t n) { return counted_new(n); }
void* operator new[](std::size_t n) { return counted_new(n); }
void operator delete(void* p) noexcept { counted_delete(p); }
void operator delete[](void* p) noexcept { counted_delete(p); }
void operator delete(void* p, std::size_t) noexcept { counted_delete(p); }
void operator delete[](void* p, std::size_t) noexcept { counted_delete(p); }

namespace {

nlohmann::json read(const std::string& path) {
  std::ifstream f(path);
  return nlohmann::json::parse(f, nullptr, false);
}

void build(int n) {
  eng::Log::set_stderr(false);
  // The services' resets and the seams between the battle and the rest, as the game starts them:
  // without the seams the stage never fights.
  static const bool registered = (eng::Dispatch::bind_main_thread(), game::register_services(), true);
  (void)registered;
  game::ResetRegistry::reset_all();
  eng::Scene::main().clear();
  eng::Scheduler::reset();
  eng::Time::reset();
  eng::Resources::set_roots({GAME_ASSETS_DIR});
  test::boot_first_scene({.world = true});
  const std::string dir = std::string(GAME_ASSETS_DIR) + "/tables/";
  nlohmann::json strs = read(dir + "8390_strs.json");
  game::json_config::Load(strs["config"]);
  game::json_unit::Load(strs["unit"]);
  game::json_enemy::Load(strs["enemy"]);
  game::json_map::Load(strs["map"]);
  game::json_upgrade_item::Load(strs["upgrade_item"]);
  game::json_wave::Load(read(dir + "8390_wave.json"));
  game::json_wave::LoadUnits(read(dir + "8390_wave_units.json")["units"]);
  game::userData::data_outgame["IS_TUTORIAL"] = "t";
  game::userData::data_ingame["0"];
  game::Lobby::focused_leaderId = 0;
  game::userData::set_selectedMapId(0);
  game::states::stateScene = "lobby";
  eng::Random::shared().set_seed(11);

  game::Ingame::Continue();
  for (int i = 0; i < 120 && game::states::stateScene != "battle"; ++i) eng::Scene::main().frame(1.0 / 60);
  // Waves would add enemies of their own: the population is the benchmark's.
  if (auto* sys = game::v::trSystem())
    for (auto* c : sys->get_components<eng::Component>())
      if (std::string(c->type_name()) == "Wave") eng::Scene::main().destroy(c);
  eng::Random rng(5);
  for (int i = 0; i < n; ++i) {
    const int team = i % 2;
    eng::GameObject* o = game::Units::Make_newUnit(team, team == 0 ? 499 : 0);
    if (!o) continue;
    o->set_world_position({team == 0 ? rng.range(-6.0f, 2.0f) : rng.range(-2.0f, 8.0f), rng.range(-5.0f, 5.0f)});
    if (auto* u = o->get_component<game::Unit>()) u->var->set_hp(1e9f);
  }
  if (game::Unit* camp = game::Units::base()) camp->var->set_hp(1e12f);
  // Past the longest effect lifetime (blood, 3 s), so the pools hold what the fight keeps using.
  for (int i = 0; i < 300; ++i) eng::Scene::main().frame(1.0 / 60);
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::map<std::string, double> g_median250;

std::string symbol(void* pc) {
  Dl_info info{};
  if (!dladdr(pc, &info) || !info.dli_sname || std::getenv("BENCH_ALLOC_OFFSETS")) {
    // Unnamed (static or inlined code): the module and offset, for addr2line.
    char buf[256];
    std::snprintf(buf, sizeof buf, "%s+0x%zx", info.dli_fname ? info.dli_fname : "?",
                  static_cast<std::size_t>(static_cast<char*>(pc) - static_cast<char*>(info.dli_fbase)));
    return buf;
  }
  int status = 0;
  char* d = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
  std::string out = status == 0 && d ? d : info.dli_sname;
  std::free(d);
  if (out.size() > 160) out.resize(160);
  return out;
}

void print_alloc_stacks(int frames) {
  if (!std::getenv("BENCH_ALLOC_STACKS")) return;
  if (!g_stacks) g_stacks = static_cast<Stack*>(std::calloc(kMaxStacks, sizeof(Stack)));
  g_stack_count = 0;
  g_record = true;
  if (const char* w = std::getenv("BENCH_ALLOC_WINDOWS")) {
    g_record = false;
    for (int k = 0; k < std::atoi(w); ++k) {
      const uint64_t a0 = g_allocs;
      for (int i = 0; i < 300; ++i) eng::Scene::main().frame(1.0 / 60);
      std::fprintf(stderr, "window %d: %.2f a frame\n", k, (g_allocs - a0) / 300.0);
    }
    g_record = true;
  }
  for (int i = 0; i < frames; ++i) eng::Scene::main().frame(1.0 / 60);
  g_record = false;
  const std::size_t count = g_stack_count;
  std::map<std::vector<void*>, int> by_stack;
  for (std::size_t i = 0; i < count; ++i) {
    const Stack& s = g_stacks[i];
    // Frames 0..1 are the hook and operator new.
    std::vector<void*> key(s.pc + std::min(s.n, 2), s.pc + s.n);
    ++by_stack[key];
  }
  std::vector<std::pair<int, std::vector<void*>>> sorted;
  for (auto& [k, c] : by_stack) sorted.emplace_back(c, k);
  std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.first > b.first; });
  std::fprintf(stderr, "allocations over %d untimed frames: %zu\n", frames, count);
  for (auto& [c, k] : sorted) {
    std::fprintf(stderr, "  %.2f a frame:\n", static_cast<double>(c) / frames);
    for (void* pc : k) std::fprintf(stderr, "      %s\n", symbol(pc).c_str());
  }
}

void report(benchmark::State& state, const char* name, std::vector<double>& times, uint64_t allocs) {
  const double m = median(times);
  state.counters["median_ms"] = m * 1000;
  state.counters["allocs_per_frame"] = times.empty() ? 0 : static_cast<double>(allocs) / static_cast<double>(times.size());
  state.counters["live_units"] = static_cast<double>(game::Units::all_units.size());
  if (state.range(0) == 250) g_median250[name] = m;
  if (state.range(0) == 1000 && g_median250.count(name) && g_median250[name] > 0)
    state.counters["cost1000_over_250"] = m / g_median250[name];
}

// After the timed loop, untimed: the fight goes on until a 300-frame window allocates less than once
// in five frames (the effect pools hold what the thickest fight so far keeps alive) or 60 s have
// passed, then the allocations of the next 600 frames are counted.
void settled_allocs(benchmark::State& state) {
  int frames = 0;
  for (int w = 0; w < 12; ++w) {
    const uint64_t a0 = g_allocs;
    for (int i = 0; i < 300; ++i) eng::Scene::main().frame(1.0 / 60);
    frames += 300;
    if (g_allocs - a0 < 60) break;
  }
  const uint64_t a0 = g_allocs;
  for (int i = 0; i < 600; ++i) eng::Scene::main().frame(1.0 / 60);
  state.counters["settled_allocs_per_frame"] = static_cast<double>(g_allocs - a0) / 600;
  state.counters["settled_after_s"] = frames / 60.0;
}

struct SceneHash {
  uint64_t h = 1469598103934665603ull;
  void add(const void* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
  }
  template <class T>
  void add(const T& v) {
    add(&v, sizeof v);
  }
  void add(eng::Vec2 v) {
    add(v.x);
    add(v.y);
  }
  void object(const eng::GameObject& o) {
    if (!o.active_self()) return;
    add(o.name().data(), o.name().size());
    add(o.sorting_order);
    add(o.transform().position);
    add(o.transform().scale);
    add(o.transform().rotation);
    if (const eng::RectTransform* r = o.rect()) {
      add(r->anchored_position);
      add(r->size_delta);
    }
    for (const auto& c : o.components()) {
      if (c->destroyed()) continue;
      if (const auto* img = dynamic_cast<const eng::Image*>(c.get())) add(img->fill_amount);
      if (const auto* u = dynamic_cast<const game::Unit*>(c.get())) {
        add(u->state());
        if (u->var) add(u->var->hp());
      }
    }
    for (const auto& ch : o.children()) object(*ch);
    add('/');
  }
};

// The frames every N times: 10 s of fighting.
constexpr int kTimedFrames = 600;

// One simulation step; its own function so callgrind can collect it alone.
[[gnu::noinline]] void step_frame() { eng::Scene::main().frame(1.0 / 60); }

void BM_BattleSim(benchmark::State& state) {
  build(static_cast<int>(state.range(0)));
  std::vector<double> times;
  times.reserve(kTimedFrames);
  uint64_t allocs = 0;
  const bool hashing = std::getenv("BENCH_SCENE_HASH") != nullptr;
  SceneHash hash;
  bench::FloorTimer timer;
  for (auto _ : state) {
    const uint64_t a0 = g_allocs;
    const auto t0 = std::chrono::steady_clock::now();
    step_frame();
    const auto t1 = std::chrono::steady_clock::now();
    allocs += g_allocs - a0;
    times.push_back(std::chrono::duration<double>(t1 - t0).count());
    if (hashing)
      for (const auto& root : eng::Scene::main().roots()) hash.object(*root);
  }
  if (hashing) std::fprintf(stderr, "scene hash BM_BattleSim/%d: %016llx\n", static_cast<int>(state.range(0)),
                            static_cast<unsigned long long>(hash.h));
  timer.report(state);
  report(state, "sim", times, allocs);
  if (timer.floor_native_s() > 0) state.counters["median_xFloorNative"] = median(times) / timer.floor_native_s();
  if (!std::getenv("BENCH_NO_SETTLE")) {
    settled_allocs(state);
    print_alloc_stacks(600);
  }
  eng::Scene::main().clear();
}
BENCHMARK(BM_BattleSim)->Arg(250)->Arg(500)->Arg(1000)->Iterations(kTimedFrames)->Unit(benchmark::kMillisecond);

// One frame's drawing, in two functions of the same body so callgrind can collect the timed
// frames alone (tools/perf/render_instructions.sh), without the warm-up's rasterisations.
void draw_frame(eng::Renderer& r) {
  r.begin_frame({0.16f, 0.18f, 0.12f, 1});
  eng::World::render(r);
  eng::ui_bridge::render(r);
  r.end_frame();
}
[[gnu::noipa]] void warm_up_frame(eng::Renderer& r) { draw_frame(r); }
[[gnu::noipa]] void render_frame(eng::Renderer& r) { draw_frame(r); }

void BM_BattleRender(benchmark::State& state) {
  build(static_cast<int>(state.range(0)));
  auto r = eng::Renderer::create_offscreen(720, 1280);
  eng::Renderer::set_current(r.get());
  double sim_s = 0;
  const auto draw = [&](void (*render)(eng::Renderer&)) {
    const auto t0 = std::chrono::steady_clock::now();
    eng::Scene::main().frame(1.0 / 60);
    sim_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    render(*r);
  };
  // Two seconds drawn first, so the renderer's caches hold what the fight keeps drawing (the
  // build's frames drew nothing): the loop times the steady state, not the first frames'
  // rasterisations.
  for (int i = 0; i < 120; ++i) draw(warm_up_frame);
  std::vector<double> times, drawing;
  times.reserve(kTimedFrames);
  drawing.reserve(kTimedFrames);
  uint64_t allocs = 0;
  const eng::RenderStats s0 = r->stats();
  bench::FloorTimer timer;
  for (auto _ : state) {
    const uint64_t a0 = g_allocs;
    const auto t0 = std::chrono::steady_clock::now();
    draw(render_frame);
    const auto t1 = std::chrono::steady_clock::now();
    allocs += g_allocs - a0;
    const double frame = std::chrono::duration<double>(t1 - t0).count();
    times.push_back(frame);
    drawing.push_back(frame - sim_s);
  }
  timer.report(state);
  report(state, "render", times, allocs);
  const eng::RenderStats s1 = r->stats();
  const double frames = static_cast<double>(times.size());
  const double screens = static_cast<double>(s1.covered_pixels - s0.covered_pixels) / (720.0 * 1280.0) / frames;
  state.counters["covered_screens"] = screens;
  state.counters["draws_per_frame"] = static_cast<double>(s1.draws - s0.draws) / frames;
  state.counters["draws_per_unit"] = state.counters["draws_per_frame"] / static_cast<double>(state.range(0));
  state.counters["median_xFloorNative"] = median(times) / timer.floor_native_s();
  // What the renderer's caches hold once the fight has been drawn for 12 s, against their caps.
  state.counters["sprite_cache_MB"] = static_cast<double>(s1.sprite_cache_bytes) / (1 << 20);
  state.counters["turned_cache_MB"] = static_cast<double>(s1.turned_cache_bytes) / (1 << 20);
  state.counters["stretched_cache_MB"] = static_cast<double>(s1.stretched_cache_bytes) / (1 << 20);
  state.counters["text_cache_MB"] = static_cast<double>(s1.text_cache_bytes) / (1 << 20);
  state.counters["outlined_cache_MB"] = static_cast<double>(s1.outlined_cache_bytes) / (1 << 20);
  state.counters["outlined_made_per_frame"] = static_cast<double>(s1.outlined_rasters - s0.outlined_rasters) / frames;
  if (screens > 0 && timer.floor_native_s() > 0)
    state.counters["draw_per_screen_xFloorNative"] = median(drawing) / screens / timer.floor_native_s();
  eng::Renderer::set_current(nullptr);
  eng::Scene::main().clear();
}
BENCHMARK(BM_BattleRender)->Arg(250)->Arg(500)->Arg(1000)->Iterations(kTimedFrames)->Unit(benchmark::kMillisecond);

}  // namespace
