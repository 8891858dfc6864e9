// A subtree's alpha, raycast blocking and interactable switch.
#pragma once
#include "platform/core/object.h"
#include "platform/ui/ui_element.h"

namespace eng {

class CanvasGroup : public Component {
 public:
  float alpha = 1;             // multiplies down the subtree
  bool blocks_raycasts = true; // off: nothing in the subtree takes pointer hits
  bool interactable = true;    // off: controls in the subtree ignore the player

  // Keys: alpha, blocks_raycasts, interactable.
  void configure(const nlohmann::json& props) override;
  const char* type_name() const final { return ui_type_name(UiKind::CanvasGroup); }
};

}  // namespace eng
