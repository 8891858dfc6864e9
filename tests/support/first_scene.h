// The game's first scene built in-process for tests and benchmarks, without its boot component.
#pragma once
#include "kit/v.h"
#include "platform/app/screen.h"
#include "platform/core/scene.h"
#include "platform/res/resources.h"
#include "platform/ui/ui_system.h"
#include "platform/world/world.h"
#include "shell/gameStarter.h"
#include "shell/register_components.h"

namespace test {

struct FirstScene {
  bool world = false;     // the world's components registered and the battlefield attached to the scene
  bool ui_input = false;  // pointer input routed to the UI in each frame's input phase
};

// Builds "scene/main" on the main scene at 720x1280 from the current resource roots. The boot
// component is taken out: it would start the whole start-up chain on the first frame.
inline eng::Scene& boot_first_scene(FirstScene options = {}) {
  eng::Screen::set_view(720, 1280, {});
  eng::register_ui_components();
  if (options.world) eng::register_world_components();
  game::register_components();
  eng::Scene& scene = eng::Scene::main();
  if (options.world) eng::World::attach(scene);
  if (options.ui_input) scene.set_input_phase([] { eng::UiSystem::dispatch_input(); });
  eng::Resources::instantiate("scene/main", nullptr);
  if (eng::GameObject* sys = game::v::trSystem())
    if (auto* starter = sys->get_component<game::gameStarter>()) scene.destroy(starter);
  scene.flush_destroys();
  return scene;
}

}  // namespace test
