#include "kit/SafeAreaHandler.h"

#include "platform/app/screen.h"
#include "platform/world/camera.h"

namespace game {

eng::Rect SafeAreaHandler::ViewportFor(eng::Rect safe, int w, int h) {
  if (w <= 0 || h <= 0) return {0, 0, 1, 1};
  const float W = static_cast<float>(w), H = static_cast<float>(h);
  // The screen's safe area is measured from the top; viewports from the bottom.
  return {safe.x / W, (H - safe.y - safe.h) / H, safe.w / W, safe.h / H};
}

void SafeAreaHandler::Init() {
  if (const eng::RectTransform* rt = game_object().rect()) kept = *rt;
  viewport = ViewportFor(eng::Screen::safe_area(), eng::Screen::width(), eng::Screen::height());
  if (eng::Camera* cam = eng::Camera::main()) cam->viewport = viewport;
}

}  // namespace game
