// Stand-in until sound is built: only the pause flag has state.
#include "shell/Sound.h"

#include "shell/reset_registry.h"

namespace game {

void Sound::Pre() {}

namespace {
const bool registered = ResetRegistry::add("Sound", [] { Sound::isPause = false; });
}
}  // namespace game
