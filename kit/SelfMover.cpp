/*
 * Moves its object from a start point to a target along an eased path and destroys it on arrival.
 * Init() stores the flight and Update() recomputes the position from the start each frame, so
 * errors do not add up.
 */
#include "kit/SelfMover.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace game {

void SelfMover::Init(eng::Vec2 posS, eng::Vec2 posE, eng::GameObject* tr, float s) {
  posStart = posS;
  posEnd = posE;
  trTarget = tr ? tr->ref() : eng::Ref<eng::GameObject>();
  duration = s;
  timer = 0;
  isMove = true;
}

void SelfMover::Update() {
  if (!isMove) return;
  timer += eng::Time::delta_time();
  const float k = duration > 0 ? timer / duration : 1.0f;
  // Halfway through, k = 0.5 gives f = 0.25, a quarter of the way. A duration of 0 gives k = 1, so
  // the object arrives on its first update.
  const float f = std::min(k * k, 1.0f);
  const eng::Vec2 target = trTarget ? trTarget->world_position() : posEnd;
  game_object().set_world_position(posStart + (target - posStart) * f);
  if ((target - game_object().world_position()).length() < 0.1f) {
    isMove = false;
    eng::Scene::main().destroy(&game_object());
  }
}

}  // namespace game
