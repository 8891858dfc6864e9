// A guided missile: its arc follows the moving target, or lands where the target was last seen.
#pragma once
#include "battle/Bullet.h"

namespace game {

class Bullet_guidedMissile : public BulletFlight {
 public:
  eng::Vec2 lastPos;
  bool isReady = false;
  float readyTimer = 0;

  Bullet_guidedMissile();
  void Init(Unit* attacker, eng::GameObject* target, float flyingTime, float dmgValue) override;
  const char* type_name() const override { return "Bullet_guidedMissile"; }

 protected:
  bool Fly(float dt) override;
  void Explode() override;
  void Dispose() override;
};

}  // namespace game
