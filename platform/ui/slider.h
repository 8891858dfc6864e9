// A slider: a value between min and max, shown by a fill rect and a handle, set by tap and drag.
#pragma once
#include <string>

#include "platform/core/event.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_element.h"

namespace eng {

enum class SliderDirection : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
 public:
  Event<float> on_value_changed;

  float min_value() const { return min_; }
  float max_value() const { return max_; }
  float value() const { return value_; }
  bool whole_numbers() const { return whole_; }
  // Each setter re-clamps the value and raises on_value_changed when it changes.
  void set_min_value(float v);
  void set_max_value(float v);
  void set_whole_numbers(bool on);
  void set_value(float v);
  void set_value_without_notify(float v);
  // 0 at min, 1 at max.
  float normalized_value() const;
  void set_normalized_value(float n);

  SliderDirection direction() const { return direction_; }
  void set_direction(SliderDirection d);
  // The fill rect spans from the start to the value; the handle sits at the value.
  void set_fill_rect(GameObject* o);
  void set_handle_rect(GameObject* o);

  uint32_t pointer_events() const override { return Down | Drag | ImmediateDrag; }
  void on_pointer_down(const PointerData& e) override;
  void on_drag(const PointerData& e) override;

  // Keys: min, max, value, whole_numbers, direction ("left_to_right", "right_to_left",
  // "bottom_to_top", "top_to_bottom"), fill_rect and handle_rect (paths below this node),
  // interactable.
  void configure(const nlohmann::json& props) override;
  const char* type_name() const final { return ui_type_name(UiKind::Slider); }
  void Awake() override;

 private:
  float clamp_value(float v) const;
  void apply(float v, bool notify);
  void update_visuals();
  void drag_to(const PointerData& e);

  float min_ = 0, max_ = 1, value_ = 0;
  bool whole_ = false;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  std::string fill_path_, handle_path_;
  Ref<GameObject> fill_, handle_;
};

}  // namespace eng
