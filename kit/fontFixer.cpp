/*
 * Sets v::font_num on the label beside the component; without one, nothing happens.
 */
#include "kit/fontFixer.h"

#include "kit/v.h"
#include "platform/ui/label.h"

namespace game {

void fontFixer::Start() {
  if (auto* label = get_component<eng::Label>()) label->set_font(v::font_num);
}

}  // namespace game
