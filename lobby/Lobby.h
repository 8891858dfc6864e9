// Stand-in for the lobby until it is built: Pre does nothing; Show only enters the lobby state.
#pragma once
#include "platform/core/task.h"
#include "shell/Sound.h"
#include "shell/states.h"

namespace game {

class Lobby {
 public:
  static void Pre() {}
  // Asynchronous, not awaited by its callers: the lobby music, the scene state and the window key.
  static eng::Task<void> Show() {
    Sound::PlayBgm("lobby");
    states::stateScene = "lobby";
    if (!states::isOpened("lobby")) states::openedWindows.push_back("lobby");
    co_return;
  }
  // The leader whose save section every per-leader accessor addresses; 0 until the lobby opens.
  static inline int focused_leaderId = 0;
};

}  // namespace game
