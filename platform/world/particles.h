// A small particle emitter for blood, casings, smoke and explosions: bursts of sprites that fly,
// fall, fade and shrink in world space, in scaled time.
#pragma once
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/types.h"
#include "platform/render/renderer.h"

namespace eng {

struct Particle {
  Vec2 position;
  Vec2 velocity;
  float age = 0;
  float lifetime = 1;
  float rotation = 0;
  SpriteKeep keep;  // the renderer's rasters of its last draw (its turn stays, its size shrinks)
};

class ParticleEmitter : public Component {
 public:
  ParticleEmitter();
  ~ParticleEmitter() override;

  std::string sprite;            // empty draws plain squares of the colour
  int count = 10;                // particles per play()
  Vec2 lifetime{0.5f, 1.0f};     // seconds, [min, max]
  Vec2 speed{1, 2};              // world units per second, [min, max]
  float spread = 360;            // degrees around `angle`
  float angle = 90;              // degrees counter-clockwise from +x
  float gravity = 0;             // world units per second squared, downwards
  Vec2 size{0.2f, 0.2f};         // world units, [start, end] over a particle's life
  Color color_start{1, 1, 1, 1};
  Color color_end{1, 1, 1, 0};
  bool play_on_enable = true;    // emits `count` each time the emitter is enabled

  // Emits `n` particles at the object's world position now.
  void emit(int n);
  // Emits `count`.
  void play() { emit(count); }
  // Drops every particle.
  void clear() { particles_.clear(); }
  // Paused particles hold still (the battle's pause).
  void set_paused(bool p) { paused_ = p; }
  bool paused() const { return paused_; }
  bool alive() const { return !particles_.empty(); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Colour and size of a particle at its age.
  Color color_of(const Particle& p) const;
  float size_of(const Particle& p) const;

  // Advances every particle by `seconds` (Update passes the scaled frame time).
  void advance(float seconds);

  // The emitters' own seeded source, so effects never shift the game's random draws; tests reseed it.
  static Random& random();

  // Keys: sprite, count, lifetime, speed, spread, angle, gravity, size, color_start, color_end,
  // play_on_enable.
  void configure(const nlohmann::json& props) override;
  const char* type_name() const override { return "ParticleEmitter"; }
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  friend class WorldDraw;
  std::vector<Particle> particles_;
  uint64_t serial_;
  int slot_ = -1;
  bool paused_ = false;
  std::string kept_sprite_;  // the path the particles' keeps were filled for
};

}  // namespace eng
