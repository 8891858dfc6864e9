/*
 * Battle draws come off the front of one shared queue while it holds values, and from the engine's
 * shared source after that.
 */
#include "battle/BattleRandom.h"

#include <utility>

#include "kit/reset_registry.h"
#include "platform/core/random.h"

namespace game {
namespace {

std::deque<float> g_script;

}  // namespace

float BattleRandom::value() {
  if (!g_script.empty()) {
    float v = g_script.front();
    g_script.pop_front();
    return v;
  }
  return eng::Random::shared().value();
}

int BattleRandom::range(int lo, int hi) {
  if (hi <= lo) return lo;
  if (!g_script.empty()) {
    float v = value();
    // In [2, 6) a scripted 0.5 gives 4; 1.0 would give 6 and is held at 5.
    int i = lo + static_cast<int>(v * static_cast<float>(hi - lo));
    return i >= hi ? hi - 1 : (i < lo ? lo : i);
  }
  return eng::Random::shared().range(lo, hi);
}

void BattleRandom::Script(std::deque<float> values) { g_script = std::move(values); }
size_t BattleRandom::scripted_left() { return g_script.size(); }
void BattleRandom::Reset() { g_script.clear(); }

}  // namespace game
