#include "battle/Unit_anim.h"

#include "battle/Unit.h"
#include "platform/core/scene.h"
#include "platform/ui/animator.h"

namespace game {

void Unit_anim::Init() { unit = get_component<Unit>(); }

void Unit_anim::Reset() {
  unit = nullptr;
  eng::Scene::main().destroy(this);
}

void Unit_anim::play(const char* state, bool restart) {
  auto* a = get_component<eng::Animator>();
  if (!a || !a->has_state(state)) return;
  a->speed = 1;
  if (!restart && a->is_playing() && a->current_state() == state) return;
  a->play(state);
}

void Unit_anim::Play_run() { play("run", false); }
void Unit_anim::Play_idle() { play("idle", false); }
void Unit_anim::Play_die() { play("die", true); }
void Unit_anim::Play_attack() { play("attack", true); }
void Unit_anim::Play_attack_left() { play("attack_left", true); }
void Unit_anim::Play_attack_right() { play("attack_right", true); }

void Unit_anim::Look_dir(eng::Vec2 dir) {
  if (!unit || unit->isCamp() || !unit->trSprite) return;
  auto& s = unit->trSprite->transform().scale;
  s.x = dir.x < 0 ? -1.0f : 1.0f;
}

void Unit_anim::set_speed(float s) {
  if (auto* a = get_component<eng::Animator>()) a->speed = s;
}

}  // namespace game
