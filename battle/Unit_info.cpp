/*
 * Shows a unit's health and cool-down bars, borrowed from the pool, and its marker nodes.
 * Show_progress takes the health bar and restarts its timer; Update then moves and fills both bars
 * each frame through place, which skips work when nothing changed. The BarParts beside each bar
 * remember its last placement, so they must be cleared whenever the bar is taken, stowed or
 * parked.
 */
#include "battle/Unit_info.h"

#include <bit>
#include <climits>
#include <cstdint>

#include "battle/Fx_worldUI.h"
#include "battle/Pool.h"
#include "battle/Unit.h"
#include "battle/Unit_ai.h"
#include "battle/Unit_var.h"
#include "kit/states.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"

namespace game {
namespace {

// Gives an empty handle when the pool has no bar, which place then ignores.
eng::Ref<eng::GameObject> take_bar(const char* id) {
  eng::GameObject* b = Pool::Get("ui", id);
  if (!b) return {};
  if (!b->get_component<Fx_worldUI>()) b->add_component<Fx_worldUI>();
  return b->ref();
}

// Clears the handle as well, so a bar given back can no longer be moved from here.
void park(eng::HotRef<eng::GameObject>& bar) {
  if (eng::GameObject* b = bar.get()) Pool::Keep(b);
  bar = {};
}

// Compares bits rather than values: a NaN equals itself and so does not force a new placement each
// frame, while 0 and -0 count as different.
bool same_bits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool same_bits(eng::Vec2 a, eng::Vec2 b) { return same_bits(a.x, b.x) && same_bits(a.y, b.y); }

}  // namespace

void Unit_info::Start() {
  unit = get_component<Unit>();
  if (eng::GameObject* a = game_object().find("pos_progressHp")) trPos_progressHp = a->ref();
  if (eng::GameObject* a = game_object().find("pos_progressCoolAttack")) trPos_progressCoolAttack = a->ref();
  set_node("selector", false);
  set_node("hold", false);
}

void Unit_info::set_node(const char* name, bool on) {
  if (eng::GameObject* n = game_object().find(name)) n->set_active(on);
}

void Unit_info::place(const eng::HotRef<eng::GameObject>& bar, const eng::HotRef<eng::GameObject>& anchor, float fill,
                      BarParts& parts) {
  eng::GameObject* b = bar.get();
  if (!b) return;
  const eng::Vec2 p = anchor ? anchor->world_position() : game_object().world_position() + eng::Vec2{0, 1.2f};
  // The quick path for a bar that stayed put: only a changed fill is written.
  if (parts.bar == b && parts.placed && same_bits(p, parts.at)) {
    if (!same_bits(fill, parts.shown))
      if (auto* img = parts.fill.get()) img->fill_amount = fill;
    parts.shown = fill;
    return;
  }
  // A different bar has its own image and Fx_worldUI, so the cached handles are looked up again.
  if (parts.bar != b) {
    parts.bar = b;
    auto* w = b->get_component<Fx_worldUI>();
    parts.world = w ? w->ref_as<Fx_worldUI>() : eng::Ref<Fx_worldUI>{};
    eng::GameObject* f = b->find("bar");
    auto* img = f ? f->get_component<eng::Image>() : nullptr;
    parts.fill = img ? img->ref_as<eng::Image>() : eng::Ref<eng::Image>{};
  }
  if (auto* w = parts.world.get()) {
    // A bar shown last frame follows its point in its own LateUpdate; placing it again here
    // would only do the same screen conversion twice.
    if (parts.placed && b->active_self())
      w->worldPos = p;
    else
      w->Place(p, false);
    parts.placed = true;
  }
  if (auto* img = parts.fill.get()) img->fill_amount = fill;
  // Switched on only after it is placed and filled, so it does not appear at its old spot first.
  if (!b->active_self()) b->set_active(true);
  parts.at = p;
  parts.shown = fill;
}

void Unit_info::Show_progress() {
  if (!objProgress_hp) {
    objProgress_hp = take_bar(unit && unit->isCamp() ? "progress_hp_camp" : "progress_hp");
    hpParts_ = {};
  }
  place(objProgress_hp, trPos_progressHp, unit && unit->var ? unit->var->hp_ratio() : 1, hpParts_);
  // Each hit restarts the wait before the bar may hide.
  timer = 0;
  isShow = true;
}

void Unit_info::Hide_progress() {
  park(objProgress_hp);
  hpParts_ = {};
  isShow = false;
}

void Unit_info::Show_progress_coolAttack() {
  if (objProgress_coolAttack) return;
  if (eng::GameObject* b = stowedCool_.get()) {
    // Last among its siblings, where a bar taken from the pool would be: it draws over the same ones.
    b->set_sibling_index(INT_MAX);
    b->transform().scale = {1, 1};
    objProgress_coolAttack = stowedCool_;
    stowedCool_ = {};
  } else {
    objProgress_coolAttack = take_bar("progress_coolAttack");
  }
  // Empty parts make the next place() do a full placement, which also switches the bar on.
  coolParts_ = {};
}

void Unit_info::Hide_progress_coolAttack() {
  park(objProgress_coolAttack);
  park(stowedCool_);
  coolParts_ = {};
}

void Unit_info::stow_coolAttack() {
  eng::GameObject* b = objProgress_coolAttack.get();
  if (!b) return;
  // As the pool leaves a parked bar, short of moving it.
  b->set_active(false);
  b->set_world_position({10000, 10000});
  // A bar stowed earlier goes to the pool before its handle is overwritten, or it would be lost.
  park(stowedCool_);
  stowedCool_ = objProgress_coolAttack;
  objProgress_coolAttack = {};
  // The bar has just been moved and hidden. With the old parts kept, place() could take its quick
  // path for an unmoved unit and leave the bar hidden.
  coolParts_ = {};
}

void Unit_info::Update() {
  if (!states::isIngamePlay || !unit || !unit->isLife || !unit->var) return;
  if (isShow) {
    place(objProgress_hp, trPos_progressHp, unit->var->hp_ratio(), hpParts_);
    timer += eng::Time::delta_time();
    // Both conditions must hold: a unit healed 1 s after a hit keeps the bar until 2.3 s have
    // passed, and one healed after 6 s loses it at once.
    if (timer > timeLimit && unit->var->hp() >= unit->var->hp_max()) Hide_progress();
  }
  if (!unit->ai) return;
  const float speed = unit->var->ap_speed();
  // With a speed of 2 and a timer of 0.5 the bar is a quarter full. At exactly 2 it still shows,
  // full, since Unit_attack needs the timer to be greater; a speed of 0 would divide by zero.
  if (speed > 0 && unit->ai->timer_attack <= speed) {
    Show_progress_coolAttack();
    place(objProgress_coolAttack, trPos_progressCoolAttack, unit->ai->timer_attack / speed, coolParts_);
  } else if (objProgress_coolAttack) {
    stow_coolAttack();
  }
}

void Unit_info::Reset() {
  Hide_progress();
  Hide_progress_coolAttack();
  set_node("selector", false);
  set_node("hold", false);
}

}  // namespace game
