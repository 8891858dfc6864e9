// The base of controls the player operates (buttons, sliders, input fields): the interactable flag.
#pragma once
#include "platform/core/object.h"
#include "platform/ui/pointer.h"

namespace eng {

class Selectable : public Component, public PointerHandler {
 public:
  bool interactable = true;
  // The own flag, and no canvas group above with interactable off.
  bool is_interactable() const;
  // Reads "interactable".
  void configure(const nlohmann::json& props) override;
};

}  // namespace eng
