/*
 * Eases the camera size from 0.7 of the resting size up to it when a stage starts, and lets the
 * wheel zoom within that range. ZoomOut sets up the ease and Update advances it through Step; the
 * wheel cancels it.
 */
#include "battle/ScreenZoom.h"

#include <algorithm>
#include <cmath>

#include "battle/BattleCamera.h"
#include "battle/Maps.h"
#include "battle/ScreenScroll.h"
#include "kit/states.h"
#include "kit/v.h"
#include "platform/app/screen.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/ui_system.h"

namespace game {

void ScreenZoom::Start() {
  minZoom = eng::Screen::height() < eng::Screen::width() ? 6.0f : 9.1f;
  isZoomOut = false;
}

void ScreenZoom::ZoomOut() {
  // Picks the resting size again, as the screen's shape may have changed.
  Start();
  timer = 0;
  timerDuration = 30;
  deltaZoom = 0.7f * minZoom;
  BattleCamera::set_size(deltaZoom);
  isZoomOut = true;
  eng::GameObject* sys = v::trSystem();
  const Maps* maps = sys ? sys->get_component<Maps>() : nullptr;
  if (maps) {
    const float aspect = static_cast<float>(eng::Screen::width()) / static_cast<float>(std::max(1, eng::Screen::height()));
    const eng::Vec2 p = BattleCamera::position();
    BattleCamera::set_position({FramingX(maps->spawnPoints, deltaZoom * aspect), p.y});
  }
}

float ScreenZoom::FramingX(const std::vector<eng::Vec2>& spawns, float halfWidth) {
  bool right = false, left = false;
  for (const eng::Vec2& s : spawns) (s.x >= 0 ? right : left) = true;
  // Equal flags mean spawns on both sides or none at all.
  if (right == left) return 0;
  // The camp stays inside the closest view, a third of the way in from its edge.
  const float shift = std::min(0.7f * halfWidth, ScreenScroll::screenRange_horizontal());
  return right ? shift : -shift;
}

void ScreenZoom::Step(float dt) {
  if (!isZoomOut) return;
  // deltaZoom holds the current size, not a difference.
  if (timer >= timerDuration || minZoom - deltaZoom <= 0.01f) {
    BattleCamera::set_size(minZoom);
    isZoomOut = false;
    return;
  }
  timer += dt;
  float t = timer / timerDuration;
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  const float s = t * t * (3 - 2 * t);
  // Each frame closes a share `s` of the remaining gap: at 3 of 30 seconds, t = 0.1 and s = 0.028.
  // The size therefore settles well before the timer runs out.
  deltaZoom += (minZoom - deltaZoom) * s;
  BattleCamera::set_size(deltaZoom);
}

void ScreenZoom::Wheel(float steps) {
  if (steps == 0) return;
  isZoomOut = false;
  constexpr float kStep = 0.9f;  // each step in shows 10% less
  const float size = BattleCamera::size() * std::pow(kStep, steps);
  // minZoom is the largest size: at 6, the wheel moves between 4.2 and 6.
  BattleCamera::set_size(std::clamp(size, 0.7f * minZoom, minZoom));
}

void ScreenZoom::Update() {
  if (!states::isIngamePlay) return;
  Step(eng::Time::delta_time());
  // The wheel zooms where a drag may scroll, and not over a window that scrolls with it.
  if (const float w = eng::Input::wheel(); w != 0 && ScreenScroll::isAbleScroll() &&
                                           !eng::UiSystem::hit_test(eng::Input::pointer_position()))
    Wheel(w);
}

}  // namespace game
