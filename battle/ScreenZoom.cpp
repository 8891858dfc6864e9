#include "battle/ScreenZoom.h"

#include "battle/BattleCamera.h"
#include "kit/states.h"
#include "platform/app/screen.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace game {

void ScreenZoom::Start() {
  minZoom = eng::Screen::height() < eng::Screen::width() ? 6.0f : 9.1f;
  isZoomOut = false;
}

void ScreenZoom::ZoomOut() {
  Start();
  timer = 0;
  timerDuration = 30;
  deltaZoom = 0.7f * minZoom;
  BattleCamera::set_size(deltaZoom);
  isZoomOut = true;
}

void ScreenZoom::Step(float dt) {
  if (!isZoomOut) return;
  if (timer >= timerDuration || minZoom - deltaZoom <= 0.01f) {
    BattleCamera::set_size(minZoom);
    isZoomOut = false;
    return;
  }
  timer += dt;
  float t = timer / timerDuration;
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  const float s = t * t * (3 - 2 * t);
  deltaZoom += (minZoom - deltaZoom) * s;
  BattleCamera::set_size(deltaZoom);
}

void ScreenZoom::Update() {
  if (states::isIngamePlay) Step(eng::Time::delta_time());
}

}  // namespace game
