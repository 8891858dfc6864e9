// Stand-in until the developer console is built: only the input flag has state.
#include "devtools/cheat.h"

#include "kit/reset_registry.h"

namespace game {

void cheat::Init() {}

namespace {
}
}  // namespace game
