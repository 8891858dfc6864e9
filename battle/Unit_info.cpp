#include "battle/Unit_info.h"

#include "battle/Unit.h"

namespace game {

void Unit_info::Start() {
  unit = get_component<Unit>();
  set_node("selector", false);
  set_node("hold", false);
}

void Unit_info::set_node(const char* name, bool on) {
  if (eng::GameObject* n = game_object().find(name)) n->set_active(on);
}

void Unit_info::Reset() {
  isShow = false;
  set_node("selector", false);
  set_node("hold", false);
}

}  // namespace game
