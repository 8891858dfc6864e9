/*
 * Switches its object off once battle_span_passed() reports the duration exceeded. Init() arms the
 * count, and Stop() disarms it and removes the component but not the object.
 */
#include "kit/SelfDeactiver.h"

#include "kit/SelfHider.h"
#include "platform/core/scene.h"

namespace game {

void SelfDeactiver::Init(float _duration) {
  duration = _duration;
  timer = 0;
  isTimer = true;
}

void SelfDeactiver::Update() {
  if (!isTimer || !battle_span_passed(timer, duration)) return;
  game_object().set_active(false);
  Stop();
}

void SelfDeactiver::Stop() {
  isTimer = false;
  eng::Scene::main().destroy(this);
}

}  // namespace game
