// A button: multicast click handlers, the interactable flag and a state tint on its own graphic.
#pragma once
#include "platform/core/event.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_element.h"

namespace eng {

class Button : public Selectable {
 public:
  // Raised from a snapshot of the handlers, so a handler may add or remove handlers.
  Event<> on_click;

  Color normal_color{1, 1, 1, 1};
  Color pressed_color{0.78f, 0.78f, 0.78f, 1};
  Color disabled_color{0.78f, 0.78f, 0.78f, 0.5f};

  bool pressed() const { return pressed_; }
  // The tint for the graphic on this node; `groups_interactable` is false under a canvas group
  // with interactable off.
  Color tint(bool groups_interactable) const;

  uint32_t pointer_events() const override { return Down | Up | Click; }
  void on_pointer_down(const PointerData&) override;
  void on_pointer_up(const PointerData&) override;
  void on_pointer_click(const PointerData&) override;

  // Keys: interactable, normal_color, pressed_color, disabled_color.
  void configure(const nlohmann::json& props) override;
  const char* type_name() const final { return ui_type_name(UiKind::Button); }
  void OnDisable() override { pressed_ = false; }

 private:
  bool pressed_ = false;
};

}  // namespace eng
