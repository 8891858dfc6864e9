/*
 * Counts down once Init has set isPlay, then destroys the whole object, not just this component.
 */
#include "battle/Fx_spawn.h"

#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace game {

void Fx_spawn::Update() {
  if (!isPlay) return;
  timer -= eng::Time::delta_time();
  if (timer < 0) {
    isPlay = false;
    eng::Scene::main().destroy(&game_object());
  }
}

}  // namespace game
