#include "kit/screenFitter.h"

#include <charconv>
#include <string>

#include "kit/v.h"
#include "platform/app/screen.h"
#include "platform/core/log.h"
#include "platform/ui/canvas.h"

namespace game {

void screenFitter::Set_pivotCenter(eng::GameObject* tr) {
  if (tr) tr->ensure_rect().pivot = {0.5f, 1};
}

void screenFitter::Set_pivotLeft(eng::GameObject* tr) {
  if (tr) tr->ensure_rect().pivot = {0, 1};
}

float screenFitter::MatchFor(float w, float h) { return (w / h) * 1.66f + (h / w - 1.77f) * 0.1f; }

void screenFitter::canvasMatch() {
  const float w = static_cast<float>(eng::Screen::width());
  const float h = static_cast<float>(eng::Screen::height());
  if (!(w < h)) return;
  if (eng::Canvas* canvas = v::canvas()) {
    // Narrower than the reference, any pull towards the height makes the canvas narrower than the
    // layouts, which are drawn for the reference width: the menu bar and windows would run off both
    // sides. Such screens fit the width.
    const eng::Vec2 ref = canvas->reference_resolution;
    canvas->match = w * ref.y < h * ref.x ? 0.0f : MatchFor(w, h);
  }
  char ratio[32];
  auto r = std::to_chars(ratio, ratio + sizeof ratio, w / h);
  eng::Log::info("CANVAS SCALE : " + std::string(ratio, r.ptr));
}

}  // namespace game
