/*
 * Start plays the "shake" animation and Update counts it down; at the end the animator is disabled
 * and only this component is destroyed, not its object.
 */
#include "battle/ShakeCamera.h"

#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/ui/animator.h"

namespace game {

void ShakeCamera::Start() {
  if (auto* a = game_object().get_component<eng::Animator>()) {
    a->speed = 1;
    a->set_enabled(true);
    a->play("shake");
  }
  timer = 0.7f;
  isTimer = true;
}

void ShakeCamera::Update() {
  if (!isTimer) return;
  timer -= eng::Time::delta_time();
  if (timer >= 0) return;
  isTimer = false;
  if (auto* a = game_object().get_component<eng::Animator>()) a->set_enabled(false);
  eng::Scene::main().destroy(this);
}

}  // namespace game
