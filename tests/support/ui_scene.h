// A headless UI scene for tests: a canvas on a chosen view, node builders and pointer helpers.
#pragma once
#include <string>

#include "platform/app/screen.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace test {

class UiScene {
 public:
  explicit UiScene(int w = 720, int h = 1280, eng::Vec2 origin = {}) {
    eng::Time::reset();
    eng::Input::reset();
    eng::UiSystem::reset();
    eng::Screen::set_view(w, h, origin);
    scene.set_input_phase([] { eng::UiSystem::dispatch_input(); });
    root = scene.create("canvas");
    root->ensure_rect();
    canvas = root->add_component<eng::Canvas>();
  }
  ~UiScene() {
    eng::UiSystem::reset();  // drop focus first: a focused field would report its end-edit as it goes
    scene.clear();
    eng::Input::reset();
    eng::Time::reset();
    eng::Screen::set_view(720, 1280, {});
  }
  UiScene(const UiScene&) = delete;
  UiScene& operator=(const UiScene&) = delete;

  // A node anchored and pivoted at its parent's lower-left corner, so `r` is its rect in the parent.
  eng::GameObject* node(const std::string& name, eng::Rect r, eng::GameObject* parent = nullptr) {
    eng::GameObject* o = scene.create(name, parent ? parent : root);
    eng::RectTransform& rt = o->ensure_rect();
    rt.anchor_min = rt.anchor_max = {0, 0};
    rt.pivot = {0, 0};
    rt.anchored_position = {r.x, r.y};
    rt.size_delta = {r.w, r.h};
    return o;
  }
  // A node that fills its parent.
  eng::GameObject* fill(const std::string& name, eng::GameObject* parent = nullptr) {
    eng::GameObject* o = scene.create(name, parent ? parent : root);
    o->ensure_rect().fill();
    return o;
  }

  // One frame of the fixed step: input routing, updates, timers, late updates; then input clears.
  void frame(double dt = 1.0 / 60) {
    scene.frame(dt);
    eng::Input::end_frame();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }

  eng::Vec2 center_of(const eng::GameObject* o) { return eng::UiSystem::screen_rect(o).center(); }

  void down(eng::Vec2 px, int id = 0) { eng::Input::push_pointer({eng::PointerEvent::Kind::Down, px, id}); }
  void move(eng::Vec2 px, int id = 0) { eng::Input::push_pointer({eng::PointerEvent::Kind::Move, px, id}); }
  void up(eng::Vec2 px, int id = 0) { eng::Input::push_pointer({eng::PointerEvent::Kind::Up, px, id}); }
  // Down and up at one point, routed in one frame.
  void tap(eng::Vec2 px) {
    down(px);
    up(px);
    frame();
  }
  void tap(const eng::GameObject* o) { tap(center_of(o)); }

  eng::Scene scene;
  eng::GameObject* root = nullptr;
  eng::Canvas* canvas = nullptr;
};

}  // namespace test
