// Stand-in until the developer console is built: only the input flag has state.
#include "devtools/cheat.h"

#include "shell/reset_registry.h"

namespace game {

void cheat::Init() {}

namespace {
const bool registered = ResetRegistry::add("cheat", [] { cheat::isInput = false; });
}
}  // namespace game
