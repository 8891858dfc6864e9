#include "battle/Bullet_guidedMissile.h"

#include <cmath>

#include "battle/Pool.h"
#include "kit/Sound.h"
#include "kit/debug.h"
#include "kit/tool.h"

namespace game {

Bullet_guidedMissile::Bullet_guidedMissile() {
  Use(WeaponIds::Effects(Flight::guidedMissile));
}

void Bullet_guidedMissile::Init(Unit* attacker, eng::GameObject* target, float flyingTime, float dmgValue) {
  BulletFlight::Init(attacker, target, flyingTime, dmgValue);
  // Until the first frame sees the target, it was last seen where it stood at launch.
  lastPos = endPos;
  readyTimer = 1;
  isReady = true;
  debug::show("@ --------- dis : " + tool::StrF2(dis));
}

bool Bullet_guidedMissile::Fly(float dt) {
  eng::GameObject* target = targetObj.get();
  const bool seen = target && target->active_in_hierarchy();
  const eng::Vec2 end = seen ? target->world_position() : lastPos;
  const float height = 6 + std::fabs(startPos.y - end.y) * 0.5f;
  bool arrived = Arrived(end);
  if (!arrived) {
    timer += dt * flyTime;
    MoveTo(Parabola(startPos, end, height, timer));
  }
  if (seen) lastPos = target->world_position();
  if (isReady) {
    readyTimer -= dt;
    if (readyTimer <= 0) {
      isReady = false;
      isFly = true;
    }
  }
  return arrived;
}

void Bullet_guidedMissile::Explode() {
  const char* fx = Explosion();
  if (!fx) return;
  // Every blast also sounds the small explosion: after the small effect, before the larger ones.
  const bool small = has(smallBombIds, attackerUnitId);
  if (!small) Sound::Playsfx("explosion_s");
  getFx(fx);
  if (small) Sound::Playsfx("explosion_s");
}

void Bullet_guidedMissile::Dispose() { ReturnToPool(); }

}  // namespace game
