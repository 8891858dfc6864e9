// What the player sees of a unit's moves: animator states, facing, tint flashes on hits, floating
// damage numbers, speech bubbles, the dodge text and blood.
#pragma once
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/types.h"

namespace eng {
class ParticleEmitter;
class SpriteRenderer;
}

namespace game {

class Unit;

class Unit_anim : public eng::Component {
 public:
  Unit* unit = nullptr;
  eng::ParticleEmitter* ps_dirt = nullptr;
  // The flash colour shows until this runs out (battle seconds).
  float flashTimer = 0;

  void Init();
  // Colours back to normal, then the part removes itself.
  void Reset();
  void Play_run();
  void Play_idle();
  void Play_die();
  void Play_attack();
  void Play_attack_left();
  void Play_attack_right();
  void Play_dodge();
  void Play_damage(eng::Vec2 pos_attacker, float dmg, const std::string& type);
  void Play_wanted();
  // The sprite node faces left for a direction with negative x, else right; camps never turn.
  void Look_dir(eng::Vec2 dir);
  void Play_sayYes() { Say("YES"); }
  void Play_sayMove() { Say("MOVE"); }
  void Play_sayBackHome() { Say("HOME!"); }
  void Play_sayHold() { Say("STOP!"); }
  void Play_sayAttack() { Say("ATTACK!"); }
  // The unit's animator playback speed (0 holds it, 1 plays).
  void set_speed(float s);
  // Every sprite under "sprite" but the shadows takes `c`.
  void Tint(eng::Color c);
  void Flash(eng::Color c, float seconds);
  // The damage number's text: one decimal.
  static std::string DamageText(float dmg);
  // The pooled number style for a hit type.
  static const char* DamageStyle(const std::string& type);

  void Update() override;
  const char* type_name() const override { return "Unit_anim"; }

 private:
  void play(const char* state, bool restart);
  void Say(const std::string& text);
  void dust(bool on);
  eng::Vec2 point(const char* node) const;
  // The sprites Tint colours, gathered on its first call (every hit flashes them twice).
  std::vector<eng::Ref<eng::SpriteRenderer>> tinted_;
  bool tintedCollected_ = false;
};

}  // namespace game
