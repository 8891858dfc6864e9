#include "battle/Unit_info.h"

#include "battle/Fx_worldUI.h"
#include "battle/Pool.h"
#include "battle/Unit.h"
#include "battle/Unit_ai.h"
#include "battle/Unit_var.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "shell/states.h"

namespace game {
namespace {

eng::Ref<eng::GameObject> take_bar(const char* id) {
  eng::GameObject* b = Pool::Get("ui", id);
  if (!b) return {};
  if (!b->get_component<Fx_worldUI>()) b->add_component<Fx_worldUI>();
  return b->ref();
}

void park(eng::Ref<eng::GameObject>& bar) {
  if (eng::GameObject* b = bar.get()) Pool::Keep(b);
  bar = {};
}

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

void Unit_info::place(const eng::Ref<eng::GameObject>& bar, const eng::Ref<eng::GameObject>& anchor, float fill) {
  eng::GameObject* b = bar.get();
  if (!b) return;
  const eng::Vec2 p = anchor ? anchor->world_position() : game_object().world_position() + eng::Vec2{0, 1.2f};
  if (auto* w = b->get_component<Fx_worldUI>()) w->Place(p, false);
  if (eng::GameObject* f = b->find("bar"))
    if (auto* img = f->get_component<eng::Image>()) img->fill_amount = fill;
  if (!b->active_self()) b->set_active(true);
}

void Unit_info::Show_progress() {
  if (!objProgress_hp) objProgress_hp = take_bar("progress_hp");
  place(objProgress_hp, trPos_progressHp, unit && unit->var ? unit->var->hp_ratio() : 1);
  timer = 0;
  isShow = true;
}

void Unit_info::Hide_progress() {
  park(objProgress_hp);
  isShow = false;
}

void Unit_info::Show_progress_coolAttack() {
  if (!objProgress_coolAttack) objProgress_coolAttack = take_bar("progress_coolAttack");
}

void Unit_info::Hide_progress_coolAttack() { park(objProgress_coolAttack); }

void Unit_info::Update() {
  if (!states::isIngamePlay || !unit || !unit->isLife || !unit->var) return;
  if (isShow) {
    place(objProgress_hp, trPos_progressHp, unit->var->hp_ratio());
    timer += eng::Time::delta_time();
    if (timer > timeLimit && unit->var->hp() >= unit->var->hp_max()) Hide_progress();
  }
  if (!unit->ai) return;
  const float speed = unit->var->ap_speed();
  if (speed > 0 && unit->ai->timer_attack <= speed) {
    Show_progress_coolAttack();
    place(objProgress_coolAttack, trPos_progressCoolAttack, unit->ai->timer_attack / speed);
  } else if (objProgress_coolAttack) {
    Hide_progress_coolAttack();
  }
}

void Unit_info::Reset() {
  Hide_progress();
  Hide_progress_coolAttack();
  set_node("selector", false);
  set_node("hold", false);
}

}  // namespace game
