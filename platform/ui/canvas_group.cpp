/*
 * Loads a canvas group's alpha and its raycast and interactable switches from JSON.
 */
#include "platform/ui/canvas_group.h"

#include "platform/ui/ui_props.h"

namespace eng {

void CanvasGroup::configure(const nlohmann::json& j) {
  props::read(j, "alpha", alpha, *this);
  props::read(j, "blocks_raycasts", blocks_raycasts, *this);
  props::read(j, "interactable", interactable, *this);
}

}  // namespace eng
