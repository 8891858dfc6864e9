/*
 * Runs a unit's shot from wind-up to damage. Shoot turns the unit to its target and asks Process
 * for a wind-up; Update then counts delayToShoot down in battle time, tests the target again and
 * calls Fire. Fire sends a bullet through Parabola or resolves the shot at once through Hit, which
 * rolls for a miss and leaves critical damage and knock-back to Send_damage. isProcess blocks a
 * second shot until Update has closed the first, and Pre must have found the unit before a shot
 * can start.
 */
#include "battle/Unit_attack.h"

#include <algorithm>
#include <string>

#include "battle/BattleRandom.h"
#include "battle/Bullet.h"
#include "battle/Damage.h"
#include "battle/Fx_miss.h"
#include "battle/Pool.h"
#include "battle/ShakeCamera.h"
#include "battle/SpriteOrders.h"
#include "battle/Unit.h"
#include "battle/Unit_ai.h"
#include "battle/Unit_anim.h"
#include "battle/Unit_var.h"
#include "data/json_enemy.h"
#include "data/json_unit.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "shell/SelfHider.h"
#include "shell/Sound.h"
#include "shell/states.h"
#include "shell/tool.h"
#include "shell/v.h"

namespace game {
namespace {

bool contains(const std::array<int, 4>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// A missing row counts as an empty column.
bool column_filled(const TextTable& table, int id, std::string_view column) {
  const Record* r = table.find(tool::StrN(id));
  return r && !r->text(column).empty();
}

// A pooled effect placed, sorted, shown and timed out.
eng::GameObject* effect(const std::string& id, eng::Vec2 p, float hideAfter, const std::string& name) {
  eng::GameObject* fx = Pool::Get("fx", id);
  if (!fx) return nullptr;
  fx->set_world_position(p);
  // A pooled effect may still carry what its last user set, such as the mirrored scale from
  // Set_animation or the turn from Make_flash, so both go back to neutral.
  fx->transform().scale = {1, 1};
  fx->transform().rotation = 0;
  fx->set_name(name);
  fx->set_active(true);
  auto* orders = fx->get_component<SpriteOrders>();
  if (!orders) orders = fx->add_component<SpriteOrders>();
  orders->Init();
  // The name decides how the effect ends: one that keeps its pool id gets a PoolHider, a renamed
  // one such as "fx_explosion_s" gets a SelfHider, and a hideAfter of 0 or less sets no timer.
  if (hideAfter > 0 && name == id) {
    // Still named as the pool knows it: parked, the next shot reuses it.
    auto* hider = fx->get_component<PoolHider>();
    if (!hider) hider = fx->add_component<PoolHider>();
    hider->Init(hideAfter);
  } else if (hideAfter > 0) {
    auto* hider = fx->get_component<SelfHider>();
    if (!hider) hider = fx->add_component<SelfHider>();
    hider->Init(hideAfter);
  }
  return fx;
}

// Falls back to the unit's own position when it has no such node, so callers need no null test.
eng::Vec2 node_pos(const Unit& u, const char* path) {
  eng::GameObject* n = u.game_object().find(path);
  return n ? n->world_position() : u.pos();
}

}  // namespace

void Unit_attack::Pre() { unit = get_component<Unit>(); }

void Unit_attack::Shoot() {
  if (isProcess || !unit) return;
  if (unit->anim) unit->anim->Look_dir(unit->targetPos() - unit->pos());
  // A refused shot never marks one in progress: otherwise the unit could never fire again (the
  // AI's range test is inclusive, the shot's is strict).
  if (!Process()) return;
  isProcess = true;
  unit->isFreeze = true;
}

bool Unit_attack::Process() {
  delayToShoot = 100;
  delayToHit = 100;
  isDelayToShoot = false;
  if (!unit->isTargetUnit() || !unit->isTargetInRange() || !unit->ai || !unit->var) return false;
  if (!(unit->ai->timer_attack > unit->var->ap_speed())) return false;
  Set_animation(unit->targetPos().x);
  delayToShoot = unit->isAI ? json_enemy::ap_shootDelay(unit->unitId()) : json_unit::ap_shootDelay(unit->unitId());
  isDelayToShoot = true;
  set_processing(true);
  return true;
}

void Unit_attack::Update() {
  // Between shots the part sits out of the frame loop; Process brings it back.
  if (!isDelayToShoot) {
    set_processing(false);
    return;
  }
  if (!states::isIngamePlay || !unit) return;
  delayToShoot -= eng::Time::delta_time();
  if (delayToShoot > 0) return;
  // The target may have died or walked off during the wind-up, so it is tested again before the
  // shot leaves.
  if (unit->isTargeted() && unit->isTargetUnit()) {
    if (unit->isTargetInRange())
      Fire();
    else if (unit->ai)
      unit->ai->Set_idle();
  } else if (!unit->isFreeze && unit->ai) {
    unit->ai->Set_idle();
  }
  isDelayToShoot = false;
  // The cool-down restarts even when the shot was dropped: a target that slipped out of range
  // still costs the unit a full interval.
  if (unit && unit->ai) unit->ai->timer_attack = 0;
  isProcess = false;
}

void Unit_attack::Fire() {
  const int id = unit->unitId();
  const bool parabola = unit->isAI ? json_enemy::isParabola(id) : json_unit::isParabola(id);
  if (parabola)
    Parabola();
  else
    Hit(0.05f);
  // OnDestroy clears unit, so this stops the effects if the component went away during the shot.
  if (!unit) return;
  Make_flash();
  Make_casing();
  Play_sound();
}

// An early return here leaves out only the bullet; Fire still goes on to the flash, casing and
// sound.
void Unit_attack::Parabola() {
  const int id = unit->unitId();
  delayToHit = unit->isAI ? json_enemy::bullet_speed(id) : json_unit::bullet_speed(id);
  const float dmg = unit->var->ap();
  eng::GameObject* target = unit->targetObj();
  if (!target) {
    eng::Log::info("");
    return;
  }
  // An enemy's bullet comes from the enemy table; a soldier's or camp's from the unit table.
  const bool hasBullet = unit->isAI ? column_filled(json_enemy::data(), id, "bullet") : json_unit::isBullet(id);
  if (!hasBullet) return;
  eng::GameObject* b = Pool::Get("bullet", tool::StrN(id));
  if (!b) return;
  b->set_world_position(node_pos(*unit, "sprite/root/pos_shoot"));
  b->set_active(true);
  b->transform().scale = {1, 1};
  b->set_name("bullet_" + tool::StrN(id));
  Bullet* bullet = b->get_component<Bullet>();
  if (!bullet) bullet = b->add_component<Bullet>();
  const int order = unit->trSprite ? unit->trSprite->sorting_order : game_object().sorting_order;
  bullet->Init(unit, target, order, delayToHit, dmg);
}

void Unit_attack::Set_animation(float targetX) {
  const int id = unit->unitId();
  static constexpr std::array<int, 7> sided{1000, 1001, 1002, 1003, 1004, 1008, 1010};
  if (unit->isCamp() && std::find(sided.begin(), sided.end(), id) != sided.end()) {
    // Equal x counts as left: a camp at 0 fires left at a target at 0 or -2, and right at one at
    // 2.
    const bool left = unit->pos().x >= targetX;
    if (unit->anim) {
      if (left)
        unit->anim->Play_attack_left();
      else
        unit->anim->Play_attack_right();
    }
    // Make_flash passes over this id, so its flash is made here, at the wind-up, on the node of
    // the firing side and mirrored for the right.
    if (id == 1008) {
      const eng::Vec2 p = node_pos(*unit, left ? "sprite/root/pos_shoot_left" : "sprite/root/pos_shoot_right");
      if (eng::GameObject* fx = effect("machinegun_flash", p, 2, "machinegun_flash")) {
        if (!left) fx->transform().scale.x = -1;
        const int order = unit->trSprite ? unit->trSprite->sorting_order : 0;
        // effect() has made sure that the SpriteOrders exists, so it is used without a test.
        fx->get_component<SpriteOrders>()->Init_fixed(order);
      }
      Play_sound();
    }
    return;
  }
  if (unit->anim) unit->anim->Play_attack();
}

// Id 527 passes the range test but has no case, so it returns without a flash as well.
void Unit_attack::Make_flash() {
  const int id = unit->unitId();
  if (id < 518 || id > 530) return;
  const char* name = nullptr;
  switch (id) {
    case 518: name = "musket_flash"; break;
    case 519: case 520: case 522: name = "gun_flash"; break;
    case 521: case 523: case 525: name = "machinegun_flash"; break;
    case 524: case 526: case 528: case 529: case 530: name = "cannon_flash"; break;
    default: return;
  }
  const eng::Vec2 shoot = node_pos(*unit, "sprite/root/pos_shoot");
  eng::GameObject* fx = effect(name, shoot, 2, name);
  if (!fx) return;
  const eng::Vec2 centre = node_pos(*unit, "pos_center");
  // A muzzle level with the centre or to its right turns the flash round, by 140 degrees for the
  // cannon and 180 for the others.
  if (shoot.x >= centre.x) fx->transform().rotation = std::string(name) == "cannon_flash" ? -140.0f : -180.0f;
}

void Unit_attack::Make_casing() {
  const int id = unit->unitId();
  const char* name = (id == 519 || id == 520) ? "bullet" : (id == 521 ? "bullets" : nullptr);
  if (!name) return;
  effect(name, node_pos(*unit, "pos_center") - eng::Vec2{0, 0.1f}, 3, name);
}

void Unit_attack::Play_sound() {
  if (unit->isAI) {
    Sound::Playsfx("shoot_dull");
    return;
  }
  // A missing row or an empty snd_hit leaves the bare name "shoot_".
  const Record* r = json_unit::data().find(tool::StrN(unit->unitId()));
  Sound::Playsfx("shoot_" + std::string(r ? r->text("snd_hit") : std::string_view()));
}

void Unit_attack::Hit(float delay) {
  if (!unit || !unit->var) return;
  eng::GameObject* target = unit->targetObj();
  Unit* tu = unit->targetUnit();
  if (!target || !tu || !tu->isLife) return;
  // The explosion comes before the hit roll, so a miss still shows, shakes and sounds it.
  if (contains(smallBombIds, unit->unitId())) {
    effect("explosion_s", tu->pos(), 2.5f, "fx_explosion_s");
    if (eng::GameObject* ingame = v::trIngame()) ingame->add_component<ShakeCamera>();
    Sound::Playsfx("explosion_s");
  }
  // With a hit_rate of 0.9, a roll of 0.85 or exactly 0.9 hits and 0.95 misses.
  if (BattleRandom::value() <= unit->var->hit_rate())
    Send_damage(delay);
  else
    Fx_miss::Show(*target);
}

// With ap 10, critical damage 5 and a critical rate of 0.2, a roll of 0.1 deals 15 and a roll of
// 0.3 deals 10. The target's own dodge and defence are not considered here.
void Unit_attack::Send_damage(float delay) {
  Unit* tu = unit->targetUnit();
  if (!tu) return;
  const float r = BattleRandom::value();
  float damage = unit->var->ap();
  const bool critical = r <= unit->var->critical_rate();
  if (critical) damage += unit->var->critical_damage();
  auto* d = Damage::Take(tu->game_object());
  float power = 0;
  if (unit->isAI ? json_enemy::isKnockback(unit->unitId()) : json_unit::isKnockback(unit->unitId()))
    power = unit->isAI ? 1.8f : 2.8f;
  // The roll comes after the power test, so a unit without knock-back draws no random number for
  // it. A target already being pushed is not pushed again, and a camp never pushes.
  if (power > 0 && BattleRandom::value() < 0.5f && !Knockback::Active(tu->game_object()) && !unit->isCamp())
    Knockback::Take(tu->game_object())->Init(&game_object(), power);
  d->Set(unit, delay, damage, critical);
}

}  // namespace game
