/*
 * Keeps UI objects over world points by converting the point to a canvas position through the
 * battle camera. Show takes an object from the pool, spreads damage numbers with Stagger and hands
 * it to Place, which follows once straight away; LateUpdate repeats that after each frame's
 * updates. The canvas and the last written position are cached, so a bar that has not moved skips
 * the write.
 */
#include "battle/Fx_worldUI.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "battle/BattleCamera.h"
#include "battle/Pool.h"
#include "kit/tool.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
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
  keepsRect_ = !parkOnEnd;
  // A reused object may have been moved since, so the first follow after placing has to write.
  written_ = false;
  Follow();
  // The listeners stay on the animator while the object goes in and out of the pool, so they are
  // added once per component. The key lets OnDestroy take them off again.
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
  // Objects that are not visible, such as parked ones, are not moved.
  if (!o.active_in_hierarchy()) return;
  auto* canvas = static_cast<eng::Canvas*>(canvas_.get());
  // Besides a new parent, a cached canvas that is gone or disabled also forces a new lookup.
  if (canvasParent_ != o.parent() || !canvas || !canvas->enabled() || canvas->destroyed()) {
    canvasParent_ = o.parent();
    canvas = nullptr;
    // The walk does not stop at the first match, so the canvas nearest the root wins.
    for (const eng::GameObject* p = &o; p; p = p->parent())
      if (auto* c = eng::find_ui_as<eng::Canvas>(p, eng::UiKind::Canvas)) canvas = c;
    canvas_ = canvas ? canvas->ref_as<eng::Component>() : eng::Ref<eng::Component>{};
  }
  if (!canvas) return;
  const eng::Vec2 at = BattleCamera::world_to_canvas(worldPos, *canvas);
  // Compares the bits of both floats at once, so even the smallest change is written.
  if (keepsRect_ && written_ && std::bit_cast<uint64_t>(at) == std::bit_cast<uint64_t>(wrote_)) return;
  o.ensure_rect().anchored_position = at;
  written_ = true;
  wrote_ = at;
}

void Fx_worldUI::LateUpdate() {
  // A kept position that the point and the view leave where it is needs neither the object nor
  // its rect.
  if (keepsRect_ && written_) {
    const auto* canvas = static_cast<const eng::Canvas*>(canvas_.get());
    if (canvas && canvas->enabled() && !canvas->destroyed()) {
      const eng::Vec2 at = BattleCamera::world_to_canvas(worldPos, *canvas);
      if (std::bit_cast<uint64_t>(at) == std::bit_cast<uint64_t>(wrote_)) return;
    }
  }
  Follow();
}

void Fx_worldUI::OnDestroy() {
  if (auto* a = get_component<eng::Animator>()) {
    a->on_event.remove_key(this);
    a->on_state_end.remove_key(this);
  }
}

eng::Vec2 Fx_worldUI::Stagger(eng::Vec2 p, double now) {
  struct Shown {
    eng::Vec2 at;
    double time;
  };
  static std::vector<Shown> recent;
  // The list is static and outlives a battle; an entry later than now means the clock started
  // over, and is dropped too.
  std::erase_if(recent, [&](const Shown& s) { return now < s.time || now - s.time > kStaggerWindow; });
  int near = 0;
  for (const Shown& s : recent)
    if (std::fabs(s.at.x - p.x) < kStaggerReach && std::fabs(s.at.y - p.y) < kStaggerReach) ++near;
  // The point asked for is stored, not the shifted one, so the next number of a burst still counts
  // this one as near.
  recent.push_back({p, now});
  if (near == 0) return p;
  // Up a step each, fanned out to alternate sides, so a burst reads as a column of numbers.
  const float side = (near % 2 ? 1.0f : -1.0f) * kStaggerSide * static_cast<float>((near + 1) / 2);
  // The first near number moves the result by (0.3, 0.32), two by (-0.3, 0.64) and three by (0.6,
  // 0.96).
  return {p.x + side, p.y + kStaggerRise * static_cast<float>(near)};
}

eng::GameObject* Fx_worldUI::Show(const std::string& id, eng::Vec2 p, const std::string& text) {
  // True just for ids that begin with "tDamage".
  if (id.rfind("tDamage", 0) == 0) p = Stagger(p, eng::Time::time());
  eng::GameObject* fx = Pool::Get("fx", id);
  if (!fx) return nullptr;
  // Activated before Place, since Follow skips an inactive object and the first position would not
  // be written.
  fx->set_active(true);
  auto* w = fx->get_component<Fx_worldUI>();
  if (!w) w = fx->add_component<Fx_worldUI>();
  w->Place(p, true);
  if (auto* l = fx->get_component_in_children<eng::Label>(true)) l->set_text(text);
  if (auto* a = fx->get_component<eng::Animator>()) a->play("show");
  return fx;
}

}  // namespace game
