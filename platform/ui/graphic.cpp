/*
 * Loads a graphic's colour and its raycast flag from JSON.
 */
#include "platform/ui/graphic.h"

#include "platform/ui/ui_props.h"

namespace eng {

void Graphic::configure(const nlohmann::json& j) {
  props::read(j, "color", color, *this);
  props::read(j, "raycast_target", raycast_target, *this);
}

}  // namespace eng
