#include "battle/Damage.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "battle/Hud.h"
#include "battle/Unit.h"
#include "battle/Unit_ai.h"
#include "battle/Unit_anim.h"
#include "battle/Unit_info.h"
#include "battle/Unit_var.h"
#include "kit/states.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/world/physics.h"

namespace game {
namespace {

size_t name_parts(const std::string& name) { return static_cast<size_t>(std::count(name.begin(), name.end(), '_')) + 1; }

}  // namespace

float Damage::SplashShare(float r, float d) {
  if (!(r > 0)) return 0;
  return 1 - std::min(r, d) / r;
}

Damage* Damage::Take(eng::GameObject& o) {
  for (auto& c : o.components())
    if (!c->destroyed() && c->type_name() == std::string_view("Damage"))
      if (auto* d = static_cast<Damage*>(c.get()); d->parked_ && d->active_and_enabled()) {
        d->parked_ = false;
        d->set_processing(true);
        return d;
      }
  return o.add_component<Damage>();
}

void Damage::Set(Unit* u, float interval, float dmgValue, bool critical) {
  parked_ = false;
  set_processing(true);
  armedFrame_ = eng::Time::frame_count();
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
  if (!isTimer || !states::isIngamePlay || armedFrame_ == eng::Time::frame_count()) return;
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
  if (!attacker) {
    Finish();
    return;
  }
  Unit* defender = unit_defender.get();
  if (defender && defender->anim) defender->anim->Look_dir(pos_attacker - pos_dmgCenter);
  if (isSplash) Splash();
  attacker = unit_attacker.get();
  defender = unit_defender.get();
  if (defender && attacker) {
    // One map kept for every hit: its keys stay, so a hit allocates nothing. A hit processed from
    // inside another (none does today) gets its own.
    static std::map<std::string, int> shared;
    static int depth = 0;
    std::map<std::string, int> own;
    std::map<std::string, int>& info = depth == 0 ? shared : own;
    info["teamId"] = attackerTeamId;
    info["uniqueId"] = attackerUniqueId;
    info["unitId"] = attackerUnitId;
    ++depth;
    defender->Damage(info, dmg, isCritical ? "critical" : "");
    --depth;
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
  static std::vector<eng::Collider2D*> hits;
  std::vector<Unit*> victims;
  eng::Physics2D::overlap_circle(pos_dmgCenter, spRange_attacker, 1u << 2, hits);
  for (eng::Collider2D* col : hits) {
    eng::GameObject& o = col->game_object();
    if (o.name() != "col_unit") continue;
    eng::GameObject* parent = o.parent();
    if (!parent || !parent->active_in_hierarchy()) continue;
    Unit* v = parent->get_component<Unit>();
    if (!v || !v->isAI) continue;
    const std::string& name = parent->name();
    if (name.find("unit") == std::string::npos || name == name_defender || name_parts(name) < 4) continue;
    if (std::find(victims.begin(), victims.end(), v) == victims.end()) victims.push_back(v);
  }
  for (Unit* v : victims) {
    // A victim killed by an earlier hit of this frame is not hit again.
    if (!v->isLife || !v->var) continue;
    const float share = SplashShare(r, (v->pos() - centre).length()) * dmg;
    if (!(share > 0)) continue;
    if (v->unitId() >= 100) Hud::SetUI_hit();
    if (v->anim) v->anim->Look_dir(pos_attacker - v->pos());
    v->var->set_hp(v->var->hp() - share);
    if (v->info) v->info->Show_progress();
    if (v->anim) v->anim->Play_damage(pos_attacker, share, "");
    if (v->var->hp() <= 0) v->Die(unit_attacker.get());
  }
}

void Damage::Finish() {
  unit_attacker = {};
  unit_defender = {};
  isTimer = false;
  parked_ = true;
  set_processing(false);
}

void Damage::OnDisable() {
  if (isTimer) Finish();
}

Knockback* Knockback::Active(const eng::GameObject& o) {
  for (auto& c : o.components())
    if (!c->destroyed() && c->type_name() == std::string_view("Knockback"))
      if (auto* k = static_cast<Knockback*>(c.get()); !k->parked_) return k;
  return nullptr;
}

Knockback* Knockback::Take(eng::GameObject& o) {
  for (auto& c : o.components())
    if (!c->destroyed() && c->type_name() == std::string_view("Knockback"))
      if (auto* k = static_cast<Knockback*>(c.get()); k->parked_ && k->active_and_enabled()) {
        // Like a part added now, it first moves in the next frame.
        k->parked_ = false;
        k->armedFrame_ = eng::Time::frame_count();
        k->set_processing(true);
        return k;
      }
  return o.add_component<Knockback>();
}

void Knockback::Park() {
  isMoving = false;
  parked_ = true;
  set_processing(false);
}

void Knockback::Init(eng::GameObject* attacker, float p) {
  Unit* pushed = get_component<Unit>();
  if (!pushed || !attacker) return;
  if (pushed->isCamp()) {
    Park();
    return;
  }
  const eng::Vec2 d = pushed->pos() - attacker->world_position();
  const float len = d.length();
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
  if (!isMoving || armedFrame_ == eng::Time::frame_count()) return;
  const float dt = eng::Time::delta_time();
  elapsedTime += dt;
  float t = duration > 0 ? elapsedTime / duration : 1;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  const eng::Vec2 p = game_object().world_position() + direction * (power * (1 - t) * dt);
  game_object().set_world_position(p);
  if (t >= 1) Park();
}

}  // namespace game
