#include "platform/app/ui_bridge.h"

namespace eng::ui_bridge {
void register_components() {}
void dispatch_input() {}
void render(Renderer&) {}
std::optional<Vec2> screen_center(GameObject*) { return std::nullopt; }
std::optional<std::string> label_text(GameObject*) { return std::nullopt; }
}  // namespace eng::ui_bridge
