#include "battle/BattleCamera.h"

#include "platform/app/screen.h"
#include "shell/reset_registry.h"
#include "shell/v.h"

namespace game {
namespace {

float g_size = 5.5f;
const bool registered = ResetRegistry::add("BattleCamera", &BattleCamera::Reset);

float view_w() { return static_cast<float>(eng::Screen::width()); }
float view_h() { return static_cast<float>(eng::Screen::height()); }

}  // namespace

float BattleCamera::size() { return g_size; }
void BattleCamera::set_size(float s) { g_size = s; }

eng::Vec2 BattleCamera::position() {
  eng::GameObject* cam = v::trCamera();
  return cam ? cam->transform().position : eng::Vec2{0, 0};
}

void BattleCamera::set_position(eng::Vec2 p) {
  if (eng::GameObject* cam = v::trCamera()) cam->transform().position = p;
}

eng::Vec2 BattleCamera::screen_to_world(eng::Vec2 px) {
  const float h = view_h() > 0 ? view_h() : 1;
  const float unit = 2 * g_size / h;  // world units per pixel
  const eng::Vec2 c = position();
  return {c.x + (px.x - view_w() * 0.5f) * unit, c.y - (px.y - h * 0.5f) * unit};
}

eng::Vec2 BattleCamera::world_to_screen(eng::Vec2 w) {
  const float h = view_h() > 0 ? view_h() : 1;
  const float px_per_unit = h / (2 * g_size);
  const eng::Vec2 c = position();
  return {view_w() * 0.5f + (w.x - c.x) * px_per_unit, h * 0.5f - (w.y - c.y) * px_per_unit};
}

eng::Vec2 BattleCamera::screen_to_viewport(eng::Vec2 px) {
  const float w = view_w() > 0 ? view_w() : 1;
  const float h = view_h() > 0 ? view_h() : 1;
  return {px.x / w, 1 - px.y / h};
}

eng::Vec2 BattleCamera::world_to_viewport(eng::Vec2 w) { return screen_to_viewport(world_to_screen(w)); }

void BattleCamera::Reset() { g_size = 5.5f; }

}  // namespace game
