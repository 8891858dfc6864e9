// The default bullet flight: an arc to where the target stood at launch, destroyed on landing.
#pragma once
#include "battle/Bullet.h"

namespace game {

class Bullet_parabola : public BulletFlight {
 public:
  Bullet_parabola();
  // The arc height for a shot from `start` to `end` by shooter `unitId`.
  static float Height(eng::Vec2 start, eng::Vec2 end, int unitId);
  const char* type_name() const override { return "Bullet_parabola"; }

 protected:
  bool Fly(float dt) override;
  void Dispose() override;
};

}  // namespace game
