#include "battle/BattleCamera.h"

#include "kit/reset_registry.h"
#include "kit/v.h"
#include "platform/app/screen.h"
#include "platform/world/camera.h"

namespace game {
namespace {

// The size kept while the scene has no camera (tests of the windows alone).
float g_size = 5.5f;

eng::Camera* cam() { return eng::Camera::main(); }

float view_w() { return static_cast<float>(eng::Screen::width() > 0 ? eng::Screen::width() : 1); }
float view_h() { return static_cast<float>(eng::Screen::height() > 0 ? eng::Screen::height() : 1); }

}  // namespace

float BattleCamera::size() { return cam() ? cam()->size : g_size; }

void BattleCamera::set_size(float s) {
  g_size = s;
  if (eng::Camera* c = cam()) c->size = s;
}

eng::Vec2 BattleCamera::position() {
  eng::GameObject* o = v::trCamera();
  return o ? o->transform().position : eng::Vec2{0, 0};
}

void BattleCamera::set_position(eng::Vec2 p) {
  if (eng::GameObject* o = v::trCamera()) o->transform().position = p;
}

eng::Vec2 BattleCamera::screen_to_world(eng::Vec2 px) {
  if (eng::Camera* c = cam()) return c->screen_to_world(px);
  const eng::Vec2 o = eng::Screen::origin();
  const float unit = 2 * g_size / view_h();
  const eng::Vec2 p = position();
  return {p.x + (px.x - o.x - view_w() * 0.5f) * unit, p.y - (px.y - o.y - view_h() * 0.5f) * unit};
}

eng::Vec2 BattleCamera::world_to_screen(eng::Vec2 w) {
  if (eng::Camera* c = cam()) return c->world_to_screen(w);
  const eng::Vec2 o = eng::Screen::origin();
  const float ppu = view_h() / (2 * g_size);
  const eng::Vec2 p = position();
  return {o.x + view_w() * 0.5f + (w.x - p.x) * ppu, o.y + view_h() * 0.5f - (w.y - p.y) * ppu};
}

eng::Vec2 BattleCamera::screen_to_viewport(eng::Vec2 px) {
  if (eng::Camera* c = cam()) return c->screen_to_viewport(px);
  const eng::Vec2 o = eng::Screen::origin();
  return {(px.x - o.x) / view_w(), 1 - (px.y - o.y) / view_h()};
}

eng::Vec2 BattleCamera::world_to_viewport(eng::Vec2 w) { return screen_to_viewport(world_to_screen(w)); }

void BattleCamera::Reset() { g_size = 5.5f; }

}  // namespace game
