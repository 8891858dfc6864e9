/*
 * Moves the battle camera while a drag is held. Set_scrollStart records where pointer and camera
 * began, and Update places the camera from those two points each frame, so rounding does not add
 * up over a drag.
 */
#include "battle/ScreenScroll.h"

#include <algorithm>

#include "battle/BattleCamera.h"
#include "kit/states.h"
#include "platform/app/screen.h"
#include "platform/input/input.h"

namespace game {

float ScreenScroll::screenRange_horizontal() { return eng::Screen::height() < eng::Screen::width() ? 3.0f : 10.0f; }
float ScreenScroll::screenRange_vertical() { return eng::Screen::height() < eng::Screen::width() ? 2.0f : 1.0f; }

void ScreenScroll::Set_scrollStart() {
  pos_mouseStart = eng::Input::pointer_position();
  pos_cameraStart = BattleCamera::position();
  isScrolling = true;
}

bool ScreenScroll::isAbleScroll() {
  for (const char* key : {"upgrade", "setting", "produce_camp", "produce_unit"})
    if (states::isOpened(key)) return false;
  return true;
}

eng::Vec2 ScreenScroll::DragTo(eng::Vec2 pointer) const {
  // Dragging 100 pixels right on a short side of 1000 moves the camera 1 unit left. The inner max
  // avoids dividing by zero.
  const float shortSide = static_cast<float>(std::max(1, std::min(eng::Screen::width(), eng::Screen::height())));
  // Screen y grows downwards, world y upwards: the camera follows the finger's opposite on both.
  const eng::Vec2 d{(pos_mouseStart.x - pointer.x) / shortSide, (pointer.y - pos_mouseStart.y) / shortSide};
  const float h = screenRange_horizontal(), v = screenRange_vertical();
  return {std::clamp(pos_cameraStart.x + d.x * 10, -h, h), std::clamp(pos_cameraStart.y + d.y * 10, -v, v)};
}

void ScreenScroll::Update() {
  // A window opened mid-drag only pauses the scroll, as isScrolling stays set.
  if (!states::isIngamePlay || !eng::Input::pointer_held() || !isScrolling || !isAbleScroll()) return;
  BattleCamera::set_position(DragTo(eng::Input::pointer_position()));
}

}  // namespace game
