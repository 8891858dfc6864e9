/*
 * Turns the held pointer into taps and drags, and taps into unit orders.
 * TouchSensor_system::Update moves its state from "idle" to "stay" on a press and to "move" once
 * the pointer has travelled far enough; a release from "stay" is a tap, a release from "move" only
 * ends the scroll. The colliders are taken at the press and handed to Touch_short at the release,
 * which decides between ground move, attack and selection. Everything a tap does to units goes
 * through g_calls, so the decision can run against substitutes.
 */
#include "battle/TouchSensor.h"

#include <algorithm>

#include "battle/BattleCamera.h"
#include "battle/Pool.h"
#include "battle/ScreenScroll.h"
#include "battle/Unit.h"
#include "battle/Unit_ai.h"
#include "battle/Unit_anim.h"
#include "battle/Units.h"
#include "data/userData.h"
#include "kit/SelfHider.h"
#include "kit/Tutorial.h"
#include "kit/debug.h"
#include "kit/reset_registry.h"
#include "kit/states.h"
#include "kit/v.h"
#include "platform/app/screen.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/animator.h"
#include "platform/ui/ui_system.h"
#include "platform/world/navigation.h"
#include "platform/world/physics.h"

namespace game {
namespace {

touch_calls g_calls = touch_calls::defaults();

eng::Vec2 pointer_view() { return eng::Input::pointer_position(); }

ScreenScroll* scroll() {
  eng::GameObject* sys = v::trSystem();
  return sys ? sys->get_component<ScreenScroll>() : nullptr;
}

// Harmless when no scroll is running, so a plain tap may call it too.
void end_drag() {
  if (ScreenScroll* s = scroll()) s->isScrolling = false;
}

// The viewport y of a HUD node's centre.
float viewport_y(std::string_view path) {
  // A missing node gives -1, which isAbleTouch then uses as a limit like any other value.
  eng::GameObject* ui = v::trUI();
  eng::GameObject* o = ui ? ui->find(path) : nullptr;
  if (!o) return -1;
  const eng::Vec2 px = eng::UiSystem::screen_rect(o).center();
  return BattleCamera::screen_to_viewport(px).y;
}

// Reads the node's own flag only, so a window switched on under a hidden parent still counts as
// active.
bool window_node_active(std::string_view path) {
  eng::GameObject* ui = v::trUI();
  eng::GameObject* o = ui ? ui->find(path) : nullptr;
  return o && o->active_self();
}


// Looks among allies, then enemies, then in the general lookup; the result can be null, so callers
// check it.
Unit* unit(int uid) {
  auto it = Units::pool_ally.find(uid);
  if (it != Units::pool_ally.end()) return it->second;
  it = Units::pool_enemy.find(uid);
  return it != Units::pool_enemy.end() ? it->second : Units::unitOf(uid);
}

bool is_selected(int uid) {
  return std::find(Units::selectedUnits.begin(), Units::selectedUnits.end(), uid) != Units::selectedUnits.end();
}

}  // namespace

touch_calls touch_calls::defaults() {
  return touch_calls{
      .overlap_point =
          [](eng::Vec2 w) {
            std::vector<eng::Ref<eng::GameObject>> out;
            for (eng::Collider2D* c : eng::Physics2D::overlap_point(w)) out.push_back(c->game_object().ref());
            return out;
          },
      .unit_of =
          [](eng::GameObject* o) {
            // Colliders sit on child objects, so the unit is searched on the parent. A unit
            // without its var has no id yet and is reported like no unit, with id 0.
            eng::GameObject* owner = o ? o->parent() : nullptr;
            Unit* u = owner ? owner->get_component<Unit>() : nullptr;
            if (!u || !u->var) return TouchUnit{};
            return TouchUnit{u->uniqueId(), u->isAI, is_selected(u->uniqueId()), u->pos()};
          },
      .on_navmesh = [](eng::Vec2 p, float d) { return eng::Navigation::sample_position(p, d).has_value(); },
      .selected_living_allies =
          [] {
            // Returns a fresh list, so orders that change the selection cannot disturb a caller
            // looping over it.
            std::vector<int> out;
            for (int uid : Units::selectedUnits)
              if (auto it = Units::pool_ally.find(uid); it != Units::pool_ally.end() && it->second &&
                                                        it->second->isLife && !it->second->isAI)
                out.push_back(uid);
            return out;
          },
      .Set_ground =
          [](int uid, eng::Vec2 w) {
            if (Unit* u = unit(uid)) u->Set_ground(w);
          },
      .attack =
          [](int ally, int target) {
            Unit* a = unit(ally);
            Unit* t = unit(target);
            if (!a || !t || !a->ai) return;
            // The target is set before the attack starts, so the attack does not begin on the
            // previous one.
            a->ai->Set_target(&t->game_object());
            a->ai->Set_attack();
          },
      .Play_wanted =
          [](int target) {
            if (Unit* t = unit(target))
              if (t->anim) t->anim->Play_wanted();
          },
      .selectedCount = [] { return static_cast<int>(Units::selectedUnits.size()); },
      .deselect =
          [](int uid) {
            // The selection list changes first, so the HUD refresh at the end of
            // Unit::Set_selected sees the new selection.
            Units::Set_unselected(uid);
            if (Unit* u = unit(uid)) u->Set_selected(false);
          },
      .Set_unselectUnitAll = [] { Units::Set_unselectUnitAll(); },
      .select =
          [](int uid) {
            // Unit::Set_selected(true) shows the selector but does not add the unit to the list,
            // so both calls are needed.
            Units::Set_selected(uid);
            if (Unit* u = unit(uid)) u->Set_selected(true);
          },
      .pointer_effect =
          [](const std::string& name, eng::Vec2 w) {
            eng::GameObject* fx = Pool::Get("fx", name);
            if (!fx) return;
            fx->set_world_position(w);
            fx->set_active(true);
            fx->transform().scale = {2, 2};
            if (auto* a = fx->get_component<eng::Animator>()) a->play("show");
            // A pooled effect may still carry the hider from an earlier use; it is reused, and
            // Init is called again for this showing.
            auto* hider = fx->get_component<SelfHider>();
            if (!hider) hider = fx->add_component<SelfHider>();
            hider->Init(0.5f);
          },
  };
}

touch_calls& TouchSensor::calls() { return g_calls; }

void TouchSensor::Pre() {
  eng::GameObject* sys = v::trSystem();
  if (!sys) return;
  auto* t = sys->add_component<TouchSensor_system>();
  touchSystem = t->ref_as<TouchSensor_system>();
  t->Prepare();
}

void TouchSensor_system::Prepare() {
  eng::GameObject* marker = eng::Scene::main().create("touchPoint", v::trUIs());
  marker->transform().scale = {0.5f, 0.5f};
  marker->set_active(false);
  objTouchPoint = marker->ref();
  state = "idle";
}

void TouchSensor_system::Update() {
  const bool held = eng::Input::pointer_held();
  if (states::isIngamePlay && held) {
    const eng::Vec2 p = pointer_view();
    // A held pointer does nothing more in "move"; the state waits there for the release.
    if (state == "idle") {
      if (TouchSensor::isAblePress(p)) {
        Set_press(p);
        state = "stay";
        pressTimer = 0;
      }
    } else if (state == "stay") {
      // While the pointer is over the blocked side, neither the press time nor the drag check
      // advances.
      if (TouchSensor::isAblePress(p)) {
        if (objTouchPoint) objTouchPoint->set_world_position(BattleCamera::screen_to_world(p));
        pressTimer += eng::Time::delta_time();
        // The distance is measured from the press point, not the last frame, so a slow drift
        // counts as well. From (100, 100), a pointer at (106, 107) is about 9.2 away and still a
        // tap; at (108, 107) it is about 10.6 and becomes a drag.
        if ((p - pos_press).length() > 10) Set_move();
      }
    }
  } else if (states::isIngamePlay) {
    if (state == "stay" || state == "move")
      Set_touch(false);
    else
      state = "idle";
  } else {
    Set_touch(false);
  }
}

// The colliders are captured here, so a unit that walks away before the release is still the one
// tapped.
void TouchSensor_system::Set_press(eng::Vec2 p) {
  hits.clear();
  Set_touch(true);
  pos_press = p;
  const eng::Vec2 w = BattleCamera::screen_to_world(p);
  if (objTouchPoint) objTouchPoint->set_world_position(w);
  hits = g_calls.overlap_point(w);
  hitsTaken = true;
}

// Leaving "stay" is what keeps a drag from ending as a tap: Set_touch calls Set_release from
// "stay" only.
void TouchSensor_system::Set_move() {
  if (objTouchPoint) objTouchPoint->set_active(false);
  state = "cancel";
  state = "move";
  if (ScreenScroll* s = scroll()) s->Set_scrollStart();
}

// Needs the marker made by Prepare; without it the method returns before any state change.
// Switching on only shows the marker, while switching off also finishes the press or drag.
void TouchSensor_system::Set_touch(bool on) {
  if (!objTouchPoint) return;
  objTouchPoint->set_active(on);
  if (on) return;
  if (state == "stay") {
    Set_release();
    pressTimer = 0;
    state = "idle";
  } else if (state == "move") {
    end_drag();
    state = "idle";
  }
}

void TouchSensor_system::Set_release() {
  // A tap released while one of these windows is open is dropped; its leftover hits are cleared by
  // the next Set_press.
  if (states::isOpened("upgrade") || states::isOpened("setting")) return;
  if (hitsTaken) {
    if (pressTimer > 0.5f)
      TouchSensor::Touch_long(hits, pos_press);
    else
      TouchSensor::Touch_short(hits, pos_press);
  }
  hits.clear();
  hitsTaken = false;
  end_drag();
}

bool TouchSensor::isAblePress(eng::Vec2 px) {
  if (!states::isOpened("upgrade")) return true;
  // With the upgrade window open, a press at viewport x 0.3 is refused and one at 0.5 accepted.
  return BattleCamera::screen_to_viewport(px).x > 0.342f;
}

bool TouchSensor::isAbleTouch(eng::Vec2 pos_press) {
  if (!Tutorial::isTutorialClear()) return false;
  for (const char* key : {"upgrade", "setting", "produce_unit", "produce_camp"})
    if (states::isOpened(key)) return false;
  for (const char* path : {"window/upgrade", "window/produce_camp", "window/produce_unit"})
    if (window_node_active(path)) return false;
  const float y = BattleCamera::screen_to_viewport(pos_press).y;
  // The tap must lie strictly between the two HUD limits. If the lower node is missing, its -1
  // lets through any y from 0 up; if the upper one is missing, its -1 refuses them.
  const float lower = viewport_y("window/hud/battle/btn_upgrade/pos_limitY");
  const float upper = viewport_y("window/hud/pos_limitY");
  return y > lower && y < upper;
}

bool TouchSensor::isBtn(const std::vector<eng::Ref<eng::GameObject>>& hits) {
  for (const auto& h : hits)
    if (h && h->name() == "col_btn") return true;
  return false;
}

// Keyed by unit id, so a unit hit through several colliders appears once, with the data of its
// first hit.
std::map<int, TouchUnit> TouchSensor::getObjs(const std::vector<eng::Ref<eng::GameObject>>& hits) {
  std::map<int, TouchUnit> out;
  for (const auto& h : hits) {
    eng::GameObject* o = h.get();
    if (!o || o->name() == "col_block" || o->name() == "col_unit") continue;
    TouchUnit u = g_calls.unit_of(o);
    if (u.uniqueId != 0) out.emplace(u.uniqueId, u);
  }
  return out;
}

bool TouchSensor::IsPositionInsideNavMesh(eng::Vec2 pos) { return g_calls.on_navmesh(pos, 0.1f); }

void TouchSensor::Touch_long(const std::vector<eng::Ref<eng::GameObject>>& hits, eng::Vec2 pos_press) {
  debug::show("# --------------------------------------------------------------- TOUCH LONG");
  Touch_short(hits, pos_press);
}

void TouchSensor::Touch_short(const std::vector<eng::Ref<eng::GameObject>>& hits, eng::Vec2 pos_press) {
  const eng::Vec2 w = BattleCamera::screen_to_world(pos_press);
  if (!isAbleTouch(pos_press) || isBtn(hits)) return;
  bool anyHit = false;
  // Refs whose objects have gone since the press do not count, so a tap with only such hits is
  // treated as a tap on the ground.
  for (const auto& h : hits) anyHit = anyHit || h.get() != nullptr;
  if (!anyHit) {
    if (IsPositionInsideNavMesh(w)) {
      for (int id : g_calls.selected_living_allies()) g_calls.Set_ground(id, w);
      g_calls.pointer_effect("mousePointer", w);
    } else {
      g_calls.pointer_effect("mousePointer_x", w);
    }
    return;
  }
  const std::map<int, TouchUnit> units = getObjs(hits);
  // Something was hit but no unit, such as a blocker: the tap ends here and is not passed on as a
  // ground order.
  if (units.empty()) return;
  // The unit lowest on screen; on equal heights the first found stays. Found order is hit order.
  const TouchUnit* touched = nullptr;
  // Walks the hits again because the map is ordered by id, not by hit. The filter must match the
  // one in getObjs, or units.at would be asked for an id it does not hold.
  for (const auto& h : hits) {
    eng::GameObject* o = h.get();
    if (!o || o->name() == "col_block" || o->name() == "col_unit") continue;
    const TouchUnit u = g_calls.unit_of(o);
    if (u.uniqueId == 0) continue;
    const TouchUnit& known = units.at(u.uniqueId);
    if (!touched || known.pos.y < touched->pos.y) touched = &known;
  }
  if (!touched) return;
  if (touched->isAI) {
    // The touched unit only chooses this branch; each selected ally draws its own target among the
    // enemies under the tap, so a group may split. The list holds at least the touched enemy, so
    // the draw has something to pick from.
    std::vector<int> enemies;
    for (const auto& [id, u] : units)
      if (u.isAI) enemies.push_back(id);
    for (int ally : g_calls.selected_living_allies()) {
      const int target = enemies[static_cast<size_t>(eng::Random::shared().range(0, static_cast<int>(enemies.size())))];
      g_calls.attack(ally, target);
      g_calls.Play_wanted(target);
    }
    return;
  }
  // Tapping a selected unit again only deselects it. Otherwise, without multi-selection, the old
  // selection is cleared before the new unit is added.
  if (g_calls.selectedCount() > 0) {
    if (touched->isSelected) {
      g_calls.deselect(touched->uniqueId);
      return;
    }
    if (!userData::isSelectionMulti()) g_calls.Set_unselectUnitAll();
  }
  g_calls.select(touched->uniqueId);
}

void TouchSensor::Reset() {
  g_calls = touch_calls::defaults();
  touchSystem = {};
}

}  // namespace game
