// What the frame loop needs of the UI toolkit, in one place.
#pragma once
#include <optional>
#include <string>

#include "platform/core/object.h"

namespace eng {

class Renderer;

namespace ui_bridge {
void register_components();
void dispatch_input();
void render(Renderer& r);
std::optional<Vec2> screen_center(GameObject* o);
std::optional<std::string> label_text(GameObject* o);
// True while an input field takes typed text.
bool text_input_active();
}  // namespace ui_bridge

}  // namespace eng
