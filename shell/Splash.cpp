/*
 * Puts the splash layout up first, then lets states::Pre run start-up.
 */
#include "shell/Splash.h"

#include "kit/states.h"
#include "kit/tool.h"

namespace game {

void Splash::Start() {
  tool::ShowLayout(&game_object());
  states::Pre();
}

}  // namespace game
