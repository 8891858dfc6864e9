#include "shell/Splash.h"

#include "shell/states.h"
#include "shell/tool.h"

namespace game {

void Splash::Start() {
  tool::ShowLayout(&game_object());
  states::Pre();
}

}  // namespace game
