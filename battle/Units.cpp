/*
 * Keeps the battle's live units findable by unique id: spawning draws an object from Pool, enters
 * it in the maps, places it and initialises it last. The camp has a slot of its own; Make_base
 * lists it in pool_obj and all_units but not in pool_ally. The registry changes made here call
 * touch(), and the next lookup by id then rebuilds the flat arrays it reads, so code that edits
 * the public maps directly has to call touch() too. Hold and BackHome resolve selectedUnits
 * against pool_ally first, because the list may hold ids that are not those of living soldiers.
 */
#include "battle/Units.h"

#include <algorithm>
#include <vector>

#include "battle/Fx_spawn.h"
#include "battle/Hud.h"
#include "battle/Maps.h"
#include "battle/Pool.h"
#include "battle/StageManager.h"
#include "battle/UniqueIds.h"
#include "battle/Unit.h"
#include "battle/Unit_ai.h"
#include "battle/Unit_anim.h"
#include "battle/Unit_die.h"
#include "battle/Unit_info.h"
#include "battle/Unit_var.h"
#include "battle/Units_upgrade.h"
#include "battle/Wave.h"
#include "battle/check.h"
#include "data/userData.h"
#include "kit/Sound.h"
#include "kit/reset_registry.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/res/resources.h"
#include "platform/ui/animator.h"
#include "platform/world/particles.h"

namespace game {
namespace {

// Starts at a value other than ById's initial ~0u, so the first lookup builds the arrays.
unsigned g_revision = 1;
Unit* g_base = nullptr;


void set_animators(eng::GameObject* root, float speed) {
  if (!root) return;
  for (auto* a : root->get_components_in_children<eng::Animator>(true)) a->speed = speed;
}

void set_particles(eng::GameObject* root, bool play) {
  if (!root) return;
  for (auto* p : root->get_components_in_children<eng::ParticleEmitter>(true)) {
    p->set_paused(!play);
  }
}

// Freezes or thaws the battle: the play flag, particles, animators and every unit's walk.
void set_moving(bool on) {
  // Outside the battle scene nothing changes, the play flag included. Thawing sets the animators
  // to speed 1, whatever speed they had before the freeze.
  if (states::stateScene != "battle") return;
  states::isIngamePlay = on;
  set_particles(v::trIngame(), on);
  const float speed = on ? 1.0f : 0.0f;
  set_animators(v::trIngame(), speed);
  if (eng::GameObject* hud = v::trHud()) set_animators(hud->find("instanceUI"), speed);
  // Make_base puts the camp in neither team map, so its ai gets no Pause or Resume from this loop.
  for (const auto* team : {&Units::pool_ally, &Units::pool_enemy})
    for (auto& [id, u] : *team) {
      if (!u) continue;
      if (on)
        u->ai->Resume();
      else
        u->ai->Pause();
    }
}

// Flat copies of pool_obj and all_units indexed by unique id, rebuilt on the first lookup after a
// change: the AI asks for targets several times per unit per frame.
struct ById {
  unsigned revision = ~0u;
  bool usable = false;  // false when an id is too large to index
  std::vector<eng::GameObject*> objs;
  std::vector<Unit*> units;
};
ById& by_id() {
  static ById b;
  return b;
}
constexpr int kMaxIndexedId = 1 << 20;

// Returns the arrays for the current revision, rebuilding them only when it has moved. Slots are
// indexed by id: with ids 3 and 7, top is 7, both arrays get 8 slots and the unused ones stay
// null. With empty maps top stays -1, and the arrays are empty but usable.
const ById& fresh_by_id() {
  ById& b = by_id();
  if (b.revision == g_revision) return b;
  b.revision = g_revision;
  int top = -1;
  for (auto& [id, o] : Units::pool_obj) top = std::max(top, id);
  for (auto& [id, u] : Units::all_units) top = std::max(top, id);
  // The maps are ordered, so begin() holds the smallest id and one look at it rules out negatives.
  // If a check fails, the arrays stay empty and lookups by id search the maps instead.
  b.usable = top < kMaxIndexedId && (Units::pool_obj.empty() || Units::pool_obj.begin()->first >= 0) &&
             (Units::all_units.empty() || Units::all_units.begin()->first >= 0);
  b.objs.assign(b.usable ? static_cast<size_t>(top + 1) : 0, nullptr);
  b.units.assign(b.usable ? static_cast<size_t>(top + 1) : 0, nullptr);
  if (!b.usable) return b;
  for (auto& [id, o] : Units::pool_obj) b.objs[static_cast<size_t>(id)] = o;
  for (auto& [id, u] : Units::all_units) b.units[static_cast<size_t>(id)] = u;
  return b;
}

}  // namespace

unsigned Units::revision() { return g_revision; }
void Units::touch() { ++g_revision; }

void Units::New() {
  // Done before the camp is made, so that stats cached under earlier levels or upgrades do not
  // carry over into this battle.
  Unit_var::ClearStatsCache();
  MakeDefaultUnit();
}

void Units::MakeDefaultUnit() {
  Make_base(1000);
  StageManager::lastBaseId = 1000;
}

eng::GameObject* Units::Make_newUnit(int teamId, int unitId) {
  eng::GameObject* obj = Pool::Get(teamId != 0 ? "enemy" : "unit", tool::StrN(unitId));
  if (!obj) return nullptr;
  int key = UniqueIds::get_newId();
  Unit* unit = obj->get_component<Unit>();
  if (!unit) unit = obj->add_component<Unit>();
  // Team 1 goes to pool_enemy, any other value to pool_ally. The id is redrawn while either map
  // holds it, because the assignments below would overwrite the unit already listed there.
  auto& team = teamId == 1 ? pool_enemy : pool_ally;
  while (team.count(key) || pool_obj.count(key)) key = UniqueIds::get_newId();
  team[key] = unit;
  pool_obj[key] = obj;
  all_units[key] = unit;
  touch();

  Maps* maps = Maps::current();
  // Only team 0 ids below 1000 get a home point, the glow and the sound; without a Maps the
  // default position is used.
  if (teamId != 0 || unitId >= 1000) {
    obj->set_world_position(maps ? maps->spawnPoint_random() : eng::Vec2{});
  } else {
    const eng::Vec2 p = maps ? maps->homePoint_random() : eng::Vec2{};
    obj->set_world_position(p);
    if (eng::Resources::template_json("prefab/fx/spawn")) {
      eng::GameObject* fx = eng::Resources::instantiate("prefab/fx/spawn", v::trFxs());
      fx->set_world_position(p);
      fx->transform().scale = {1, 1};
      fx->set_active(true);
      if (auto* glow = fx->get_component<Fx_spawn>()) glow->Init(obj);
    }
    Sound::Playsfx("spawn");
  }
  obj->set_active(true);
  // Last, so that the unit is registered, placed and active while Init runs, and a lookup by its
  // id already finds it.
  unit->Init(key, teamId, unitId);
  return obj;
}

bool Units::isBaseFalling() { return g_base && g_base->die && g_base->die->isTransform; }
Unit* Units::base() { return g_base; }

bool Units::Make_base(int id) {
  if (g_base) {
    if (isBaseFalling()) {
      eng::Log::warn("Units.Make_base: the camp is falling; camp " + tool::StrN(id) + " is not built");
      return false;
    }
    Unit* old = g_base;
    // The slot is emptied before Keep(), so base() does not return the outgoing camp while it is
    // being put away.
    g_base = nullptr;
    old->Keep();
  }
  StageManager::selectedBaseId = id;
  eng::GameObject* obj = Pool::Get("base", tool::StrN(id));
  if (!obj) return false;
  obj->set_world_position({0, 0});
  obj->set_active(true);
  int uId = UniqueIds::get_newId();
  while (pool_obj.count(uId)) uId = UniqueIds::get_newId();
  Unit* unit = obj->get_component<Unit>();
  if (!unit) unit = obj->add_component<Unit>();
  pool_obj[uId] = obj;
  all_units[uId] = unit;
  touch();
  g_base = unit;
  unit->Init(uId, 0, id);
  return true;
}

void Units::Unregister(Unit* unit, int uId) {
  // Erases the entry only if it still points to this unit; an id that now belongs to another unit
  // stays listed.
  auto drop = [&](std::map<int, Unit*>& m) {
    auto it = m.find(uId);
    if (it != m.end() && it->second == unit) m.erase(it);
  };
  drop(pool_ally);
  drop(pool_enemy);
  drop(all_units);
  auto it = pool_obj.find(uId);
  if (it != pool_obj.end() && it->second == &unit->game_object()) pool_obj.erase(it);
  if (g_base == unit) g_base = nullptr;
  touch();
}

void Units::SetTargetObj(int uId, eng::GameObject* obj) {
  if (!obj) return;
  pool_obj[uId] = obj;
  if (Unit* u = obj->get_component<Unit>()) all_units[uId] = u;
  touch();
}

void Units::RemoveTargetObj(int uId) {
  // The bitwise | makes both erases run; || would skip all_units whenever pool_obj held the id.
  if (pool_obj.erase(uId) | all_units.erase(uId)) touch();
}

eng::GameObject* Units::targetObj(int uId) {
  const ById& b = fresh_by_id();
  // An id outside the array gives null. The sign is tested before the cast, which would turn -1
  // into a huge index.
  if (b.usable) return uId >= 0 && static_cast<size_t>(uId) < b.objs.size() ? b.objs[static_cast<size_t>(uId)] : nullptr;
  auto it = pool_obj.find(uId);
  return it == pool_obj.end() ? nullptr : it->second;
}

Unit* Units::unitOf(int uId) {
  const ById& b = fresh_by_id();
  if (b.usable) return uId >= 0 && static_cast<size_t>(uId) < b.units.size() ? b.units[static_cast<size_t>(uId)] : nullptr;
  auto it = all_units.find(uId);
  return it == all_units.end() ? nullptr : it->second;
}

// The list belongs to the cache and is refilled by the first lookup after a registry change, so
// fetch it again after a spawn or removal instead of keeping the pointer.
const std::vector<Unit*>* Units::unitsById() {
  const ById& b = fresh_by_id();
  return b.usable ? &b.units : nullptr;
}

void Units::Set_unselected(int uniqueId) {
  auto it = std::find(selectedUnits.begin(), selectedUnits.end(), uniqueId);
  if (it != selectedUnits.end()) selectedUnits.erase(it);
}

void Units::Set_unselectUnitAll() {
  // Works from a copy, so the loop does not depend on pool_ally staying unchanged while
  // Set_selected runs. The clear() afterwards also drops ids that no soldier has.
  std::vector<Unit*> allies;
  for (auto& [id, u] : pool_ally) allies.push_back(u);
  for (Unit* u : allies) u->Set_selected(false);
  selectedUnits.clear();
  Hud::Deactive_btnSell();
  Hud::Deactive_btnBackHome();
  Hud::Deactive_btnHoldAll();
}

void Units::Toggle_select_all() {
  // Whether every living soldier is selected, as sets: stale ids of fallen units and a selected
  // camp in the list do not make a partial selection look complete, nor the reverse.
  const bool all = std::all_of(pool_ally.begin(), pool_ally.end(), [](const auto& entry) {
    return std::find(selectedUnits.begin(), selectedUnits.end(), entry.first) != selectedUnits.end();
  });
  // With no soldiers all_of is true, so the press takes this branch. With soldiers 4, 5 and 6 and
  // the list {4, 9}, 5 is missing, so the loop below adds 5 and 6 and skips 4, which would
  // otherwise be listed twice.
  if (all) {
    Set_unselectUnitAll();
    Hud::SetUI_btnHold_hold();
    return;
  }
  bool anyHeld = false;
  for (auto& [id, u] : pool_ally) {
    if (std::find(selectedUnits.begin(), selectedUnits.end(), id) != selectedUnits.end()) continue;
    selectedUnits.push_back(id);
    u->Set_selected(true);
    anyHeld = anyHeld || u->isHold;
  }
  Hud::Active_btnSell();
  Hud::Active_btnBackHome();
  Hud::Active_btnHoldAll();
  if (anyHeld)
    Hud::SetUI_btnHold_play();
  else
    Hud::SetUI_btnHold_hold();
}

namespace {
std::vector<Unit*> selected_allies() {
  std::vector<Unit*> out;
  for (int id : Units::selectedUnits) {
    auto it = Units::pool_ally.find(id);
    if (it != Units::pool_ally.end() && it->second) out.push_back(it->second);
  }
  return out;
}
}  // namespace

void Units::Hold() {
  for (Unit* u : selected_allies()) {
    if (u->isCamp() || u->isAI) continue;
    // Each unit flips on its own: with one held and one free unit selected, the same press frees
    // the first and holds the second.
    if (u->isHold) {
      u->ai->Set_idle();
      if (u->anim) u->anim->Play_sayMove();
      Hud::SetUI_btnHold_hold();
      u->isHold = false;
      if (u->info) u->info->Hide_hold();
    } else {
      u->ai->Set_hold();
      if (u->anim) u->anim->Play_sayHold();
      if (u->info) u->info->Show_hold();
    }
  }
}

void Units::BackHome() {
  if (selectedUnits.empty()) return;
  for (Unit* u : selected_allies())
    if (!u->isCamp()) u->BackHome(true);
}

void Units::PauseMoving() { set_moving(false); }
void Units::ResumeMoving() { set_moving(true); }

void Units::End() {
  if (eng::GameObject* units = v::trUnits())
    for (auto* u : units->get_components_in_children<Unit>(true)) eng::Scene::main().destroy(&u->game_object());
  pool_ally.clear();
  pool_enemy.clear();
  pool_obj.clear();
  all_units.clear();
  g_base = nullptr;
  touch();
  Units_upgrade::End();
  selectedUnits.clear();
}

// Empties the registry without destroying any object or ending the upgrades, unlike End(). The
// revision moves on and is not set back, since an old number could match the one the arrays were
// built for.
void Units::Reset() {
  selectedUnits.clear();
  pool_ally.clear();
  pool_enemy.clear();
  pool_obj.clear();
  all_units.clear();
  g_base = nullptr;
  touch();
}

}  // namespace game
