/*
 * Clears the running flag, then has the scene destroy the component.
 */
#include "kit/Timers.h"

#include "platform/core/scene.h"

namespace game {

void Timers::End() {
  isTimer = false;
  eng::Scene::main().destroy(this);
}

}  // namespace game
