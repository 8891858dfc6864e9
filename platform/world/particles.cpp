/*
 * Particles are born in emit() and are moved, aged and dropped in advance(), which Update() calls
 * with the frame time. emit() turns processing on and Update() turns it off once the list is
 * empty, so an idle emitter costs no updates. The emitter is registered with WorldDraw from
 * OnEnable() until OnDisable(), which also drops the particles still alive.
 */
#include "platform/world/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/ui/ui_props.h"
#include "platform/world/world_internal.h"

namespace eng {
namespace {
constexpr float kDeg = 3.14159265358979f / 180.0f;
float lerp(float a, float b, float t) { return a + (b - a) * t; }
// Runs from 0 at birth to 1 at the end; a lifetime of 0 counts as ended, which avoids a division
// by zero.
float life_fraction(const Particle& p) { return p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f; }
// A [min, max] pair in either order.
float draw(Random& r, Vec2 range) { return r.range(std::min(range.x, range.y), std::max(range.x, range.y)); }
}  // namespace

ParticleEmitter::ParticleEmitter() : serial_(WorldDraw::next_serial()) {}
ParticleEmitter::~ParticleEmitter() { WorldDraw::remove(this); }

// One generator serves all emitters, so the order of their emits decides which draws each one
// gets.
Random& ParticleEmitter::random() {
  static Random r(0x5EED0F1A2Bull);
  return r;
}

void ParticleEmitter::emit(int n) {
  if (n <= 0) return;
  set_processing(true);
  const Vec2 origin = game_object().world_position();
  Random& rng = random();
  particles_.reserve(particles_.size() + static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    Particle p;
    p.position = origin;
    // The spread is centred on the angle: angle 90 with spread 30 gives 75 to 105 degrees.
    const float a = (angle + (rng.value() - 0.5f) * spread) * kDeg;
    const float v = draw(rng, speed);
    p.velocity = {std::cos(a) * v, std::sin(a) * v};
    p.lifetime = std::max(0.0f, draw(rng, lifetime));
    p.rotation = rng.range(0.0f, 360.0f);
    particles_.push_back(p);
  }
}

void ParticleEmitter::advance(float dt) {
  if (paused_ || !(dt > 0)) return;
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so gravity already bends the first step.
    p.velocity.y -= gravity * dt;
    p.position = p.position + p.velocity * dt;
  }
  // A particle with lifetime 0 goes at the first step with a positive dt.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

Color ParticleEmitter::color_of(const Particle& p) const {
  const float t = life_fraction(p);
  return {lerp(color_start.r, color_end.r, t), lerp(color_start.g, color_end.g, t),
          lerp(color_start.b, color_end.b, t), lerp(color_start.a, color_end.a, t)};
}

float ParticleEmitter::size_of(const Particle& p) const { return std::max(0.0f, lerp(size.x, size.y, life_fraction(p))); }

void ParticleEmitter::configure(const nlohmann::json& j) {
  props::read(j, "sprite", sprite, *this);
  props::read(j, "count", count, *this);
  props::read(j, "lifetime", lifetime, *this);
  props::read(j, "speed", speed, *this);
  props::read(j, "spread", spread, *this);
  props::read(j, "angle", angle, *this);
  props::read(j, "gravity", gravity, *this);
  props::read(j, "size", size, *this);
  props::read(j, "color_start", color_start, *this);
  props::read(j, "color_end", color_end, *this);
  props::read(j, "play_on_enable", play_on_enable, *this);
  count = std::max(0, count);
}

void ParticleEmitter::OnEnable() {
  WorldDraw::add(this);
  if (play_on_enable) play();
}

void ParticleEmitter::OnDisable() {
  WorldDraw::remove(this);
  particles_.clear();
}

void ParticleEmitter::Update() {
  advance(Time::delta_time());
  // With nothing alive there is nothing to move until the next emit.
  if (particles_.empty()) set_processing(false);
}

}  // namespace eng
