/*
 * Answers the battle's questions about the view through the engine's main camera, and works the
 * answers out from g_size and the screen when there is none. The position is separate: it is read
 * from and written to the object v::trCamera() gives. Pixel y runs down and world y up, so the
 * fallback conversions flip it. world_to_canvas keeps its last view in a static that all callers
 * share.
 */
#include "battle/BattleCamera.h"

#include <cstring>

#include "kit/reset_registry.h"
#include "kit/v.h"
#include "platform/app/screen.h"
#include "platform/ui/canvas.h"
#include "platform/world/camera.h"

namespace game {
namespace {

// The size kept while the scene has no camera (tests of the windows alone).
float g_size = 5.5f;

eng::Camera* cam() { return eng::Camera::main(); }

// A screen without a size counts as one pixel, since the conversions divide by these.
float view_w() { return static_cast<float>(eng::Screen::width() > 0 ? eng::Screen::width() : 1); }
float view_h() { return static_cast<float>(eng::Screen::height() > 0 ? eng::Screen::height() : 1); }

}  // namespace

float BattleCamera::size() { return cam() ? cam()->size : g_size; }

// g_size is written even while a camera exists, so the last size set here still holds once the
// camera is gone.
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
  // The full height shows 2 * g_size units: at 5.5 and 1100 px a pixel is 0.01 units, so 100 px
  // right of the centre is 1 unit.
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

namespace {

// Compares bytes, not values: a NaN equals itself and doesn't force new work on each call, while 0
// and -0 merely cost one more refresh.
template <class T>
bool same_bits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// What the two conversions read, and what they worked out from it.
struct ViewKeep {
  const eng::Camera* camera = nullptr;
  const eng::Canvas* canvas = nullptr;
  eng::Vec2 at, origin, reference;
  float size = 0, match = 0;
  eng::Rect viewport;
  int w = 0, h = 0;
  eng::Camera::Projection projection;
  eng::ScreenMap map;
};

}  // namespace

eng::Vec2 BattleCamera::world_to_canvas(eng::Vec2 w, const eng::Canvas& canvas) {
  const eng::Camera* c = cam();
  if (!c) return canvas.screen_to_canvas(world_to_screen(w));
  static ViewKeep k;
  const eng::Vec2 at = c->position(), origin = eng::Screen::origin();
  const int sw = eng::Screen::width(), sh = eng::Screen::height();
  // Whatever projection() or screen_map() depends on has to be tested here, or a stale view is
  // used. The null camera in a fresh ViewKeep makes the first call fill it.
  if (k.camera != c || k.canvas != &canvas || !same_bits(k.at, at) || !same_bits(k.size, c->size) ||
      !same_bits(k.viewport, c->viewport) || !same_bits(k.origin, origin) || k.w != sw || k.h != sh ||
      !same_bits(k.reference, canvas.reference_resolution) || !same_bits(k.match, canvas.match)) {
    k = {.camera = c,
         .canvas = &canvas,
         .at = at,
         .origin = origin,
         .reference = canvas.reference_resolution,
         .size = c->size,
         .match = canvas.match,
         .viewport = c->viewport,
         .w = sw,
         .h = sh,
         .projection = c->projection(),
         .map = canvas.screen_map()};
  }
  return k.map.to_canvas(k.projection(w));
}

eng::Vec2 BattleCamera::screen_to_viewport(eng::Vec2 px) {
  if (eng::Camera* c = cam()) return c->screen_to_viewport(px);
  const eng::Vec2 o = eng::Screen::origin();
  return {(px.x - o.x) / view_w(), 1 - (px.y - o.y) / view_h()};
}

eng::Vec2 BattleCamera::world_to_viewport(eng::Vec2 w) { return screen_to_viewport(world_to_screen(w)); }

void BattleCamera::Reset() { g_size = 5.5f; }

}  // namespace game
