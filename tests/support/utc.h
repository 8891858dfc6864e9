// Moments in UTC for tests of the server clock and the stored date texts.
#pragma once
#include <chrono>

#include "kit/tool.h"

namespace test {

inline game::DateTime utc(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0) {
  using namespace std::chrono;
  return game::DateTime{sys_days{year{y} / mo / d}} + hours{h} + minutes{mi} + seconds{s};
}

}  // namespace test
