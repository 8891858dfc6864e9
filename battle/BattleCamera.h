// The battle camera as the battle's UI and input see it: position, orthographic size and the
// conversions between output pixels (y down, as pointer events), viewport (0..1, y up) and world points.
#pragma once
#include "platform/core/types.h"

namespace eng {
class Canvas;
}

namespace game {

class BattleCamera {
 public:
  // Orthographic half-height in world units.
  static float size();
  static void set_size(float s);
  static eng::Vec2 position();
  static void set_position(eng::Vec2 p);
  static eng::Vec2 screen_to_world(eng::Vec2 px);
  static eng::Vec2 world_to_screen(eng::Vec2 w);
  // canvas.screen_to_canvas(world_to_screen(w)), with the camera's view and the canvas's scale
  // worked out again only when the camera, the screen or the canvas changed: every unit's bar
  // asks each frame.
  static eng::Vec2 world_to_canvas(eng::Vec2 w, const eng::Canvas& canvas);
  static eng::Vec2 world_to_viewport(eng::Vec2 w);
  static eng::Vec2 screen_to_viewport(eng::Vec2 px);
  static void Reset();
};

}  // namespace game
