/*
 * Takes a unit out of the battle. Set_transform turns a player unit into an enemy: a soldier at
 * once, a camp after a countdown in Update, both through MakeObjEnemy and then Process. Process
 * does the final bookkeeping and ends with Keep, while Process_bySystem does the same clean-up
 * without counters or stage failure.
 */
#include "battle/Unit_die.h"

#include <algorithm>

#include "battle/Pool.h"
#include "battle/Result.h"
#include "battle/StageManager.h"
#include "battle/Unit.h"
#include "battle/Unit_ai.h"
#include "battle/Unit_anim.h"
#include "battle/Unit_info.h"
#include "battle/Unit_var.h"
#include "battle/Units.h"
#include "battle/Wave.h"
#include "data/json_unit.h"
#include "data/userData.h"
#include "kit/SelfHider.h"
#include "kit/Sound.h"
#include "kit/kit_calls.h"
#include "kit/states.h"
#include "kit/v.h"
#include "platform/core/time.h"

namespace game {

void Unit_die::Set_transform() {
  Unit* u = get_component<Unit>();
  if (!u) return;
  // Cleared before the fall starts, so hits during a camp's 2 s find it dead: Unit_damage::Process
  // answers "die" without landing them.
  u->isLife = false;
  u->set_state(Unit::State::die);
  if (u->ai) u->ai->Remove_agent();
  isTransform = true;
  set_processing(true);
  if (u->isCamp()) {
    timer = 2;
    if (u->anim) u->anim->Play_die();
    return;
  }
  if (eng::GameObject* fx = Pool::Get("fx", "fog_virus")) {
    fx->set_world_position(u->pos() - eng::Vec2{0, 0.05f});
    fx->set_name("fx_fog_virus");
    fx->set_active(true);
    auto* hider = fx->get_component<SelfHider>();
    if (!hider) hider = fx->add_component<SelfHider>();
    hider->Init(5);
  }
  if (u->info) u->info->Hide_selector();
  MakeObjEnemy();
  Process();
}

void Unit_die::Update() {
  // Only a fallen camp's countdown needs the frame loop.
  if (!isTransform) {
    set_processing(false);
    return;
  }
  // The fall waits while play is halted, so the 2 s are battle time.
  if (!states::isIngamePlay) return;
  Unit* u = get_component<Unit>();
  if (!u || !u->isCamp()) return;
  timer -= eng::Time::delta_time();
  if (timer > 0) return;
  isTransform = false;
  if (u->info) u->info->Hide_selector();
  // The zombie comes before Process, while the unit still stands where it fell; Process ends by
  // giving the unit to Keep.
  MakeObjEnemy();
  Process();
}

void Unit_die::MakeObjEnemy() {
  Unit* u = get_component<Unit>();
  const eng::Vec2 at = u ? u->pos() : game_object().world_position();
  if (eng::GameObject* z = Units::Make_newUnit(1, json_unit::zombieId(499))) z->set_world_position(at);
  Sound::Playsfx("changeToZombie");
}

void Unit_die::Process() {
  Unit* u = get_component<Unit>();
  if (!u) return;
  const int uId = u->uniqueId();
  // Other units let go of this one first, so that none still aims at it once it is kept.
  Units::RemoveTargetObj(uId);
  u->isLife = false;
  if (u->info) u->info->Hide_selector();
  if (u->isAI) {
    // Id 499 does not count toward the wave, but it still counts in the battle and account totals
    // and in the quests.
    if (u->unitId() != 499)
      if (eng::GameObject* sys = v::trSystem())
        if (Wave* w = sys->get_component<Wave>()) w->set_killCount(w->killCount() + 1);
    Result::_killCount += 1;
    userData::set_totalKillCount(userData::totalKillCount() + 1);
    Quest_Progress(25);
    Quest_Progress(2);
    Quest_Progress(11);
  } else {
    Units::Set_unselected(uId);
    // A camp takes no part in the population count.
    if (!u->isCamp()) StageManager::DecreasePopulation(u->unitId());
  }
  if (u->info) {
    u->info->Hide_progress_coolAttack();
    u->info->Hide_progress();
  }
  if (u->isCamp()) {
    Sound::Playsfx("crash_base");
    // The fallen base is recorded before Fail runs.
    StageManager::lastBaseId = u->unitId();
    StageManager::Fail();
  }
  u->Keep();
}

// The unit's side plays no part here: even a camp removed this way does not fail the stage.
void Unit_die::Process_bySystem() {
  Unit* u = get_component<Unit>();
  if (!u) return;
  Units::RemoveTargetObj(u->uniqueId());
  u->isLife = false;
  if (u->info) {
    u->info->Hide_progress_coolAttack();
    u->info->Hide_progress();
  }
  u->Keep();
}

}  // namespace game
