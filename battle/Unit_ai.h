// What a unit does from frame to frame: idle, walk to a point, chase, stand and shoot, or hold.
// Enemies hunt the nearest ally and otherwise march on the camp; soldiers fight what they see and
// obey taps and group commands. Movement goes through a crowd agent that exists only while moving.
#pragma once
#include "battle/Unit.h"
#include "platform/core/object.h"
#include "platform/core/types.h"

namespace eng {
class NavAgent;
}

namespace game {

class Unit_ai : public eng::Component {
 public:
  static constexpr float kSearchPeriod = 0.2f;
  static constexpr float kMarchDelay = 3;
  static constexpr float kArrival = 0.3f;
  static constexpr float kFreeze = 1;
  static constexpr float kStuck = 1;
  static constexpr float kFollowRenewal = 0.5f;
  static constexpr float kAgentRadius = 0.26f;

  Unit* unit = nullptr;
  eng::NavAgent* agent = nullptr;
  float timer_attack = 0;
  float timer_follow = 0;
  float timer_follow_duration = kFollowRenewal;
  float idleAITimer = 0;
  float idleTimer = 0;
  eng::Vec2 pastPos;
  float moveTimer = 0;
  float freezeTimer = 0;
  // Time toward the next periodic search.
  float searchTimer = 0;
  // An enemy on its march to the camp: it keeps walking while it idles between marches.
  bool isMarching = false;

  // Binds the owner and starts the periodic search.
  void Init();
  void Set_target(eng::GameObject* obj);
  void Set_move(Unit::MoveType m);
  void Set_idle();
  void Set_follow();
  void Set_attack();
  void Set_hold();
  void Check_targetPosition();
  void Pause();
  void Resume();
  void Reset();
  void Remove_agent();
  void Shoot();
  // The periodic search's step: the nearest enemy in reach becomes the target.
  void Find_enemy();

  bool isInAttackRange() const;
  bool isClose() const;

  void Update() override;
  void OnDestroy() override;
  const char* type_name() const override { return "Unit_ai"; }

 private:
  // One frame of each state, for a living unit while the battle runs; true when the unit may
  // shoot this frame (its attack interval still applies).
  bool Update_idle(float dt);
  bool Update_attack(float dt);
  bool Update_follow(float dt);
  bool Update_move(float dt);
  bool Attach_agent();
  void Set_destination();
  void Face();
};

}  // namespace game
