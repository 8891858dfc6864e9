// Stand-in for the unit's animation part until unit presentation is built: the animator states,
// the facing and the tints the battle asks for, without numbers, speech or blood.
#pragma once
#include <string>

#include "platform/core/object.h"
#include "platform/core/types.h"

namespace game {

class Unit;

class Unit_anim : public eng::Component {
 public:
  Unit* unit = nullptr;

  void Init();
  // Colours back to normal, then the part removes itself.
  void Reset();
  void Play_run();
  void Play_idle();
  void Play_die();
  void Play_attack();
  void Play_attack_left();
  void Play_attack_right();
  void Play_dodge() {}
  void Play_damage(eng::Vec2 pos_attacker, float dmg, const std::string& type) {}
  void Play_wanted() {}
  // The sprite node faces left for a direction with negative x, else right; camps never turn.
  void Look_dir(eng::Vec2 dir);
  void Play_sayYes() {}
  void Play_sayMove() {}
  void Play_sayBackHome() {}
  void Play_sayHold() {}
  void Play_sayAttack() {}
  // The unit's animator playback speed (0 holds it, 1 plays).
  void set_speed(float s);

  const char* type_name() const override { return "Unit_anim"; }

 private:
  void play(const char* state, bool restart);
};

}  // namespace game
