// A missile: a high arc to where the target stood at launch, explosions by size, parked on landing.
#pragma once
#include "battle/Bullet.h"

namespace game {

class Bullet_missile : public BulletFlight {
 public:
  Bullet_missile();
  // The arc height. A launch straight above the target (no horizontal distance) keeps a finite
  // height: the distance counts as at least kMinDx.
  static float Height(eng::Vec2 start, eng::Vec2 end, int unitId);
  static constexpr float kMinDx = 0.25f;
  const char* type_name() const override { return "Bullet_missile"; }

 protected:
  bool Fly(float dt) override;
  void Dispose() override;
};

}  // namespace game
