// A unit's shot cycle: wind-up, the shot (a direct hit or a bullet), hit and critical chances,
// knock-back, and the muzzle flash, casing and sound.
#pragma once
#include "battle/Weapon.h"
#include "platform/core/object.h"
#include "platform/core/types.h"

namespace game {

class Unit;

class Unit_attack : public eng::Component {
 public:
  Unit* unit = nullptr;
  bool isProcess = false;
  bool isDelayToShoot = false;
  float delayToShoot = 100;
  float delayToHit = 100;
  // Read when the unit is made.
  Weapon weapon;

  void Pre();
  // Starts a shot unless one is in progress. A shot that the range or cadence test refuses
  // leaves the unit free to shoot again.
  void Shoot();
  // Resolves a hit on the current target after `delay` seconds (0.05 for a direct shot, 0 from a
  // landing bullet).
  void Hit(float delay);

  void Update() override;
  void OnDestroy() override { unit = nullptr; }
  const char* type_name() const override { return "Unit_attack"; }

 private:
  // True when the shot was wound up.
  bool Process();
  void Fire();
  void Parabola();
  void Send_damage(float delay);
  void Set_animation(float targetX);
  void Make_flash();
  void Make_casing();
  void Play_sound();
};

}  // namespace game
