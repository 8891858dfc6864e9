/*
 * Deactivates its object once more than duration seconds of scaled play time have passed since
 * Init, then destroys only this component, so the object itself remains.
 */
#include "shell/SelfDeactiver.h"

#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "shell/states.h"

namespace game {

void SelfDeactiver::Init(float _duration) {
  duration = _duration;
  timer = 0;
  isTimer = true;
}

void SelfDeactiver::Update() {
  if (!isTimer || !states::isIngamePlay) return;
  timer += eng::Time::delta_time();
  if (timer > duration) {
    game_object().set_active(false);
    Stop();
  }
}

void SelfDeactiver::Stop() {
  isTimer = false;
  eng::Scene::main().destroy(this);
}

}  // namespace game
