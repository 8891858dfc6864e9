/*
 * Flies the default arc to a fixed end point and destroys the bullet on landing.
 */
#include "battle/Bullet_parabola.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"

namespace game {

Bullet_parabola::Bullet_parabola() {
  Use(WeaponIds::Effects(Flight::parabola));
}

float Bullet_parabola::Height(eng::Vec2 start, eng::Vec2 end, int unitId) {
  const float dy = std::fabs(start.y - end.y);
  float h;
  // A level shot (dy = 0) counts as a steep one.
  const float q = dy > 0 ? 1.1f / dy * 0.3f : 0;
  // q passes 2 when dy is below 0.165: dy 0.1 gives 3.3 and takes the fixed height, dy 0.2 gives
  // 1.65, and from 0.33 on h is 1.
  if (dy == 0 || q > 2)
    h = unitId == WeaponIds::tallArcShooter ? 3.0f : 2.0f;
  else
    h = std::max(q, 1.0f);
  return dy * 0.5f + h;
}

bool Bullet_parabola::Fly(float dt) {
  timer += dt * flyTime;
  if (Arrived(endPos)) return true;
  MoveTo(Parabola(startPos, endPos, Height(startPos, endPos, attackerUnitId), timer));
  return false;
}

void Bullet_parabola::Dispose() { eng::Scene::main().destroy(&game_object()); }

}  // namespace game
