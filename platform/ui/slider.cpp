/*
 * Keeps a value within a range and shows it by moving the anchors of a fill and a handle. Setters
 * and pointer input meet in apply, which limits the value, redraws and, if asked, raises the
 * change event. Pointer positions are turned into a fraction of the track and then into a value,
 * the reverse of what update_visuals does. configure stores the paths of fill and handle, and
 * Awake looks them up and draws the first state.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ui_props.h"
#include "platform/ui/ui_system.h"

namespace eng {

float Slider::clamp_value(float v) const {
  // The ends are sorted first because std::clamp needs low before high, and min may be set above
  // max.
  v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  if (whole_) v = std::round(v);
  return v;
}

void Slider::apply(float v, bool notify) {
  v = clamp_value(v);
  // An unchanged value neither redraws nor notifies, which also stops a handler that sets the same
  // value again from looping.
  if (v == value_) return;
  value_ = v;
  update_visuals();
  if (notify) on_value_changed.raise(value_);
}

void Slider::set_value(float v) { apply(v, true); }
void Slider::set_value_without_notify(float v) { apply(v, false); }

void Slider::set_min_value(float v) {
  min_ = v;
  apply(value_, true);
  update_visuals();
}
void Slider::set_max_value(float v) {
  max_ = v;
  apply(value_, true);
  // apply redraws only when the value changes, but the range alone moves the handle: value 5 in
  // 0..10 sits at 0.5, and in 0..20 at 0.25.
  update_visuals();
}
void Slider::set_whole_numbers(bool on) {
  whole_ = on;
  apply(value_, true);
}

float Slider::normalized_value() const {
  if (max_ == min_) return 0;
  // Also holds for a reversed range: from 10 down to 0, value 2.5 gives -7.5 / -10 = 0.75.
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::set_normalized_value(float n) { set_value(min_ + (max_ - min_) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::set_direction(SliderDirection d) {
  direction_ = d;
  update_visuals();
}

void Slider::set_fill_rect(GameObject* o) {
  fill_ = o ? o->ref() : Ref<GameObject>();
  update_visuals();
}

void Slider::set_handle_rect(GameObject* o) {
  handle_ = o ? o->ref() : Ref<GameObject>();
  update_visuals();
}

void Slider::update_visuals() {
  const bool vertical = direction_ == SliderDirection::BottomToTop || direction_ == SliderDirection::TopToBottom;
  const bool reverse = direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
  const float n = normalized_value();
  auto axis = [vertical](Vec2& v) -> float& { return vertical ? v.y : v.x; };
  if (GameObject* f = fill_.get()) {
    RectTransform& rt = f->ensure_rect();
    // Only the anchors along the sliding axis change. At 0.25 the fill spans 0 to 0.25, or 0.75 to
    // 1 when reversed.
    axis(rt.anchor_min) = reverse ? 1 - n : 0;
    axis(rt.anchor_max) = reverse ? 1 : n;
  }
  if (GameObject* h = handle_.get()) {
    RectTransform& rt = h->ensure_rect();
    // Both anchors share one point, so the handle's length along the track comes from its
    // size_delta alone.
    axis(rt.anchor_min) = axis(rt.anchor_max) = reverse ? 1 - n : n;
  }
}

void Slider::drag_to(const PointerData& e) {
  if (!is_interactable()) return;
  // The track is the handle's or the fill's parent, as it spans the whole range.
  GameObject* track = &game_object();
  if (GameObject* h = handle_.get(); h && h->parent()) track = h->parent();
  else if (GameObject* f = fill_.get(); f && f->parent()) track = f->parent();
  auto rect = UiSystem::world_rect(track);
  auto p = UiSystem::screen_to_canvas(track, e.position);
  if (!rect || !p) return;
  const bool vertical = direction_ == SliderDirection::BottomToTop || direction_ == SliderDirection::TopToBottom;
  const bool reverse = direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
  const float span = vertical ? rect->h : rect->w;
  // A track without length would divide by zero below.
  if (span <= 0) return;
  float n = vertical ? (p->y - rect->y) / span : (p->x - rect->x) / span;
  n = std::clamp(n, 0.0f, 1.0f);
  // Mirrors the fraction as update_visuals does: a press a quarter of the way from the left on a
  // right-to-left slider gives 0.75.
  set_normalized_value(reverse ? 1 - n : n);
}

void Slider::on_pointer_down(const PointerData& e) { drag_to(e); }
void Slider::on_drag(const PointerData& e) { drag_to(e); }

void Slider::configure(const nlohmann::json& j) {
  Selectable::configure(j);
  props::read(j, "min", min_, *this);
  props::read(j, "max", max_, *this);
  props::read(j, "whole_numbers", whole_, *this);
  float v = value_;
  props::read(j, "value", v, *this);
  // Limited only after min, max and whole_numbers are read, as it depends on all three. It is
  // stored directly, so loading raises no event.
  value_ = clamp_value(v);
  static constexpr props::Named<SliderDirection> kDirections[] = {{"left_to_right", SliderDirection::LeftToRight},
                                                                  {"right_to_left", SliderDirection::RightToLeft},
                                                                  {"bottom_to_top", SliderDirection::BottomToTop},
                                                                  {"top_to_bottom", SliderDirection::TopToBottom}};
  props::read_enum(j, "direction", direction_, kDirections, *this);
  props::read(j, "fill_rect", fill_path_, *this);
  props::read(j, "handle_rect", handle_path_, *this);
}

void Slider::Awake() {
  // A fill or handle assigned before Awake is kept, and the path is then ignored.
  if (!fill_path_.empty() && !fill_) {
    if (GameObject* f = game_object().get(fill_path_)) fill_ = f->ref();
  }
  if (!handle_path_.empty() && !handle_) {
    if (GameObject* h = game_object().get(handle_path_)) handle_ = h->ref();
  }
  update_visuals();
}

}  // namespace eng
