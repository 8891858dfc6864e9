#include "battle/Fx_worldUI.h"

#include "battle/BattleCamera.h"
#include "battle/Pool.h"
#include "kit/tool.h"
#include "platform/core/scene.h"
#include "platform/ui/animator.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_system.h"

namespace game {

void Fx_worldUI::Place(eng::Vec2 p, bool parkOnEnd) {
  worldPos = p;
  eng::RectTransform& r = game_object().ensure_rect();
  r.anchor_min = r.anchor_max = {0, 0};
  Follow();
  if (parkOnEnd && !hooked_) {
    if (auto* a = get_component<eng::Animator>()) {
      hooked_ = true;
      eng::GameObject* self = &game_object();
      a->on_event.add(
          [self](const std::string& name) {
            if (name == "PutToPool") Pool::Keep(self);
          },
          this);
      a->on_state_end.add([self](const std::string&) { Pool::Keep(self); }, this);
    }
  }
}

void Fx_worldUI::Follow() {
  eng::GameObject& o = game_object();
  if (!o.active_in_hierarchy()) return;
  auto* canvas = static_cast<eng::Canvas*>(canvas_.get());
  if (canvasParent_ != o.parent() || !canvas || !canvas->enabled() || canvas->destroyed()) {
    canvasParent_ = o.parent();
    canvas = nullptr;
    for (const eng::GameObject* p = &o; p; p = p->parent())
      if (auto* c = eng::find_ui_as<eng::Canvas>(p, eng::UiKind::Canvas)) canvas = c;
    canvas_ = canvas ? canvas->ref_as<eng::Component>() : eng::Ref<eng::Component>{};
  }
  if (!canvas) return;
  o.ensure_rect().anchored_position = canvas->screen_to_canvas(BattleCamera::world_to_screen(worldPos));
}

void Fx_worldUI::OnDestroy() {
  if (auto* a = get_component<eng::Animator>()) {
    a->on_event.remove_key(this);
    a->on_state_end.remove_key(this);
  }
}

eng::GameObject* Fx_worldUI::Show(const std::string& id, eng::Vec2 p, const std::string& text) {
  eng::GameObject* fx = Pool::Get("fx", id);
  if (!fx) return nullptr;
  fx->set_active(true);
  auto* w = fx->get_component<Fx_worldUI>();
  if (!w) w = fx->add_component<Fx_worldUI>();
  w->Place(p, true);
  if (auto* l = fx->get_component_in_children<eng::Label>(true)) l->set_text(text);
  if (auto* a = fx->get_component<eng::Animator>()) a->play("show");
  return fx;
}

}  // namespace game
