/*
 * Hides its object's layout on waking, then destroys only itself, not the object.
 */
#include "shell/Init_hideObj.h"

#include "platform/core/scene.h"
#include "shell/tool.h"

namespace game {

void Init_hideObj::Awake() {
  tool::HideLayout(&game_object());
  eng::Scene::main().destroy(this);
}

}  // namespace game
