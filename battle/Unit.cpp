/*
 * Ties the parts of one unit together: Init finds or adds its components and caches them, and
 * orders, damage and death are passed on to them. A target is held as an id, where -1 means none
 * and kDummyTarget stands for the unit's own marker object, so walking to a point works like
 * chasing a target. Keep takes the unit out of the battle and destroys it, and OnDestroy clears
 * the cached pointers.
 */
#include "battle/Unit.h"

#include "battle/Damage.h"
#include "battle/Hud.h"
#include "battle/Maps.h"
#include "battle/Pool.h"
#include "battle/SpriteOrders.h"
#include "battle/Unit_ai.h"
#include "battle/Unit_anim.h"
#include "battle/Unit_attack.h"
#include "battle/Unit_damage.h"
#include "battle/Unit_die.h"
#include "battle/Unit_hp_regen.h"
#include "battle/Unit_info.h"
#include "battle/Unit_reward.h"
#include "battle/Unit_var.h"
#include "battle/Units.h"
#include "battle/check.h"
#include "kit/Sound.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/world/physics.h"

namespace game {

const char* Unit::StateName(State s) {
  switch (s) {
    case State::idle: return "idle";
    case State::move: return "move";
    case State::follow: return "follow";
    case State::attack: return "attack";
    case State::die: return "die";
  }
  return "idle";
}

// These three read 0 until Init has attached var, and again after OnDestroy.
int Unit::uniqueId() const { return var ? var->uniqueId : 0; }
int Unit::teamId() const { return var ? var->teamId : 0; }
int Unit::unitId() const { return var ? var->unitId : 0; }

// Can run again on an object that already has its components: each is added only when neither
// cached nor found. var is filled before the others because the id getters read it.
void Unit::Init(int uniqueId, int teamId, int unitId) {
  kept_ = false;
  if (eng::GameObject* c = game_object().find("col_touch"))
    if (auto* col = c->get_component<eng::Collider2D>()) col->set_layer(kTouchLayer);
  body = nullptr;
  if (eng::GameObject* c = game_object().find("col_unit"))
    if ((body = c->get_component<eng::Collider2D>())) body->set_layer(kBodyLayer);
  if (!var) {
    var = get_component<Unit_var>();
    if (!var) var = game_object().add_component<Unit_var>();
  }
  var->Init(uniqueId, teamId, unitId);
  // Kept outside var so that Keep and OnDestroy can unregister the unit without it.
  uid_ = uniqueId;
  // Team 0 is the player's side. A base on another team is therefore no camp and gets a normal
  // unit name, draw order and dummy.
  isAI = teamId != 0;
  isCamp_ = teamId == 0 && check::isBase(unitId);
  game_object().set_name(isCamp_ ? std::string("home")
                                 : "unit_" + tool::StrN(uniqueId) + "_" + tool::StrN(teamId) + "_" + tool::StrN(unitId));
  trSprite = game_object().find("sprite");
  if (!ai) {
    ai = get_component<Unit_ai>();
    if (!ai) ai = game_object().add_component<Unit_ai>();
  }
  ai->Init();
  if (!anim) {
    anim = get_component<Unit_anim>();
    if (!anim) anim = game_object().add_component<Unit_anim>();
  }
  anim->Init();
  if (!attack) {
    attack = get_component<Unit_attack>();
    if (!attack) attack = game_object().add_component<Unit_attack>();
  }
  attack->Pre();
  if (!damage) {
    damage = get_component<Unit_damage>();
    if (!damage) damage = game_object().add_component<Unit_damage>();
  }
  if (!info) {
    info = get_component<Unit_info>();
    if (!info) info = game_object().add_component<Unit_info>();
  }
  if (!die) {
    die = get_component<Unit_die>();
    if (!die) die = game_object().add_component<Unit_die>();
  }
  if (!get_component<Unit_hp_regen>()) game_object().add_component<Unit_hp_regen>();
  if (!isCamp_ && !get_component<SpriteOrders>()) game_object().add_component<SpriteOrders>();
  if (!isCamp_ && !targetDummy) MakeTargetDummy({0, 0});
  isLife = true;
  isFreeze = false;
  isHold = false;
  targetedUniqueId = -1;
  _state = State::idle;
}

// A unit's touch collider hangs under the same parent, so finding the Unit is not enough; only the
// collider cached as body is accepted.
Unit* Unit::OfBody(const eng::Collider2D& col) {
  eng::GameObject* parent = col.game_object().parent();
  Unit* u = parent ? parent->get_component<Unit>() : nullptr;
  return u && u->body == &col ? u : nullptr;
}

bool Unit::isTargeted() const {
  if (targetedUniqueId < 0) return false;
  if (Units::targetObj(targetedUniqueId)) return true;
  return static_cast<bool>(targetDummy);
}

eng::GameObject* Unit::targetObj() const {
  if (targetedUniqueId == kDummyTarget) return targetDummy.get();
  return Units::targetObj(targetedUniqueId);
}

Unit* Unit::targetUnit() const { return isTargetUnit() ? Units::unitOf(targetedUniqueId) : nullptr; }

eng::Vec2 Unit::targetPos() const {
  if (targetedUniqueId == kDummyTarget) {
    eng::GameObject* d = targetDummy.get();
    return d ? d->world_position() : pos();
  }
  if (eng::GameObject* o = Units::targetObj(targetedUniqueId)) return o->world_position();
  return {0, 0};
}

bool Unit::isTargetInRange() const {
  if (!isTargeted() || !var) return false;
  // The reach is at least 1: a range of 0.5 counts as 1, a range of 3 stays 3. A target exactly at
  // the limit is still out of range.
  const float range = var->ap_range() > 1 ? var->ap_range() : 1.0f;
  return (targetPos() - pos()).length() < range;
}

bool Unit::isTargetInSight() const {
  if (!isTargeted() || !var) return false;
  return (targetPos() - pos()).length() < var->sight();
}

// When the pool has no dummy to give, targetDummy stays as it was, so callers check it again
// before use.
void Unit::MakeTargetDummy(eng::Vec2 p) {
  eng::GameObject* d = Pool::Get("fx", "targetDummy");
  if (!d) return;
  d->set_world_position(p);
  d->set_name("targetDummy");
  d->set_active(true);
  targetDummy = d->ref();
}

// Player order to walk to a point; enemies, the camp and dead units ignore it. A repeated order
// just moves the same dummy, so the AI is given a target only when it was on something else.
void Unit::Set_ground(eng::Vec2 worldPos) {
  if (isAI || isCamp_ || !isLife) return;
  if (!targetDummy) MakeTargetDummy({0, 0});
  if (eng::GameObject* d = targetDummy.get()) d->set_world_position(worldPos);
  if (targetedUniqueId != kDummyTarget)
    if (eng::GameObject* d = targetDummy.get()) ai->Set_target(d);
  targetedUniqueId = kDummyTarget;
  ai->Set_move(Unit::MoveType::direct);
  Sound::Playsfx("move_unit");
}

void Unit::Set_selected(bool isSelected) {
  if (!isLife || isAI || isCamp_) return;
  if (isSelected) {
    if (info) info->Show_selector();
    if (anim) anim->Play_sayYes();
    Sound::Playsfx("sellect_unit");
  } else {
    if (info) info->Hide_selector();
    // Deselecting also takes the unit off the shared list, while selecting leaves adding it to the
    // caller.
    Units::Set_unselected(uniqueId());
    Sound::Playsfx("unsellect_unit");
  }
  Hud::Set_controller();
}

void Unit::Damage(const Attacker& attackerInfo, float dmg, const std::string& type) {
  if (damage)
    damage->Process(attackerInfo, dmg, type);
  else
    eng::Log::info("#--------------------------- damage null : " + tool::StrN(uniqueId()));
}

void Unit::Die(Unit* attackerUnit) {
  // A splash and a direct hit (or two splashes) may both reach 0 in one frame: one death only.
  if (!isLife) return;
  // The killer lets go of its target before the death runs; it is sent to idle only at the end,
  // after a check that it was not destroyed meanwhile.
  if (attackerUnit) attackerUnit->targetedUniqueId = -1;
  if (isAI) {
    // The reward needs the unit's id and position, so it is made before the death process starts.
    Unit_reward::Make_reward(unitId(), pos());
    die->Process();
  } else {
    die->Set_transform();
  }
  if (attackerUnit && !attackerUnit->destroyed() && attackerUnit->ai) attackerUnit->ai->Set_idle();
}

void Unit::Die_bySystem() {
  if (die) die->Process_bySystem();
}

// Walks to a random home point with the same dummy as a ground order, but in search mode instead
// of direct.
void Unit::BackHome(bool isSpeech) {
  if (!states::isIngamePlay || !isLife) return;
  Maps* maps = Maps::current();
  const eng::Vec2 home = maps ? maps->homePoint_random() : eng::Vec2{};
  if (!targetDummy) MakeTargetDummy(home);
  eng::GameObject* d = targetDummy.get();
  if (!d) return;
  d->set_world_position(home);
  ai->Set_target(d);
  ai->Set_move(Unit::MoveType::search);
  if (anim) anim->Play_run();
  if (isSpeech) {
    if (anim) anim->Play_sayBackHome();
    Sound::Playsfx("move_unit");
  }
}

void Unit::Keep() {
  // Runs once per Init, so a second call cannot release the same parts again.
  if (kept_) return;
  kept_ = true;
  for (auto* d : game_object().get_components<game::Damage>()) d->Drop();
  if (info) {
    // Reset comes before the destroy so that the component can still let go of what it holds.
    info->Reset();
    eng::Scene::main().destroy(info);
    info = nullptr;
  }
  if (ai) ai->Reset();
  if (damage) eng::Scene::main().destroy(damage);
  damage = nullptr;
  if (attack) eng::Scene::main().destroy(attack);
  attack = nullptr;
  if (die) eng::Scene::main().destroy(die);
  die = nullptr;
  const int uId = uid_;
  // Read before Unregister, since the pool lookup could no longer tell afterwards. The HUD is
  // redrawn after it, once the ally has been unregistered.
  const bool wasAlly = !isAI && Units::pool_ally.count(uId);
  Units::Unregister(this, uId);
  if (wasAlly) Hud::Set_controller();
  if (eng::GameObject* d = targetDummy.get()) eng::Scene::main().destroy(d);
  targetDummy = {};
  if (anim) anim->Reset();
  anim = nullptr;
  eng::Scene::main().destroy(&game_object());
}

void Unit::PauseMoving() {
  if (ai) ai->Pause();
}
void Unit::ResumeMoving() {
  if (ai) ai->Resume();
}

// Also covers an object destroyed without Keep. After Keep this unregisters a second time, so
// Units::Unregister must accept a unit already removed.
void Unit::OnDestroy() {
  Units::Unregister(this, uid_);
  anim = nullptr;
  ai = nullptr;
  attack = nullptr;
  damage = nullptr;
  die = nullptr;
  info = nullptr;
  var = nullptr;
  trSprite = nullptr;
  body = nullptr;
  targetDummy = {};
}

}  // namespace game
