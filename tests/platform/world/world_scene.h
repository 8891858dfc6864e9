// A headless world scene for tests: its own scene stepped with the world layer, a camera, and
// a clean physics and navigation state before and after.
#pragma once
#include "platform/app/screen.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/res/resources.h"
#include "platform/world/camera.h"
#include "platform/world/navigation.h"
#include "platform/world/world.h"

namespace test {

class WorldScene {
 public:
  explicit WorldScene(int w = 720, int h = 1280) {
    eng::Time::reset();
    eng::Navigation::clear();
    eng::Screen::set_view(w, h, {});
    eng::World::attach(scene);
    eng::register_world_components();
    root = scene.create("world");
  }
  ~WorldScene() {
    scene.clear();
    eng::Navigation::clear();
    eng::Time::reset();
    eng::Screen::set_view(720, 1280, {});
  }
  WorldScene(const WorldScene&) = delete;
  WorldScene& operator=(const WorldScene&) = delete;

  // A camera of half-height `size` at `at`.
  eng::Camera* camera(float size = 5, eng::Vec2 at = {}) {
    eng::GameObject* o = scene.create("_camera");
    o->transform().position = at;
    auto* c = o->add_component<eng::Camera>();
    c->size = size;
    return c;
  }
  eng::GameObject* object(const char* name, eng::Vec2 at = {}, eng::GameObject* parent = nullptr) {
    eng::GameObject* o = scene.create(name, parent);
    o->transform().position = at;
    return o;
  }

  // A template node built under the world root of this scene.
  eng::GameObject* instantiate(const nlohmann::json& node) {
    return eng::Resources::instantiate_json(node, root, "test");
  }

  void frame(double dt = 1.0 / 60) { scene.frame(dt); }
  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) frame(dt);
  }

  eng::Scene scene;
  eng::GameObject* root = nullptr;
};

}  // namespace test
