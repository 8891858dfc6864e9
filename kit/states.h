// The state hub: scene state, play flags, the open-window list and the game-wide events, which every
// layer reads; and the names of the start-up chain, which the shell defines (shell/states_startup.cpp).
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/task.h"

namespace game {

class time;
class debug;
class tovel;

struct startup_calls;

class states {
 public:
  // "preparing", "lobby", "battle" or "result".
  static inline std::string stateScene;
  static inline bool isPlay = false;
  static inline bool isIngamePlay = false;
  // Keys of the windows on screen in opening order; the last is the top one.
  static inline std::vector<std::string> openedWindows;

  static inline eng::Ref<::game::time> time;
  static inline eng::Ref<::game::debug> debug;
  static inline eng::Ref<::game::tovel> tovel;

  static inline eng::Event<> OnTickSec, OnUpdate, OnEnd, OnReset_vars, OnReset_ingame, OnReset_system,
      OnLoad_system, OnIngameInit, OnChangedLanguage, OnClearToast, OnHideMapItemSelectors, OnHideWindowsAll;

  // The start-up chain and the battle pause. The shell, which composes every layer, defines them;
  // code below the shell reaches them only through a seam the shell fills.

  // Step 2 of start-up, called by the splash: frame rate, the first-launch preference wipe, the
  // scene state, then the remote configuration, which starts Ready.
  static void Pre();
  // Step 3, started once the remote configuration is in: clock, backend, system save section,
  // debug log, dialogs, build configuration, the version gate and the design tables.
  static void Ready();
  // Step 5, started by the sign-in: save load and the preparation of every screen, then Begin.
  static void Prepare();
  // Step 6: the game loop and the title.
  static void Begin();

  // The settings window pauses and resumes a running battle.
  static void Pause();
  static void Resume();
  // The update notice's OK: the store page.
  static void Open_store();

  static bool isOpened(std::string_view key);
  // The top window's key, "" when none is open.
  static std::string openedWindow();
  static bool isWindowOpened() { return !openedWindows.empty(); }
  static bool isWindowLefts() { return !openedWindows.empty(); }

  // The object "_system" that carries the service components; created when the scene lacks it.
  static eng::GameObject& system_object();

  // The chain's view of the other services.
  static startup_calls& calls();

  // Whether Ready or Prepare is still running (for tests and the start-up benchmark).
  static bool ready_running();
  static bool prepare_running();

  static void Reset();
};

}  // namespace game
