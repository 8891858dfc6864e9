/*
 * Decides whether a control reacts: its own flag and that of each canvas group found from its node
 * up to the root must be on.
 */
#include "platform/ui/selectable.h"

#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_props.h"

namespace eng {

bool Selectable::is_interactable() const {
  if (!interactable) return false;
  for (const GameObject* o = &game_object(); o; o = o->parent())
    if (auto* g = find_ui_as<CanvasGroup>(o, UiKind::CanvasGroup); g && !g->interactable) return false;
  return true;
}

void Selectable::configure(const nlohmann::json& j) { props::read(j, "interactable", interactable, *this); }

}  // namespace eng
