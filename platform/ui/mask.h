// Clips the drawing and the pointer hits of its children to its rect.
#pragma once
#include "platform/core/object.h"
#include "platform/ui/ui_element.h"

namespace eng {

class Mask : public Component {
 public:
  // Off: the node's own graphic is not drawn (it still clips and takes hits).
  bool show_mask_graphic = true;

  // Keys: show_mask_graphic.
  void configure(const nlohmann::json& props) override;
  const char* type_name() const final { return ui_type_name(UiKind::Mask); }
};

}  // namespace eng
