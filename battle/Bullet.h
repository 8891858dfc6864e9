// A shot's bullet: Init picks the flight by the shooter's unit id (missile, guided missile or the
// default arc) and hands it the flight. BulletFlight holds what the three flights share: the arc,
// the heading, the arrival with its effects, and the hit.
#pragma once
#include <span>

#include "battle/Weapon.h"
#include "platform/core/object.h"
#include "platform/core/types.h"

namespace game {

class Unit;

class Bullet : public eng::Component {
 public:
  void Init(Unit* unit_attacker, eng::GameObject* targetObj, int sortingOrder, float flyingTime, float dmg);
  void SetMissile(Unit* unit_attacker, eng::GameObject* targetObj, float flyingTime, float dmg);
  void SetGuidedMissile(Unit* unit_attacker, eng::GameObject* targetObj, float flyingTime, float dmg);
  void SetParabola(Unit* unit_attacker, eng::GameObject* targetObj, float flyingTime, float dmg);
  const char* type_name() const override { return "Bullet"; }
};

class BulletFlight : public eng::Component {
 public:
  eng::Vec2 startPos, endPos;
  float timer = 0;
  float time_live = 3;
  eng::Vec2 previousPos;
  eng::GameObject* sp = nullptr;
  bool isFly = false;
  bool isLife = false;
  eng::Ref<Unit> unit_attacker;
  int attackerUniqueId = 0, attackerUnitId = 0, attackerTeamId = 0;
  float flyTime = 1;
  float dmg = 0;
  eng::Ref<eng::GameObject> targetObj;
  float dis = 0;
  // The shooter ids whose bullets of this kind show each landing effect.
  std::span<const int> hitGroundIds, smallBombIds, mediumBombIds, largeBombIds;

  // Starts a flight from the bullet's position to the target.
  virtual void Init(Unit* attacker, eng::GameObject* target, float flyingTime, float dmgValue);

  // The arc point: linear in the clamped t, raised by 4 h t (1 - t) with the unclamped t.
  static eng::Vec2 Parabola(eng::Vec2 start, eng::Vec2 end, float height, float t);
  // Squared launch distance clamped into [1.5, 2.2].
  static float LaunchDistance(eng::Vec2 shooter, eng::Vec2 target);

  void Update() override;

 protected:
  // One frame of flight; true once the bullet has arrived.
  virtual bool Fly(float dt) = 0;
  // The explosion effect at arrival: the small, medium or large one by the shooter's id.
  virtual void Explode();
  // What happens to the object after the hit.
  virtual void Dispose() = 0;
  // The explosion the shooter's id picks from this kind's lists, or null.
  const char* Explosion() const;
  // Missiles go back to the pool after the hit.
  void ReturnToPool();

  bool Arrived(eng::Vec2 end) const;
  void MoveTo(eng::Vec2 p);
  void Rotate_arrow();
  void Arrive();
  void getFx(const char* type);
  static bool has(std::span<const int> ids, int id) { return WeaponIds::Has(ids, id); }
  // Takes the effect lists of `flight`.
  void Use(const FlightEffects& effects);
};

}  // namespace game
