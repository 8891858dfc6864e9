// The battle's chances: the shared seeded source, or a script of values a test lines up.
#pragma once
#include <cstddef>
#include <deque>

namespace game {

class BattleRandom {
 public:
  // Uniform real in [0, 1]: the next scripted value while any are queued, else the shared source.
  static float value();
  // Uniform integer in [lo, hi); scripted values pick by their fraction of the range.
  static int range(int lo, int hi);
  // Uniform real in [lo, hi].
  static float range(float lo, float hi) { return lo + (hi - lo) * value(); }

  // Queues values that value() returns, in order, before the shared source is drawn from again.
  static void Script(std::deque<float> values);
  static size_t scripted_left();
  static void Reset();
};

}  // namespace game
