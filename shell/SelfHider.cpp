/*
 * Counts scaled time from Init, then destroys the whole object, clearing isTimer first so a
 * further Update cannot ask for it twice.
 */
#include "shell/SelfHider.h"

#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "shell/states.h"

namespace game {

void SelfHider::Init(float _duration) {
  duration = _duration;
  timer = 0;
  isTimer = true;
}

void SelfHider::Update() {
  if (!isTimer || !states::isIngamePlay) return;
  timer += eng::Time::delta_time();
  if (timer > duration) {
    isTimer = false;
    eng::Scene::main().destroy(&game_object());
  }
}

}  // namespace game
