// The root part of every fighter: soldiers, enemies, risen zombies and the camp. It holds the other
// parts, life, AI and hold flags, the state and the target, and answers the target queries.
#pragma once
#include <string>

#include "platform/core/object.h"
#include "platform/core/types.h"

namespace eng {
class Collider2D;
}

namespace game {

struct Attacker;
class Unit_ai;
class Unit_anim;
class Unit_attack;
class Unit_damage;
class Unit_die;
class Unit_info;
class Unit_var;

class Unit : public eng::Component {
 public:
  enum class State { idle, move, follow, attack, die };
  // How the last move was ordered: a tap on the ground or the enemies' march on the camp (direct),
  // or back home (search).
  enum class MoveType { none, direct, search };
  // The target id of the unit's own ground marker.
  static constexpr int kDummyTarget = 999999;
  // The collider layers of a unit's touch area ("col_touch") and of its body ("col_unit").
  static constexpr int kTouchLayer = 15;
  static constexpr int kBodyLayer = 2;

  // The flags and parts every unit's updates read each frame come first, next to the component's
  // own flags, so those reads share a cache line.
  bool isLife = false;
  bool isAI = false;
  bool isHold = false;
  bool isFreeze = false;

 private:
  bool isCamp_ = false;  // read with the flags above each frame (the facing)

 public:
  State _state = State::idle;
  int targetedUniqueId = -1;
  Unit_var* var = nullptr;
  Unit_ai* ai = nullptr;
  eng::GameObject* trSprite = nullptr;
  MoveType moveType = MoveType::none;
  Unit_anim* anim = nullptr;
  Unit_attack* attack = nullptr;
  Unit_damage* damage = nullptr;
  Unit_die* die = nullptr;
  Unit_info* info = nullptr;
  // The body collider, on the child "col_unit"; what a splash reaches.
  eng::Collider2D* body = nullptr;
  eng::Ref<eng::GameObject> targetDummy;

  void Init(int uniqueId, int teamId, int unitId);
  // The unit whose body `col` is, or null.
  static Unit* OfBody(const eng::Collider2D& col);

  State state() const { return _state; }
  void set_state(State s) { _state = s; }
  static const char* StateName(State s);
  const char* state_name() const { return StateName(_state); }

  int uniqueId() const;
  int teamId() const;
  int unitId() const;
  eng::Vec2 pos() const { return game_object().world_position(); }
  // A camp of the player: team 0 with a camp id. An enemy whose id lies in the camp range is no camp.
  bool isCamp() const { return isCamp_; }

  bool isTargetUnit() const { return targetedUniqueId >= 0 && targetedUniqueId != kDummyTarget; }
  bool isTargeted() const;
  eng::GameObject* targetObj() const;
  // The target's unit when the target is a registered unit.
  Unit* targetUnit() const;
  eng::Vec2 targetPos() const;
  bool isTargetInRange() const;
  bool isTargetInSight() const;

  void MakeTargetDummy(eng::Vec2 p);
  void Set_ground(eng::Vec2 worldPos);
  void Set_selected(bool isSelected);
  // A hit lands; type "" or "critical".
  void Damage(const Attacker& attackerInfo, float dmg, const std::string& type);
  // Hit points reached 0. A unit dies once: later calls do nothing.
  void Die(Unit* attackerUnit);
  void Die_bySystem();
  void BackHome(bool isSpeech);
  // Removes the unit for good: unregistered, parts undone, object destroyed.
  void Keep();
  void PauseMoving();
  void ResumeMoving();

  void OnDestroy() override;
  const char* type_name() const override { return "Unit"; }

 private:
  bool kept_ = false;
  int uid_ = 0;
};

}  // namespace game
