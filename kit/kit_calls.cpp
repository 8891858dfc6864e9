/*
 * Holds the single set of hooks, which install replaces as a whole.
 */
#include "kit/kit_calls.h"

#include <utility>

namespace game {
namespace {
kit_calls g_calls;
}

kit_calls& kit_calls::get() { return g_calls; }
void kit_calls::install(kit_calls calls) { g_calls = std::move(calls); }

}  // namespace game
