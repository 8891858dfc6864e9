/*
 * Runs a unit's state machine and steers its navigation agent. For a living unit in a running
 * battle, Update advances the timers, turns the sprite, lets the handler of the current state act
 * and then shoots if that handler allows it; a slower periodic search finds targets. Set_target
 * records whom or where, and Set_move or Set_attack then acts on it, so the target must be set
 * first. The flag isMarching tells Set_idle whether the agent survives.
 */
#include "battle/Unit_ai.h"

#include "battle/BattleRandom.h"
#include "battle/Hud.h"
#include "battle/Pool.h"
#include "battle/Unit.h"
#include "battle/UnitGrid.h"
#include "battle/Unit_anim.h"
#include "battle/Unit_attack.h"
#include "battle/Unit_info.h"
#include "battle/Unit_var.h"
#include "battle/Units.h"
#include "data/userData.h"
#include "kit/states.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/world/navigation.h"

namespace game {
namespace {

float dist2(eng::Vec2 a, eng::Vec2 b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// Clears the reference as well as pooling the marker, so that this unit can't later move an object
// the pool has handed out again.
void drop_marker(Unit* u) {
  if (eng::GameObject* d = u->targetDummy.get()) Pool::Keep(d);
  u->targetDummy = {};
}

}  // namespace

void Unit_ai::Init() {
  unit = get_component<Unit>();
  searchTimer = 0;
}

// A ground marker doesn't count as a target here, so a unit sent to a point is never in range of
// it.
bool Unit_ai::isInAttackRange() const {
  if (!unit || !unit->isTargetUnit() || !unit->var) return false;
  return (unit->targetPos() - game_object().world_position()).length() <= unit->var->ap_range();
}

bool Unit_ai::isClose() const {
  if (!unit) return false;
  return (unit->targetPos() - unit->pos()).length() < kArrival && !unit->isCamp();
}

void Unit_ai::Find_enemy() {
  if (!states::isIngamePlay || !unit || !unit->isLife || !unit->var) return;
  const float sight = unit->var->sight();
  const eng::Vec2 p = unit->pos();
  Unit* best = nullptr;
  if (unit->isAI) {
    // The nearest ally anywhere in the box decides; beyond sight it changes nothing.
    best = UnitGrid::Nearest(0, p, sight, false);
    if (!best) {
      // An ally out of sight leaves the enemy as it is; only when the box holds no ally at all is
      // it set idle.
      if (UnitGrid::CountInBox(0) == 0) Set_idle();
      return;
    }
  } else {
    best = UnitGrid::Nearest(1, p, sight, true);
    if (!best) return;
  }
  Set_target(&best->game_object());
  Set_attack();
}

void Unit_ai::Update() {
  const float dt = eng::Time::delta_time();
  if (unit && unit->isLife && states::isIngamePlay) {
    timer_attack += dt;
    timer_follow += dt;
    Face();
    // Lifted before the state step, so a unit that thaws in this frame may already shoot in it.
    if (unit->isFreeze) {
      freezeTimer += dt;
      if (freezeTimer > kFreeze) {
        unit->isFreeze = false;
        freezeTimer = 0;
      }
    }
    bool mayShoot = false;
    switch (unit->state()) {
      case Unit::State::idle: mayShoot = Update_idle(dt); break;
      case Unit::State::attack: mayShoot = Update_attack(dt); break;
      case Unit::State::follow: mayShoot = Update_follow(dt); break;
      case Unit::State::move: mayShoot = Update_move(dt); break;
      case Unit::State::die: break;
    }
    // Only the attack state or a held soldier's idle grants a shot. Follow returns false even when
    // it switches to attack, so the first shot waits for a later frame.
    if (mayShoot && unit->isLife && unit->var && timer_attack > unit->var->ap_speed()) Shoot();
  }

  searchTimer += dt;
  if (searchTimer >= kSearchPeriod) {
    // Carries the remainder over: 0.25 s leaves 0.05. From 0.4 s on it restarts at 0, so a long
    // frame causes one search and no run of catch-up searches.
    searchTimer = searchTimer >= 2 * kSearchPeriod ? 0 : searchTimer - kSearchPeriod;
    if (states::isIngamePlay && unit && unit->isLife &&
        (unit->state() == Unit::State::idle || (unit->isHold && !unit->isTargetUnit())))
      Find_enemy();
  }
}

bool Unit_ai::Update_idle(float dt) {
  if (unit->isAI) {
    idleAITimer += dt;
    if (idleAITimer > kMarchDelay) {
      Unit* camp = Units::base();
      idleAITimer = 0;
      // Without a camp the previous target stays, and Set_move falls back to idle when there is
      // none.
      if (camp) Set_target(&camp->game_object());
      Set_move(Unit::MoveType::direct);
    }
    return false;
  }
  idleTimer += dt;
  if (userData::isBackToBase()) {
    // The limit is drawn anew each frame between 1 and 3 s, which scatters the moments at which a
    // group turns for home; past 3 s every draw lets the unit go.
    if (!unit->isHold && idleTimer > BattleRandom::range(1.0f, 3.0f) && !unit->isCamp()) {
      unit->BackHome(false);
      idleTimer = 0;
    }
    return false;
  }
  // A held soldier shoots what walks into its range without leaving its place.
  return unit->isHold && unit->isTargetUnit() && isInAttackRange();
}

// A frozen unit stays in the attack state and merely doesn't shoot, so it needs no new search once
// thawed. Otherwise a target that is gone leads to idle, and one out of range to Set_follow.
bool Unit_ai::Update_attack(float) {
  idleAITimer = idleTimer = 0;
  if (unit->isFreeze) return false;
  if (!unit->isTargeted()) {
    Set_idle();
    return false;
  }
  if (!isInAttackRange()) {
    Set_follow();
    return false;
  }
  return true;
}

bool Unit_ai::Update_follow(float) {
  idleAITimer = idleTimer = 0;
  if (!unit->isTargeted()) {
    Set_idle();
  } else if (isInAttackRange()) {
    Set_attack();
  } else if (timer_follow >= timer_follow_duration) {
    // The path leads to where the target stood when it was planned, so it is renewed every 0.5 s
    // while the chase lasts.
    Check_targetPosition();
    timer_follow = 0;
  }
  return false;
}

bool Unit_ai::Update_move(float dt) {
  idleAITimer = idleTimer = 0;
  const eng::Vec2 p = unit->pos();
  // Less than 0.00001 units since the last frame counts as standing still; once such frames add up
  // to more than 1 s, the walk is given up.
  if (dist2(p, pastPos) < 1e-10f) {
    moveTimer += dt;
    if (moveTimer > kStuck) {
      Set_idle();
      moveTimer = 0;
    }
  }
  pastPos = p;
  // The state is tested again because the branch above may already have set idle. With a ground
  // target the walk ends within 0.3 of the marker.
  if (unit->state() == Unit::State::move && (unit->isTargetUnit() || isClose())) Set_idle();
  return false;
}

void Unit_ai::Face() {
  if (!agent || unit->isCamp() || !unit->trSprite) return;
  const eng::Vec2 vel = agent->velocity();
  if (vel.length() <= 0.1f) return;
  // Written only when it turns: the write marks the sprite's whole subtree moved.
  const float facing = vel.x < 0 ? -1.0f : 1.0f;
  const eng::GameObject& sprite = *unit->trSprite;
  if (sprite.transform().scale.x != facing) unit->trSprite->transform().scale.x = facing;
}

void Unit_ai::Set_target(eng::GameObject* obj) {
  if (!obj || !unit) return;
  Unit* other = obj->get_component<Unit>();
  if (!other) {
    unit->targetedUniqueId = Unit::kDummyTarget;
    if (!unit->targetDummy) unit->MakeTargetDummy({0, 0});
    if (eng::GameObject* d = unit->targetDummy.get()) d->set_world_position(obj->world_position());
    return;
  }
  if (other->state() != Unit::State::die) unit->targetedUniqueId = other->uniqueId();
  if (unit->targetDummy) drop_marker(unit);
}

void Unit_ai::Set_move(Unit::MoveType m) {
  if (!unit) return;
  unit->moveType = m;
  if (unit->isCamp() || !unit->isLife) return;
  if (unit->targetedUniqueId <= 0) {
    Set_idle();
  } else {
    if (Attach_agent()) agent->reset_path();
    Set_destination();
    isMarching = unit->isAI && m == Unit::MoveType::direct && unit->isTargetUnit();
    unit->set_state(Unit::State::move);
    if (unit->anim) unit->anim->Play_run();
    unit->isHold = false;
    if (unit->info) unit->info->Hide_hold();
  }
  Face();
  if (!unit->isAI) Hud::SetUI_btnHold_hold();
}

void Unit_ai::Set_idle() {
  if (!states::isIngamePlay || !unit || !unit->isLife) return;
  // The march's target is a unit, so the march turns idle at once; the walk goes on so that the
  // enemy reaches what its search can see. Any other idle stops.
  if (!unit->isCamp() && agent && !isMarching) Remove_agent();
  // Only a ground target is cleared. A unit target stays, which lets a held soldier in idle shoot
  // it once it is back in range.
  if (unit->targetedUniqueId == Unit::kDummyTarget) {
    unit->targetedUniqueId = -1;
    drop_marker(unit);
  }
  if (unit->anim) unit->anim->Play_idle();
  unit->set_state(Unit::State::idle);
}

void Unit_ai::Set_follow() {
  if (!unit || unit->isCamp() || !unit->isTargetUnit()) return;
  // A held soldier keeps its place when its target walks out of range.
  if (unit->isHold && !unit->isAI) {
    Set_idle();
    return;
  }
  // Cleared so that a later Set_idle stops the agent: a chase is no longer part of the march.
  isMarching = false;
  Attach_agent();
  Set_destination();
  if (unit->anim) unit->anim->Play_run();
  unit->set_state(Unit::State::follow);
}

void Unit_ai::Set_attack() {
  if (!unit) return;
  if (!unit->isTargetUnit()) {
    Set_idle();
    return;
  }
  if (unit->isTargetInRange()) {
    isMarching = false;
    // Clears the path but keeps the agent attached, ready for Set_follow if the target moves off.
    if (!unit->isCamp() && agent) agent->reset_path();
    unit->set_state(Unit::State::attack);
    if (unit->anim) unit->anim->Play_idle();
  } else if (unit->isAI || !unit->isHold) {
    Set_follow();
  }
}

void Unit_ai::Check_targetPosition() {
  if (!unit || !unit->isTargeted() || unit->isHold) return;
  Set_destination();
  unit->set_state(Unit::State::follow);
}

// Stops a soldier where it stands. A ground target is given up but a unit target is kept, so the
// soldier can go on shooting within range. A later Set_move with a target lifts the hold.
void Unit_ai::Set_hold() {
  if (!unit || unit->isAI || unit->isCamp() || !unit->isLife || !states::isIngamePlay) return;
  if (unit->isTargeted()) {
    if (unit->targetedUniqueId == Unit::kDummyTarget) {
      unit->targetedUniqueId = -1;
      drop_marker(unit);
    }
    Remove_agent();
  }
  Set_idle();
  if (unit->anim) unit->anim->Play_idle();
  unit->isHold = true;
  Hud::SetUI_btnHold_play();
  if (unit->info) unit->info->Show_hold();
}

bool Unit_ai::Attach_agent() {
  if (!unit || unit->isCamp()) return false;
  // The speed is read from var only when an agent is taken on, so a walk under way keeps the one
  // it started with.
  if (agent) return true;
  // A template that brings its own agent keeps it: the unit walks with it. So does one put by at
  // the last stop, as a new one would be; one still in this frame's crowd is left to leave it.
  for (const auto& c : game_object().components()) {
    auto* a = dynamic_cast<eng::NavAgent*>(c.get());
    if (a && !a->pending_disable() && !a->pending_destroy()) {
      agent = a;
      break;
    }
  }
  if (agent && !agent->enabled()) {
    agent->renew();
    agent->set_enabled(true);
  }
  if (!agent) agent = game_object().add_component<eng::NavAgent>();
  agent->set_radius(kAgentRadius);
  agent->set_speed(unit->var ? unit->var->move_speed() : 0);
  agent->set_stopping_distance(0);
  return true;
}

void Unit_ai::Set_destination() {
  if (!agent && !Attach_agent()) return;
  if (!agent->set_destination(unit->targetPos()))
    eng::Log::info("::: agent is null : " + game_object().name() + " : no path to the destination");
}

void Unit_ai::Remove_agent() {
  isMarching = false;
  if (!agent) return;
  agent->reset_path();
  // Out of the crowd at the frame's end, as a destroyed agent would leave it, but kept for the
  // next walk: nothing is freed, so the frame's hot handles stay good.
  eng::Scene::main().disable_later(agent);
  agent = nullptr;
}

void Unit_ai::Pause() {
  if (!agent) return;
  agent->set_stopped(true);
  if (unit && unit->anim) unit->anim->set_speed(0);
}

void Unit_ai::Resume() {
  if (!agent) return;
  agent->set_stopped(false);
  if (unit && unit->anim) unit->anim->set_speed(1);
  // A chase needs no new path here, as Update_follow renews it by its own timer.
  if (unit && unit->state() == Unit::State::move) Set_destination();
}

void Unit_ai::Reset() { Remove_agent(); }

void Unit_ai::Shoot() {
  if (unit && unit->attack) unit->attack->Shoot();
}

void Unit_ai::OnDestroy() {
  unit = nullptr;
  agent = nullptr;
}

}  // namespace game
