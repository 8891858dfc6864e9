/*
 * Runs one blood effect template through its life: the burst, flight under gravity, fading, death
 * and drawing. The emitter plays when enabled, so instantiating the template already spawns the
 * particles, and the random source must be seeded before that. That source is shared between
 * emitters but separate from the game's own, which makes bursts repeatable without disturbing game
 * code.
 */
#include "platform/world/particles.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/random.h"
#include "platform/res/resources.h"
#include "tests/platform/world/world_scene.h"
#include "tests/support/recording_renderer.h"

namespace {

using eng::ParticleEmitter;
using eng::Vec2;

// Angle 90 with a spread of 60 sends particles 30 degrees to either side of straight up, between
// 60 and 120 degrees.
const nlohmann::json kBlood = nlohmann::json::parse(R"({
  "name": "blood",
  "transform": {"pos": [1, 2]},
  "components": [{"type": "ParticleEmitter", "sprite": "fx/blood", "count": 12, "lifetime": [0.4, 0.8],
                  "speed": [2, 4], "spread": 60, "angle": 90, "gravity": 9, "size": [0.3, 0.1],
                  "color_start": [1, 0, 0, 1], "color_end": [0.5, 0, 0, 0], "play_on_enable": true}]})");

std::vector<Vec2> run_burst(uint64_t seed) {
  test::WorldScene w;
  ParticleEmitter::random().set_seed(seed);
  auto* e = w.instantiate(kBlood)->get_component<ParticleEmitter>();
  // Ten frames are about 0.17 s, less than the shortest lifetime of 0.4, so the whole burst is
  // still there to compare.
  w.frames(10);
  std::vector<Vec2> out;
  for (const auto& p : e->particles()) out.push_back(p.position);
  return out;
}

TEST(WorldParticles, RepeatWithTheSameSeedAndDifferWithAnother) {
  const auto a = run_burst(7), b = run_burst(7), c = run_burst(8);
  // Two empty lists would be equal and prove nothing.
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST(WorldParticles, DrawNothingFromTheGamesOwnRandomSource) {
  eng::Random::shared().set_seed(3);
  // A separate generator with the same seed foretells the shared one's next value, so a single
  // draw made by the burst would show.
  const uint64_t before = eng::Random(3).next_u64();
  run_burst(1);
  EXPECT_EQ(eng::Random::shared().next_u64(), before);
}

TEST(WorldParticles, FlyWithinTheirSpreadFallShrinkFadeAndDie) {
  test::WorldScene w;
  ParticleEmitter::random().set_seed(11);
  auto* o = w.instantiate(kBlood);
  auto* e = o->get_component<ParticleEmitter>();
  ASSERT_EQ(e->particles().size(), 12u);
  for (const auto& p : e->particles()) {
    const float deg = std::atan2(p.velocity.y, p.velocity.x) * 180 / 3.14159265f;
    EXPECT_GE(deg, 60 - 1e-3f);
    EXPECT_LE(deg, 120 + 1e-3f);
    EXPECT_GE(p.velocity.length(), 2 - 1e-4f);
    EXPECT_LE(p.velocity.length(), 4 + 1e-4f);
    EXPECT_GE(p.lifetime, 0.4f);
    EXPECT_LE(p.lifetime, 0.8f);
    EXPECT_EQ(p.position, (Vec2{1, 2}));
  }
  const float vy0 = e->particles()[0].velocity.y;
  w.frames(12);  // 0.2 s
  const auto& p = e->particles()[0];
  // Gravity takes 9 * 0.2 = 1.8 off the upward speed.
  EXPECT_NEAR(p.velocity.y, vy0 - 9 * 0.2f, 1e-3f);
  EXPECT_LT(e->size_of(p), 0.3f);
  EXPECT_LT(e->color_of(p).a, 1);
  EXPECT_GT(e->color_of(p).a, 0);

  e->set_paused(true);
  const Vec2 held = p.position;
  // A second exceeds the longest lifetime, so the particle's survival shows that pausing stops its
  // ageing as well as its motion.
  w.frames(60);
  EXPECT_EQ(e->particles()[0].position, held);
  e->set_paused(false);
  // Together with the earlier 12 frames this makes 52, about 0.87 s against a longest lifetime of
  // 0.8.
  w.frames(40);  // past the longest lifetime
  EXPECT_FALSE(e->alive());
  e->emit(3);
  EXPECT_EQ(e->particles().size(), 3u);
}

TEST(WorldParticles, HoldAtTimeScale0AndDrawCulledWithTheirEmittersOrder) {
  test::WorldScene w;
  w.camera();
  auto* o = w.instantiate(kBlood);
  o->sorting_order = 4;
  auto* e = o->get_component<ParticleEmitter>();
  eng::Time::set_time_scale(0);
  const Vec2 at = e->particles()[0].position;
  w.frames(5);
  EXPECT_EQ(e->particles()[0].position, at);
  // The time scale is shared state, so it is put back before going on.
  eng::Time::set_time_scale(1);

  test::RecordingRenderer r;
  eng::World::render(r);
  auto ops = r.of(test::RecordingRenderer::Kind::Sprite);
  EXPECT_EQ(ops.size(), 12u);
  for (const auto& op : ops) EXPECT_EQ(op.text, "fx/blood");
  o->transform().position = {100, 0};  // new bursts start off screen
  // Clearing first leaves only the new 12 particles; without it the old burst would be counted as
  // well.
  e->clear();
  e->play();
  eng::World::render(r);
  EXPECT_EQ(eng::World::stats().drawn, 0u);
  EXPECT_EQ(eng::World::stats().culled, 12u);

  o->set_active(false);  // a pooled effect drops its particles
  EXPECT_FALSE(e->alive());
  o->set_active(true);   // and plays again when taken back out
  EXPECT_EQ(e->particles().size(), 12u);
}

}  // namespace
