// Stand-in until the save model is built: its sections start empty in a fresh game.
#include "data/userData.h"

#include "shell/reset_registry.h"

namespace game {

void userData::Load_sys() {}

namespace {
const bool registered = ResetRegistry::add("userData", &userData::Reset);
}
}  // namespace game
