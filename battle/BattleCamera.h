// The battle camera as the battle's UI and input see it: position, orthographic size and the
// conversions between output pixels (y down, as pointer events), viewport (0..1, y up) and world points.
#pragma once
#include "platform/core/types.h"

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
  static eng::Vec2 world_to_viewport(eng::Vec2 w);
  static eng::Vec2 screen_to_viewport(eng::Vec2 px);
  static void Reset();
};

}  // namespace game
