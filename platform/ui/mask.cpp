/*
 * Reads the mask's one setting from its JSON properties.
 */
#include "platform/ui/mask.h"

#include "platform/ui/ui_props.h"

namespace eng {

void Mask::configure(const nlohmann::json& j) { props::read(j, "show_mask_graphic", show_mask_graphic, *this); }

}  // namespace eng
