// A scroll view: content moved inside a viewport by drag and wheel, clamped to its edges.
#pragma once
#include <string>

#include "platform/core/event.h"
#include "platform/ui/pointer.h"
#include "platform/ui/ui_element.h"

namespace eng {

class ScrollRect : public Component, public PointerHandler {
 public:
  bool horizontal = false;
  bool vertical = true;
  // Keeps moving after a flick, slowing by deceleration_rate per second.
  bool inertia = true;
  float deceleration_rate = 0.135f;
  // Canvas units per wheel step.
  float scroll_sensitivity = 40;

  // Raised with the normalized position when the content moves.
  Event<Vec2> on_value_changed;

  GameObject* content() const { return content_.get(); }
  // The viewport; this node when none is set.
  GameObject* viewport() const;
  void set_content(GameObject* o);
  void set_viewport(GameObject* o);

  // 0..1 per axis: x 0 shows the content's left edge, y 0 its bottom edge. An axis on which the
  // content is no larger than the viewport reads 0.
  Vec2 normalized_position() const;
  void set_normalized_position(Vec2 p);
  float horizontal_normalized_position() const { return normalized_position().x; }
  float vertical_normalized_position() const { return normalized_position().y; }
  void set_horizontal_normalized_position(float x);
  void set_vertical_normalized_position(float y);

  Vec2 velocity() const { return velocity_; }
  void stop_movement() { velocity_ = {}; }
  bool dragging() const { return dragging_; }

  uint32_t pointer_events() const override { return Drag | Scroll; }
  void on_begin_drag(const PointerData& e) override;
  void on_drag(const PointerData& e) override;
  void on_end_drag(const PointerData& e) override;
  void on_scroll(const PointerData& e) override;

  // Keys: content and viewport (paths below this node, default "viewport/content" and
  // "viewport"), horizontal, vertical, inertia, deceleration_rate, scroll_sensitivity.
  void configure(const nlohmann::json& props) override;
  const char* type_name() const final { return ui_type_name(UiKind::ScrollRect); }
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  // Moves the content by `d` canvas units (only along enabled axes), then clamps. Returns the part
  // of the move the clamp took back, per axis.
  Vec2 move_content(Vec2 d);
  Vec2 clamp_content();
  void notify_if_moved();

  std::string content_path_ = "viewport/content", viewport_path_ = "viewport";
  Ref<GameObject> content_, viewport_;
  bool dragging_ = false;
  Vec2 drag_start_pointer_;  // canvas units
  Vec2 drag_start_content_;  // content's anchored position
  Vec2 prev_content_;
  Vec2 velocity_;            // content's anchored units per second
  Vec2 last_normalized_;
  bool have_last_ = false;  // the first reading is a baseline, not a move
};

}  // namespace eng
