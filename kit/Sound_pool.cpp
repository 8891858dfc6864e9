/*
 * Measures the throttle from the last accepted play, not the last request: of plays at 0, 50 and
 * 100 ms, only the second is refused.
 */
#include "kit/Sound_pool.h"

#include <chrono>

#include "kit/Sound.h"

namespace game {

bool Sound_pool::Accept(std::string_view id, DateTime now) {
  if (!Sound::IsThrottled(id)) return true;
  auto it = pool.find(id);
  if (it == pool.end()) {
    pool.emplace(std::string(id), now);
    return true;
  }
  const auto elapsed = now - it->second;
  if (elapsed > std::chrono::milliseconds(Sound::kThrottleMs) || elapsed < elapsed.zero()) {
    it->second = now;
    return true;
  }
  return false;
}

}  // namespace game
