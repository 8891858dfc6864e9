// The state hub and the start-up chain: scene state, play flags, the open-window list, the game-wide
// events, and the steps Pre, Ready, Prepare and Begin that take the app from the splash to the title.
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

// What the start-up chain calls of the other services, in the order it calls them. The defaults
// are the real operations; a test swaps in fakes to record the calls or make one fail.
struct startup_calls {
  std::function<void()> firebase_Init;
  std::function<eng::Task<void>()> anal_Pre;
  std::function<eng::Task<void>()> time_Check;
  std::function<eng::Task<void>()> nanoo_Pre;
  std::function<void()> userData_Load_sys;
  std::function<void()> Dialog_Pre;
  std::function<bool()> versionChecker_isAllowed;
  std::function<void(const std::string&, const std::string&, std::function<void()>)> Dialog_notice_Show_back_submit;
  std::function<eng::Task<void>()> json_get_online;
  std::function<void()> Shop_Pre;
  std::function<void()> ads_Pre;
  std::function<void()> Tutorial_Pre;
  std::function<eng::Task<void>()> userData_Load;
  std::function<void()> anal_amplitude_Init;
  // The preparations of the screens and services, by name, in the order they run.
  std::vector<std::pair<std::string, std::function<void()>>> preparations;
  std::function<void()> cheat_Init;
  std::function<void()> Title_Login_complete;

  static startup_calls defaults();
};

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
