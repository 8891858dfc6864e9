/*
 * Takes a hit from the attacker's id to lost hit points and perhaps death. Process finds the
 * attacker, lets the defender react, then rolls dodge and defence; what gets through goes to Land,
 * which lowers the hit points, shows the result and calls Die at 0. Land does not test isLife
 * itself, so Process does that first.
 */
#include "battle/Unit_damage.h"

#include <algorithm>

#include "battle/BattleRandom.h"
#include "battle/Unit.h"
#include "battle/Unit_ai.h"
#include "battle/Unit_anim.h"
#include "battle/Unit_info.h"
#include "battle/Unit_var.h"
#include "battle/Units.h"
#include "kit/Tutorial.h"
#include "kit/states.h"

namespace game {

std::string Unit_damage::Process(const Attacker& attackerInfo, float dmg, const std::string& type) {
  // The attacker by its unique id in the registry: a name lookup would take the camp ("home")
  // for any attacker whose unit id lies in the camp range, enemies included.
  Unit* attacker = Units::unitOf(attackerInfo.uniqueId);
  if (!attacker || attacker->destroyed()) return "";
  Unit* self = get_component<Unit>();
  if (!self || !self->var) return "";
  if (!self->isLife) return "die";

  // The reaction comes before the dodge roll, so even a dodged hit provokes it. An enemy turns on
  // its attacker unless already attacking; a player unit keeps its target, and orders to move or
  // follow are not interrupted.
  if (self->isAI) {
    if (self->state() != Unit::State::attack && self->ai) {
      self->ai->Set_target(&attacker->game_object());
      self->ai->Set_attack();
    }
  } else if (self->state() != Unit::State::move && self->state() != Unit::State::follow && self->ai) {
    self->ai->Set_attack();
  }

  Unit_var& var = *self->var;
  if (BattleRandom::value() < var.dodge_rate()) {
    if (!self->isAI && !self->isCamp() && self->anim) self->anim->Play_dodge();
    return "";
  }
  float damage = dmg;
  bool defended = false;
  if (BattleRandom::value() < var.dp_rate()) {
    // With dp 4, a hit of 10 lands as 6 and a hit of 3 as 0, never as healing.
    damage = std::max(dmg - var.dp(), 0.0f);
    defended = true;
  }
  return Land(attacker, attacker->pos(), damage, defended ? "defensed" : type) ? "die" : "";
}

bool Unit_damage::Land(Unit* killer, eng::Vec2 from, float damage, const std::string& type, bool barFirst) {
  Unit* self = get_component<Unit>();
  if (!self || !self->var) return false;
  Unit_var& var = *self->var;
  var.set_hp(var.hp() - damage);
  // Until the tutorial is cleared, a player unit under half health halts the battle: with a
  // maximum of 100, 49 does and 50 does not.
  if (!Tutorial::isTutorialClear() && !self->isAI && var.hp() < var.hp_max() / 2) {
    states::isIngamePlay = false;
    Units::PauseMoving();
  }
  if (barFirst && self->info) self->info->Show_progress();
  if (self->anim) self->anim->Play_damage(from, damage, type);
  if (!barFirst && self->info) self->info->Show_progress();
  if (var.hp() > 0) return false;
  self->Die(killer);
  return true;
}

}  // namespace game
