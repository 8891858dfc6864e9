#include "platform/app/ui_bridge.h"

#include "platform/ui/input_field.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_system.h"
#include "platform/world/camera.h"
#include "platform/world/physics.h"

namespace eng::ui_bridge {

void register_components() { register_ui_components(); }
void dispatch_input() { UiSystem::dispatch_input(); }
void render(Renderer& r) { UiSystem::render(r); }

// A UI node's rect centre; an object of the world (no rect) where the main camera shows it: the
// centre of its first collider when it has one (a unit's touch box stands above its feet), else
// its position.
std::optional<Vec2> screen_center(GameObject* o) {
  const Rect r = UiSystem::screen_rect(o);
  if (r.w > 0 && r.h > 0) return Vec2{r.x + r.w / 2, r.y + r.h / 2};
  if (o->rect()) return std::nullopt;
  const Camera* cam = Camera::main();
  if (!cam) return std::nullopt;
  Vec2 at = o->world_position();
  if (const Collider2D* c = o->get_component_in_children<Collider2D>()) {
    const Vec2 scale = c->game_object().world_scale();
    at = c->game_object().world_position() + Vec2{c->offset().x * scale.x, c->offset().y * scale.y};
  }
  const Vec2 p = cam->world_to_screen(at);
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
