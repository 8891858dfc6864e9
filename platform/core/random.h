// The seedable random source: the same seed gives the same sequence on every machine.
#pragma once
#include <cstdint>

namespace eng {

class Random {
 public:
  explicit Random(uint64_t seed = 0x9E3779B97F4A7C15ull) { set_seed(seed); }
  void set_seed(uint64_t seed);
  // Uniform integer in [lo, hi); returns lo when the range is empty.
  int range(int lo, int hi);
  // Uniform real in [lo, hi] (inclusive, as the game's rules expect).
  float range(float lo, float hi);
  // Uniform real in [0, 1].
  float value();
  uint64_t next_u64();

  // The process-wide source the game draws from; tests reseed it.
  static Random& shared();

 private:
  uint64_t s_[4];
};

}  // namespace eng
