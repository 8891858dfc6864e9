/*
 * Hides the node's layout on Awake, then destroys only this component, so the node itself stays.
 */
#include "kit/Init_hideObj.h"

#include "kit/tool.h"
#include "platform/core/scene.h"

namespace game {

void Init_hideObj::Awake() {
  tool::HideLayout(&game_object());
  eng::Scene::main().destroy(this);
}

}  // namespace game
