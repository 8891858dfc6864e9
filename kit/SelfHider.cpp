/*
 * Counts battle time and destroys the whole object when it runs out. The counting rule is a free
 * function working on the caller's timer, so SelfDeactiver can use it too.
 */
#include "kit/SelfHider.h"

#include "kit/states.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace game {

void SelfHider::Init(float _duration) {
  duration = _duration;
  timer = 0;
  isTimer = true;
}

bool battle_span_passed(float& timer, float duration) {
  if (!states::isIngamePlay) return false;
  timer += eng::Time::delta_time();
  // With duration 1 and frames of 0.5 s, the second frame reaches exactly 1 and is still false;
  // the third is true.
  return timer > duration;
}

void SelfHider::Update() {
  if (!isTimer || !battle_span_passed(timer, duration)) return;
  isTimer = false;
  eng::Scene::main().destroy(&game_object());
}

}  // namespace game
