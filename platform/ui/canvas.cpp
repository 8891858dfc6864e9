/*
 * Maps a reference resolution onto the current Screen view, and keeps the canvas registered with
 * UiSystem while it is enabled. scale_for gives the pixels per canvas unit, on which the size and
 * the conversions between canvas and screen are built.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/app/screen.h"
#include "platform/ui/ui_props.h"
#include "platform/ui/ui_system.h"

namespace eng {

// Blends the two ratios as powers of two: a 1440x1280 view against 720x1280 has logs 1 and 0, so
// match 0.5 gives 2^0.5, about 1.41.
float Canvas::scale_for(Vec2 view, Vec2 reference, float match) {
  if (view.x <= 0 || view.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
  const float m = std::clamp(match, 0.0f, 1.0f);
  const float log_w = std::log2(view.x / reference.x);
  const float log_h = std::log2(view.y / reference.y);
  return std::exp2(log_w + (log_h - log_w) * m);
}

float Canvas::scale_factor() const {
  return scale_for({float(Screen::width()), float(Screen::height())}, reference_resolution, match);
}

Vec2 Canvas::size() const {
  const float s = scale_factor();
  return {Screen::width() / s, Screen::height() / s};
}

ScreenMap Canvas::screen_map() const {
  ScreenMap m;
  m.scale = scale_factor();
  m.origin = Screen::origin();
  m.height = static_cast<float>(Screen::height());
  return m;
}

Vec2 Canvas::canvas_to_screen(Vec2 p) const {
  const float s = scale_factor();
  const Vec2 o = Screen::origin();
  return {o.x + p.x * s, o.y + Screen::height() - p.y * s};
}

Vec2 Canvas::screen_to_canvas(Vec2 px) const { return screen_map().to_canvas(px); }

Rect Canvas::canvas_to_screen(const Rect& r) const { return screen_map().to_screen(r); }

void Canvas::sync_rect() {
  RectTransform& rt = game_object().ensure_rect();
  const Vec2 sz = size();
  // Anchored at the corner with a centred pivot, the rect needs half its size as position to span
  // (0, 0) to size().
  rt.anchor_min = rt.anchor_max = {0, 0};
  rt.pivot = {0.5f, 0.5f};
  rt.size_delta = sz;
  rt.anchored_position = sz * 0.5f;
}

void Canvas::configure(const nlohmann::json& j) {
  props::read(j, "reference_resolution", reference_resolution, *this);
  props::read(j, "match", match, *this);
}

void Canvas::Awake() { sync_rect(); }
void Canvas::OnEnable() { UiSystem::add_canvas(this); }
void Canvas::OnDisable() { UiSystem::remove_canvas(this); }

}  // namespace eng
