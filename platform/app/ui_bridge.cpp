#include "platform/app/ui_bridge.h"

#include "platform/ui/input_field.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_system.h"
#include "platform/world/camera.h"

namespace eng::ui_bridge {

void register_components() { register_ui_components(); }
void dispatch_input() { UiSystem::dispatch_input(); }
void render(Renderer& r) { UiSystem::render(r); }

// A UI node's rect centre; an object of the world (no rect) where the main camera shows it.
std::optional<Vec2> screen_center(GameObject* o) {
  const Rect r = UiSystem::screen_rect(o);
  if (r.w > 0 && r.h > 0) return Vec2{r.x + r.w / 2, r.y + r.h / 2};
  if (o->rect()) return std::nullopt;
  const Camera* cam = Camera::main();
  if (!cam) return std::nullopt;
  const Vec2 p = cam->world_to_screen(o->world_position());
  if (!cam->pixel_rect().contains(p)) return std::nullopt;
  return p;
}

// The text a node shows: its own label, else the first active label below it.
std::optional<std::string> label_text(GameObject* o) {
  if (auto* l = o->get_component<Label>()) return l->text();
  if (auto* f = o->get_component<InputField>()) return f->text();
  if (auto* l = o->get_component_in_children<Label>()) return l->text();
  return std::nullopt;
}

bool text_input_active() { return UiSystem::text_input_active(); }

}  // namespace eng::ui_bridge
