/*
 * Lands delayed hits, with splash, and pushes units back. Damage sits on the unit being hit: Set
 * arms it with the attacker's data, Update counts down, Process deals the splash and then the main
 * hit, and Finish lets go of both units and parks the component for reuse. Knockback is parked in
 * the same way and moves its unit a little each frame until its time is up. Both skip the frame
 * they were armed in.
 */
#include "battle/Damage.h"

#include <algorithm>
#include <vector>

#include "battle/Hud.h"
#include "battle/Unit.h"
#include "battle/Unit_ai.h"
#include "battle/Unit_anim.h"
#include "battle/Unit_damage.h"
#include "battle/Unit_var.h"
#include "kit/states.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/world/physics.h"

namespace game {

// Falls evenly from 1 at the centre to 0 at the edge: r = 2 and d = 0.5 give 0.75. The negated
// test also turns away a NaN radius.
float Damage::SplashShare(float r, float d) {
  if (!(r > 0)) return 0;
  return 1 - std::min(r, d) / r;
}

void Damage::Set(Unit* u, float interval, float dmgValue, bool critical) {
  // Wakes a parked component before anything else; without a usable attacker, Finish parks it
  // again.
  Wake();
  if (!u || !u->var) {
    Finish();
    return;
  }
  unit_attacker = u->ref_as<Unit>();
  attackerTeamId = u->teamId();
  attackerUniqueId = u->uniqueId();
  attackerUnitId = u->unitId();
  name_attacker = u->game_object().name();
  Unit* d = get_component<Unit>();
  unit_defender = d ? d->ref_as<Unit>() : eng::Ref<Unit>{};
  unitId_defender = d ? d->unitId() : 0;
  name_defender = game_object().name();
  pos_attacker = u->pos();
  pos_dmgCenter = game_object().world_position();
  isAIAttacker = attackerTeamId == 1;
  spRange_attacker = u->var->splash_range();
  timer = interval;
  dmg = dmgValue;
  isCritical = critical;
  isSplash = spRange_attacker > 0;
  isTimer = true;
}

void Damage::Drop() {
  isTimer = false;
  Finish();
}

void Damage::Update() {
  // A reused hit armed earlier in this frame counts from the next one, as a new component would.
  if (!isTimer || !states::isIngamePlay || armedThisFrame()) return;
  timer -= eng::Time::delta_time();
  if (timer > 0) return;
  isTimer = false;
  if (!get_component<Unit>()) {
    Finish();
    return;
  }
  Process();
}

void Damage::Process() {
  Unit* attacker = unit_attacker.get();
  // An attacker that is gone by now cancels the whole hit, splash included.
  if (!attacker) {
    Finish();
    return;
  }
  Unit* defender = unit_defender.get();
  if (defender && defender->anim) defender->anim->Look_dir(pos_attacker - pos_dmgCenter);
  if (isSplash) Splash();
  // Read again because the splash may have removed either unit.
  attacker = unit_attacker.get();
  defender = unit_defender.get();
  if (defender && attacker) {
    defender->Damage({.teamId = attackerTeamId, .uniqueId = attackerUniqueId, .unitId = attackerUnitId}, dmg,
                     isCritical ? "critical" : "");
    if (unitId_defender >= 100) Hud::SetUI_hit();
  }
  Finish();
}

void Damage::Splash() {
  Unit* attacker = unit_attacker.get();
  if (!attacker || !attacker->var) return;
  const float r = attacker->var->splash_range();
  Unit* defender = unit_defender.get();
  const eng::Vec2 centre = defender ? defender->pos() : pos_dmgCenter;
  // The buffer is shared between calls, so victims are gathered in full before the first one is
  // hit; after that `hits` is no longer read.
  static std::vector<eng::Collider2D*> hits;
  std::vector<Unit*> victims;
  eng::Physics2D::overlap_circle(pos_dmgCenter, spRange_attacker, 1u << Unit::kBodyLayer, hits);
  for (eng::Collider2D* col : hits) {
    // Only a unit's own body counts, and only the enemy team's, whichever side attacks; never the
    // unit this hit is for.
    Unit* v = Unit::OfBody(*col);
    if (!v || !v->isAI || &v->game_object() == &game_object()) continue;
    if (!v->game_object().active_in_hierarchy()) continue;
    // A unit found through several colliders is hit once.
    if (std::find(victims.begin(), victims.end(), v) == victims.end()) victims.push_back(v);
  }
  for (Unit* v : victims) {
    // A victim killed by an earlier hit of this frame is not hit again.
    if (!v->isLife || !v->var || !v->damage) continue;
    const float share = SplashShare(r, (v->pos() - centre).length()) * dmg;
    if (!(share > 0)) continue;
    if (v->unitId() >= 100) Hud::SetUI_hit();
    if (v->anim) v->anim->Look_dir(pos_attacker - v->pos());
    // Splash ignores dodge, defence and the victims' reactions.
    v->damage->Land(unit_attacker.get(), pos_attacker, share, "", true);
  }
}

// isTimer is cleared before Park, so an OnDisable that follows finds nothing left to finish.
void Damage::Finish() {
  unit_attacker = {};
  unit_defender = {};
  isTimer = false;
  Park();
}

// Disabling an armed hit drops it. Update clears isTimer before Process, so a hit already landing
// isn't finished halfway through.
void Damage::OnDisable() {
  if (isTimer) Finish();
}

void Knockback::Stop() {
  isMoving = false;
  Park();
}

void Knockback::Init(eng::GameObject* attacker, float p) {
  Unit* pushed = get_component<Unit>();
  if (!pushed || !attacker) return;
  if (pushed->isCamp()) {
    Stop();
    return;
  }
  const eng::Vec2 d = pushed->pos() - attacker->world_position();
  const float len = d.length();
  // Units standing on the same spot have no direction: the push runs its time without moving, and
  // the division by zero is avoided.
  direction = len < 1e-5f ? eng::Vec2{0, 0} : d * (1 / len);
  power = p;
  isMoving = true;
  elapsedTime = 0;
}

void Knockback::Update() {
  if (parked_) {
    set_processing(false);
    return;
  }
  if (!isMoving || armedThisFrame()) return;
  const float dt = eng::Time::delta_time();
  elapsedTime += dt;
  // A duration of 0 gives t = 1, which ends the push at once without movement.
  float t = duration > 0 ? elapsedTime / duration : 1;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  // The speed falls evenly from `power` to 0, so power 4 over 0.5 s covers about 1 unit.
  const eng::Vec2 p = game_object().world_position() + direction * (power * (1 - t) * dt);
  game_object().set_world_position(p);
  if (t >= 1) Stop();
}

}  // namespace game
