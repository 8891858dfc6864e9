// The game's part of start-up: what the engine must know before the first scene is built.
#include "platform/core/log.h"

namespace game {

void boot() { eng::Log::info("booting"); }

}  // namespace game
