/*
 * Flies a missile to the fixed launch-time end point, then returns it to the pool.
 */
#include "battle/Bullet_missile.h"

#include <algorithm>
#include <cmath>


namespace game {

Bullet_missile::Bullet_missile() {
  Use(WeaponIds::Effects(Flight::missile));
}

float Bullet_missile::Height(eng::Vec2 start, eng::Vec2 end, int unitId) {
  const float dx = std::max(std::fabs(start.x - end.x), kMinDx);
  const float floor = unitId == WeaponIds::heavyMissileShooter ? 6.0f : 5.0f;
  // A dx of 0.25 gives 18; from 0.9 on the floor of 5 holds, or from 0.75 the floor of 6.
  const float m = std::max(15 / dx * 0.3f, floor);
  return m + std::fabs(start.y - end.y) * 0.5f;
}

bool Bullet_missile::Fly(float dt) {
  if (Arrived(endPos)) return true;
  timer += dt * flyTime;
  MoveTo(Parabola(startPos, endPos, Height(startPos, endPos, attackerUnitId), timer));
  return false;
}

void Bullet_missile::Dispose() { ReturnToPool(); }

}  // namespace game
