// One pending hit on the object it is added to: counts down in battle time, then applies the
// splash around the defender and the hit itself. A processed or dropped hit parks the component
// on its object, out of the frame loop, for the next hit there to reuse (Take).
#pragma once
#include <string>

#include "battle/ParkedPart.h"
#include "platform/core/types.h"

namespace game {

class Unit;

class Damage : public ParkedPart {
 public:
  static constexpr const char* kType = "Damage";
  float timer = 0;
  float dmg = 0;
  bool isTimer = false;
  bool isSplash = false;
  std::string name_attacker, name_defender;
  eng::Vec2 pos_attacker, pos_dmgCenter;
  float spRange_attacker = 0;
  bool isAIAttacker = false;
  eng::Ref<Unit> unit_attacker, unit_defender;
  int unitId_attacker = 0;
  int unitId_defender = 0;
  int attackerTeamId = 0, attackerUniqueId = 0, attackerUnitId = 0;
  bool isCritical = false;

  // A parked hit of `o`, or a new one.
  static Damage* Take(eng::GameObject& o) { return TakeParked<Damage>(o); }
  // Arms the hit; without an attacker the hit is dropped.
  void Set(Unit* u, float interval, float dmgValue, bool isCritical);
  // Drops the pending hit (the unit is being removed).
  void Drop();
  void Update() override;
  void OnDisable() override;
  const char* type_name() const override { return kType; }

  // The share of a splash of range `r` at distance `d`: (1 - min(r, d) / r), 0 when r <= 0.
  static float SplashShare(float r, float d);

 private:
  void Process();
  void Splash();
  void Finish();
};

// A push away from the attacker: power * (1 - t) per second over 0.5 s, power / 4 in all. A
// finished push parks on its object, out of the frame loop, for the next push there (Take).
class Knockback : public ParkedPart {
 public:
  static constexpr const char* kType = "Knockback";
  // The push under way on `o`, if any.
  static Knockback* Active(const eng::GameObject& o) { return FindUnparked<Knockback>(o); }
  // A parked push of `o`, or a new one; Init arms it.
  static Knockback* Take(eng::GameObject& o) { return TakeParked<Knockback>(o); }
  float duration = 0.5f;
  float power = 0;
  float elapsedTime = 0;
  bool isMoving = false;
  eng::Vec2 direction;

  void Init(eng::GameObject* attacker, float p);
  void StartMovement() {
    elapsedTime = 0;
    isMoving = true;
  }
  void Update() override;
  const char* type_name() const override { return kType; }

 private:
  void Stop();
};

}  // namespace game
