/*
 * Turns pointer events into a pressed flag and clicks, and picks the button's colour from that
 * flag and its interactable state.
 */
#include "platform/ui/button.h"

#include "platform/ui/ui_props.h"

namespace eng {

Color Button::tint(bool groups_interactable) const {
  // Being unusable outranks being pressed, so a button disabled in mid-press shows disabled_color.
  if (!interactable || !groups_interactable) return disabled_color;
  return pressed_ ? pressed_color : normal_color;
}

void Button::on_pointer_down(const PointerData&) { pressed_ = is_interactable(); }
void Button::on_pointer_up(const PointerData&) { pressed_ = false; }

void Button::on_pointer_click(const PointerData&) {
  if (active_and_enabled() && is_interactable()) on_click.raise();
}

void Button::configure(const nlohmann::json& j) {
  Selectable::configure(j);
  props::read(j, "normal_color", normal_color, *this);
  props::read(j, "pressed_color", pressed_color, *this);
  props::read(j, "disabled_color", disabled_color, *this);
}

}  // namespace eng
