/*
 * Converts points between world units, the normalised viewport and output pixels for an
 * orthographic view. Two rects carry the work: view_bounds is what is seen of the world,
 * pixel_rect is where that lands on the screen. Both are worked out afresh on each call, so
 * nothing has to be updated when the object, size, viewport or Screen changes. Enabled cameras
 * list themselves, and the one at the front of the list is main.
 */
#include "platform/world/camera.h"

#include <algorithm>
#include <vector>

#include "platform/app/screen.h"
#include "platform/ui/ui_props.h"

namespace eng {
namespace {
std::vector<Camera*>& cameras() {
  static auto* list = new std::vector<Camera*>;  // never destroyed: cameras may outlive static teardown
  return *list;
}
}  // namespace

Camera* Camera::main() { return cameras().empty() ? nullptr : cameras().front(); }

void Camera::OnEnable() { cameras().push_back(this); }
void Camera::OnDisable() { std::erase(cameras(), this); }

Vec2 Camera::position() const { return game_object().world_position(); }

// viewport.y counts up from the bottom while pixels count down from the top, so the top edge is
// the share left above the viewport: with a height of 1000, y 0.2 and h 0.5 it lies 0.3 * 1000 =
// 300 below the origin.
Rect Camera::pixel_rect() const {
  const Vec2 o = Screen::origin();
  const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  return {o.x + viewport.x * W, o.y + (1 - viewport.y - viewport.h) * H, viewport.w * W, viewport.h * H};
}

float Camera::aspect() const {
  const Rect px = pixel_rect();
  return px.h > 0 ? px.w / px.h : 1;
}

float Camera::pixels_per_unit() const {
  const Rect px = pixel_rect();
  return size > 0 ? px.h / (2 * size) : 0;
}

Rect Camera::view_bounds() const {
  const Vec2 c = position();
  const float hh = size, hw = size * aspect();
  return {c.x - hw, c.y - hh, 2 * hw, 2 * hh};
}

namespace {
// An empty view has no extent to divide by, so points map to the middle.
Vec2 to_viewport(const Rect& v, Vec2 w) {
  if (v.w <= 0 || v.h <= 0) return {0.5f, 0.5f};
  return {(w.x - v.x) / v.w, (w.y - v.y) / v.h};
}
Vec2 to_screen(const Rect& px, Vec2 p) { return {px.x + p.x * px.w, px.y + (1 - p.y) * px.h}; }
}  // namespace

Vec2 Camera::world_to_viewport(Vec2 w) const { return to_viewport(view_bounds(), w); }

Vec2 Camera::viewport_to_world(Vec2 p) const {
  const Rect v = view_bounds();
  return {v.x + p.x * v.w, v.y + p.y * v.h};
}

Vec2 Camera::viewport_to_screen(Vec2 p) const { return to_screen(pixel_rect(), p); }

Vec2 Camera::screen_to_viewport(Vec2 s) const {
  const Rect px = pixel_rect();
  if (px.w <= 0 || px.h <= 0) return {0.5f, 0.5f};
  return {(s.x - px.x) / px.w, 1 - (s.y - px.y) / px.h};
}

Camera::Projection Camera::projection() const { return {view_bounds(), pixel_rect()}; }
Vec2 Camera::Projection::operator()(Vec2 w) const { return to_screen(pixels, to_viewport(view, w)); }

Vec2 Camera::world_to_screen(Vec2 w) const { return projection()(w); }
Vec2 Camera::screen_to_world(Vec2 s) const { return viewport_to_world(screen_to_viewport(s)); }

void Camera::configure(const nlohmann::json& j) {
  props::read(j, "size", size, *this);
  if (auto it = j.find("viewport"); it != j.end()) {
    if (it->is_array() && it->size() == 4 && std::all_of(it->begin(), it->end(), [](auto& v) { return v.is_number(); }))
      viewport = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
    else
      props::warn(*this, "'viewport' should be [x, y, w, h]");
  }
  // Written as a negation so that NaN fails as well as zero and negatives.
  if (!(size > 0)) {
    props::warn(*this, "'size' should be above 0");
    size = 5;
  }
}

}  // namespace eng
