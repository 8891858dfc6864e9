/*
 * Runs an endless coroutine that waits 10 to 20 seconds, then asks for a numbered gunshot and
 * breath clip and pauses 50 to 500 seconds between rounds.
 */
#include "kit/Sound_ambient_gun.h"

#include <string>

#include "kit/Sound.h"
#include "platform/core/random.h"

namespace game {

void Sound_ambient_gun::Start() { start(Loop()); }

eng::Task<void> Sound_ambient_gun::Loop() {
  eng::Random& rng = eng::Random::shared();
  co_await eng::wait_seconds(rng.range(10.0f, 20.0f));
  while (true) {
    Sound::Play_fx("gun_shot" + std::to_string(rng.range(0, 3)));
    Sound::Play_fx("breathe" + std::to_string(rng.range(0, 2)));
    co_await eng::wait_seconds(rng.range(50.0f, 500.0f));
  }
}

}  // namespace game
