// The target search's uniform grid over the battlefield box, one per team, rebuilt at most once a
// frame from the registry into reused storage. A query gives what a scan of the whole list in
// registry order would give: the nearest unit, the earliest of equally near ones.
#pragma once
#include <vector>

#include "platform/core/types.h"

namespace game {

class Unit;

class UnitGrid {
 public:
  // The box in which units can be targets (strict bounds).
  static constexpr float kMinX = -13, kMaxX = 13, kMinY = -5.5f, kMaxY = 5.5f;
  static bool inBox(eng::Vec2 p) { return p.x > kMinX && p.x < kMaxX && p.y > kMinY && p.y < kMaxY; }

  // The nearest active unit of `team` inside the box by squared distance from `p`, the lowest
  // unique id among equals. Only units at a distance strictly below `radius` count when
  // `strictRadius`, else those at most `radius` away. Null when none.
  static Unit* Nearest(int team, eng::Vec2 p, float radius, bool strictRadius);
  // Active units of `team` inside the box.
  static int CountInBox(int team);

  static void Invalidate();

 private:
  static void Ensure();
};

}  // namespace game
