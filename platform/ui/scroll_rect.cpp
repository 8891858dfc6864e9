/*
 * Scrolls by changing the content's anchored position, while edges and the normalized position are
 * measured from the world rects of content and viewport. Drag, wheel, inertia and direct
 * positioning all end in clamp_content and then notify_if_moved, so listeners hear the position
 * after clamping. During a drag Update only estimates velocity; after release it spends that
 * velocity until it fades or an edge stops it. Distances in canvas units are divided by the
 * parent's scale before they are added to the anchored position.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/ui/ui_props.h"
#include "platform/ui/ui_system.h"

namespace eng {

namespace {
// Canvas units per unit of the content's anchored position.
Vec2 parent_scale(const GameObject* content) {
  if (!content->parent()) return {1, 1};
  NodeFrame f;
  if (!UiSystem::resolve(content->parent(), f)) return {1, 1};
  return f.scale;
}

float axis_of(const Vec2& v, int a) { return a == 0 ? v.x : v.y; }
float& axis_of(Vec2& v, int a) { return a == 0 ? v.x : v.y; }
}  // namespace

GameObject* ScrollRect::viewport() const {
  GameObject* v = viewport_.get();
  return v ? v : &game_object();
}

void ScrollRect::set_content(GameObject* o) { content_ = o ? o->ref() : Ref<GameObject>(); }
void ScrollRect::set_viewport(GameObject* o) { viewport_ = o ? o->ref() : Ref<GameObject>(); }

Vec2 ScrollRect::normalized_position() const {
  GameObject* c = content();
  if (!c) return {};
  auto cr = UiSystem::world_rect(c);
  auto vr = UiSystem::world_rect(viewport());
  if (!cr || !vr) return {};
  Vec2 out;
  for (int a = 0; a < 2; ++a) {
    // Content 300 high in a viewport 100 high hides 200; if its bottom lies 50 below the
    // viewport's, the result is 50 / 200 = 0.25. The small threshold keeps a rounding remainder
    // from being used as a divisor.
    const float hidden = a == 0 ? cr->w - vr->w : cr->h - vr->h;
    const float off = a == 0 ? vr->x - cr->x : vr->y - cr->y;
    axis_of(out, a) = hidden > 0.001f ? std::clamp(off / hidden, 0.0f, 1.0f) : 0.0f;
  }
  return out;
}

void ScrollRect::set_normalized_position(Vec2 p) {
  GameObject* c = content();
  if (!c || !c->rect()) return;
  auto cr = UiSystem::world_rect(c);
  auto vr = UiSystem::world_rect(viewport());
  if (!cr || !vr) return;
  const Vec2 k = parent_scale(c);
  for (int a = 0; a < 2; ++a) {
    const float hidden = a == 0 ? cr->w - vr->w : cr->h - vr->h;
    if (hidden <= 0 || axis_of(k, a) == 0) continue;
    // Reverses normalized_position: with 200 hidden and 0.25 asked for, the content's lower edge
    // belongs 50 below the viewport's. This also moves an axis whose scroll flag is off.
    const float want_min = (a == 0 ? vr->x : vr->y) - std::clamp(axis_of(p, a), 0.0f, 1.0f) * hidden;
    const float d = want_min - (a == 0 ? cr->x : cr->y);
    axis_of(c->rect()->anchored_position, a) += d / axis_of(k, a);
  }
  // Leftover inertia would otherwise carry the content away from the position just set.
  velocity_ = {};
  clamp_content();
  notify_if_moved();
}

void ScrollRect::set_horizontal_normalized_position(float x) {
  set_normalized_position({x, normalized_position().y});
}
void ScrollRect::set_vertical_normalized_position(float y) {
  set_normalized_position({normalized_position().x, y});
}

Vec2 ScrollRect::clamp_content() {
  GameObject* c = content();
  if (!c || !c->rect()) return {};
  auto cr = UiSystem::world_rect(c);
  auto vr = UiSystem::world_rect(viewport());
  if (!cr || !vr) return {};
  const Vec2 k = parent_scale(c);
  const Vec2 pivot = c->rect()->pivot;
  Vec2 taken;
  for (int a = 0; a < 2; ++a) {
    if ((a == 0 && !horizontal) || (a == 1 && !vertical) || axis_of(k, a) == 0) continue;
    float cmin = a == 0 ? cr->x : cr->y;
    const float csize = a == 0 ? cr->w : cr->h;
    float cmax = cmin + csize;
    const float vmin = a == 0 ? vr->x : vr->y;
    const float vmax = vmin + (a == 0 ? vr->w : vr->h);
    // Content smaller than the viewport rests where its pivot puts it.
    if (csize < vmax - vmin) {
      // The small content is treated as a box as large as the viewport, grown about its pivot.
      // With 60 in 100 and pivot 1, all 40 are added on the low side, so the high edges are
      // brought together.
      const float excess = (vmax - vmin) - csize;
      cmin -= excess * axis_of(pivot, a);
      cmax += excess * (1 - axis_of(pivot, a));
    }
    float off = 0;
    // The box is at least as large as the viewport here, so at most one edge can have a gap.
    if (cmin > vmin) off = vmin - cmin;
    else if (cmax < vmax) off = vmax - cmax;
    if (off != 0) {
      axis_of(c->rect()->anchored_position, a) += off / axis_of(k, a);
      // Reported in canvas units, unlike the line above; Update only tests it against zero.
      axis_of(taken, a) = off;
    }
  }
  return taken;
}

Vec2 ScrollRect::move_content(Vec2 d) {
  GameObject* c = content();
  if (!c || !c->rect()) return {};
  if (horizontal) c->rect()->anchored_position.x += d.x;
  if (vertical) c->rect()->anchored_position.y += d.y;
  return clamp_content();
}

void ScrollRect::notify_if_moved() {
  const Vec2 n = normalized_position();
  if (have_last_ && n == last_normalized_) return;
  const bool first = !have_last_;
  // Stored before the event is raised, so a handler that calls back in at the same position ends
  // at the comparison above.
  have_last_ = true;
  last_normalized_ = n;
  if (!first) on_value_changed.raise(n);
}

void ScrollRect::on_begin_drag(const PointerData& e) {
  GameObject* c = content();
  auto p = UiSystem::screen_to_canvas(&game_object(), e.position);
  if (!c || !c->rect() || !p) return;
  dragging_ = true;
  velocity_ = {};
  drag_start_pointer_ = *p;
  drag_start_content_ = c->rect()->anchored_position;
  prev_content_ = drag_start_content_;
}

void ScrollRect::on_drag(const PointerData& e) {
  GameObject* c = content();
  auto p = UiSystem::screen_to_canvas(&game_object(), e.position);
  if (!dragging_ || !c || !c->rect() || !p) return;
  const Vec2 k = parent_scale(c);
  const Vec2 d = *p - drag_start_pointer_;
  // Each move starts from the content's position at the press rather than the last one. A pointer
  // dragged past the edge must therefore come back the same distance before the content follows
  // again.
  Vec2 target = drag_start_content_;
  if (horizontal && k.x != 0) target.x += d.x / k.x;
  if (vertical && k.y != 0) target.y += d.y / k.y;
  c->rect()->anchored_position = target;
  clamp_content();
  notify_if_moved();
}

void ScrollRect::on_end_drag(const PointerData&) { dragging_ = false; }

void ScrollRect::on_scroll(const PointerData& e) {
  // Wheel up shows what lies above; a one-axis view takes the wheel on that axis.
  Vec2 d{0, -e.wheel * scroll_sensitivity};
  // One step up at sensitivity 40 gives -40, which on a horizontal view moves the content left and
  // shows what lies to the right.
  if (horizontal && !vertical) d = {d.y, 0};
  GameObject* c = content();
  if (!c) return;
  const Vec2 k = parent_scale(c);
  if (k.x != 0) d.x /= k.x;
  if (k.y != 0) d.y /= k.y;
  velocity_ = {};
  move_content(d);
  notify_if_moved();
}

void ScrollRect::Update() {
  GameObject* c = content();
  if (!c || !c->rect()) return;
  const float dt = Time::unscaled_delta_time();
  if (dragging_) {
    if (dt > 0) {
      const Vec2 now = c->rect()->anchored_position;
      const Vec2 v = (now - prev_content_) * (1 / dt);
      // Blends towards the latest speed: a frame of 0.02 s moves it a fifth of the way, and 0.1 s
      // or more replaces it. Holding the pointer still lets the speed die down, so a late release
      // does not fling the content.
      velocity_ = velocity_ + (v - velocity_) * std::min(1.0f, dt * 10);
      prev_content_ = now;
    }
    return;
  }
  if (inertia && (velocity_.x != 0 || velocity_.y != 0) && dt > 0) {
    // The rate is what remains after one second, and the power makes this independent of frame
    // length: two steps of 0.5 s keep as much as one of 1 s.
    const float keep = std::pow(deceleration_rate, dt);
    velocity_ = velocity_ * keep;
    if (std::fabs(velocity_.x) < 1) velocity_.x = 0;
    if (std::fabs(velocity_.y) < 1) velocity_.y = 0;
    const Vec2 taken = move_content(velocity_ * dt);
    // Something taken back means the content met an edge, so motion ends on that axis and goes on
    // along the other.
    if (taken.x != 0) velocity_.x = 0;
    if (taken.y != 0) velocity_.y = 0;
  } else {
    velocity_ = {};
    clamp_content();  // the content may have changed size
  }
  // Runs without movement too, as a resized content or viewport changes the normalized position.
  notify_if_moved();
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::configure(const nlohmann::json& j) {
  props::read(j, "content", content_path_, *this);
  props::read(j, "viewport", viewport_path_, *this);
  props::read(j, "horizontal", horizontal, *this);
  props::read(j, "vertical", vertical, *this);
  props::read(j, "inertia", inertia, *this);
  props::read(j, "deceleration_rate", deceleration_rate, *this);
  props::read(j, "scroll_sensitivity", scroll_sensitivity, *this);
}

void ScrollRect::Awake() {
  // References set before this call win over the configured paths. If no viewport is found,
  // viewport() falls back to this node.
  if (!viewport_ && !viewport_path_.empty())
    if (GameObject* v = game_object().find(viewport_path_)) viewport_ = v->ref();
  if (!content_ && !content_path_.empty())
    if (GameObject* c = game_object().get(content_path_)) content_ = c->ref();
}

}  // namespace eng
