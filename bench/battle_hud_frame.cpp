// The battle frame as the player sees it: the real scene with the battle HUD, 500 soldiers from their
// templates on the battlefield, each with its health bar over it, and a stream of damage numbers,
// software-rendered at 720x1280.
#include <benchmark/benchmark.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "battle/Fx_worldUI.h"
#include "battle/Hud.h"
#include "battle/Pool.h"
#include "battle/Unit_anim.h"
#include "bench/floor.h"
#include "data/json.h"
#include "data/json_config.h"
#include "data/json_unit.h"
#include "data/json_upgrade_item.h"
#include "kit/reset_registry.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "platform/app/screen.h"
#include "platform/app/ui_bridge.h"
#include "platform/core/dispatch.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/renderer.h"
#include "platform/res/resources.h"
#include "platform/ui/image.h"
#include "platform/world/camera.h"
#include "platform/world/world.h"
#include "shell/gameStarter.h"
#include "shell/register_components.h"
#include "shell/register_services.h"
#include "tests/support/first_scene.h"

namespace {

// Builds one crowded battle scene, then times whole frames of it: the scene update, the world
// drawing and the UI drawing over it. build() resets the global game state, boots the scene, loads
// the tables, places the soldiers and their bars, and attaches the component that reads g_units on
// every scene frame. That list must therefore be full before the first frame runs. The benchmark
// draws untimed frames first, copies the renderer's running totals, and reports what the timed
// loop added to them.
constexpr int kUnits = 500;

// Pointers handed out by game::Pool. DamageStream indexes this list modulo kUnits, so it must hold
// kUnits usable entries whenever a scene frame runs.
std::vector<eng::GameObject*> g_units;

// Shows a damage number over a few units every frame, as a busy fight does.
struct DamageStream : eng::Component {
  // Keeps counting across frames. At six numbers a frame, the stream goes once round the 500 units
  // in about 84 frames.
  int next = 0;
  void Update() override {
    for (int i = 0; i < 6; ++i) {
      eng::GameObject* u = g_units[static_cast<size_t>(next++ % kUnits)];
      // i % 3 is zero for i = 0 and 3, so two of the six are critical. next has already moved on
      // here: the first call picks unit 0 but prints 1 * 0.37. The modulo keeps the amounts
      // between 0 and 361.12 while the text keeps changing.
      game::Fx_worldUI::Show(i % 3 ? "tDamage" : "tDamageCritical", u->world_position() + eng::Vec2{0, 1.1f},
                             game::Unit_anim::DamageText(static_cast<float>(next % 977) * 0.37f));
    }
  }
};

// The benchmark library may call a benchmark function more than once, so everything starts from a
// cleared scene, clock and registry.
void build() {
  eng::Log::set_stderr(false);
  eng::Dispatch::bind_main_thread();
  game::register_services();
  game::ResetRegistry::reset_all();
  eng::Scene::main().clear();
  eng::Time::reset();
  eng::Resources::set_roots({GAME_ASSETS_DIR});
  eng::Scene& scene = test::boot_first_scene({.world = true});
  std::ifstream f(std::string(GAME_ASSETS_DIR) + "/tables/8390_strs.json");
  const nlohmann::json strs = nlohmann::json::parse(f, nullptr, false);
  game::json_config::Load(strs["config"]);
  game::json_unit::Load(strs["unit"]);
  game::json_upgrade_item::Load(strs["upgrade_item"]);

  game::Hud::Pre();
  game::tool::ShowLayout(game::Hud::tr.get());
  game::Hud::tr_battle->set_active(true);
  game::Hud::tr_menu->set_active(false);
  game::tool::ShowLayout(game::Hud::trCommon.get());
  game::states::stateScene = "battle";
  game::states::isIngamePlay = true;
  if (auto* cam = eng::Camera::main()) cam->size = 9.1f;

  g_units.clear();
  const int ids[] = {499, 500, 501, 502, 508, 503};
  for (int i = 0; i < kUnits; ++i) {
    // The six templates take turns; 500 = 83 * 6 + 2, so the first two ids get 84 units and the
    // others 83.
    eng::GameObject* u = game::Pool::Get("unit", std::to_string(ids[i % 6]));
    // 25 columns by 20 rows: x runs from -12 to 12 and y from -6 to 5.4.
    u->set_world_position({-12.0f + static_cast<float>(i % 25) * 1.0f, -6.0f + static_cast<float>(i / 25) * 0.6f});
    // Units lower on the field get a higher order: y = -6 gives 200 - 40 = 160, and each row up
    // takes off about 6.
    u->sorting_order = 200 - static_cast<int>((u->world_position().y + 10) * 10);
    u->set_active(true);
    g_units.push_back(u);
    eng::GameObject* bar = game::Pool::Get("ui", "progress_hp");
    bar->add_component<game::Fx_worldUI>()->Place(u->world_position() + eng::Vec2{0, 1.0f}, false);
    // Fills step through tenths from 0.1 to 1.0, so no bar is empty.
    if (eng::GameObject* fill = bar->find("bar")) fill->get_component<eng::Image>()->fill_amount = (i % 10) / 10.0f + 0.1f;
    bar->set_active(true);
  }
  game::v::trSystem()->add_component<DamageStream>();
  // These frames already send out 360 damage numbers before any drawing starts.
  for (int i = 0; i < 60; ++i) scene.frame(1.0 / 60);
}

void BM_BattleHudFrameWithSoftwareRender(benchmark::State& state) {
  build();
  auto renderer = eng::Renderer::create_offscreen(720, 1280);
  eng::Renderer::set_current(renderer.get());
  const auto draw = [&] {
    eng::Scene::main().frame(1.0 / 60);
    renderer->begin_frame({0.16f, 0.18f, 0.12f, 1});
    eng::World::render(*renderer);
    eng::ui_bridge::render(*renderer);
    renderer->end_frame();
  };
  // A second drawn first, so the loop times the steady frame rather than the first rasterisations.
  for (int i = 0; i < 60; ++i) draw();
  // The totals include the warm-up, so they are copied here and subtracted after the loop.
  const eng::RenderStats before = renderer->stats();
  const int made_before = before.outlined_rasters;
  const uint64_t draws_before = before.draws;
  // Counts wall time from its construction, so it has to come after the warm-up.
  bench::FloorTimer timer;
  for (auto _ : state) draw();
  timer.report(state);
  const eng::RenderStats s = renderer->stats();
  state.counters["cached_texts"] = s.cached_texts;
  state.counters["outlined_cached"] = s.cached_outlined;
  state.counters["outlined_cache_MB"] = static_cast<double>(s.outlined_cache_bytes) / (1 << 20);
  state.counters["outlined_made_per_frame"] =
      static_cast<double>(s.outlined_rasters - made_before) / static_cast<double>(state.iterations());
  state.counters["draws_per_frame"] =
      static_cast<double>(s.draws - draws_before) / static_cast<double>(state.iterations());
  state.counters["objects"] = static_cast<double>(eng::Scene::main().object_count());
  if (const char* shot = std::getenv("BENCH_SHOT")) renderer->save_png(shot);
  // The renderer is owned by this function, so the global pointer to it is dropped before it is
  // destroyed.
  eng::Renderer::set_current(nullptr);
  game::register_services();
  game::ResetRegistry::reset_all();
  eng::Scene::main().clear();
}
BENCHMARK(BM_BattleHudFrameWithSoftwareRender)->Unit(benchmark::kMillisecond);

}  // namespace
