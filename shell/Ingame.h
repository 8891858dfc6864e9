// The game loop: the end of start-up, the back key, the per-frame event, the saves when the app
// loses focus, pauses or quits (with the cloud upload on pause), and the one-second tick.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/task.h"

namespace game {

// Raises states.OnTickSec once per second of unscaled time, at most once a frame.
class Ingame_timer : public eng::Component {
 public:
  float timer = 0;
  bool isTimerTickSec = false;
  float tickValue = 0;
  float tempTime = 0;
  // The play clock kept under the preference key "ingame_time".
  std::map<std::string, int32_t> timeData;

  void Pre();
  void Update() override;
  void OnDestroy() override;
  const char* type_name() const override { return "Ingame_timer"; }
};

// What the back key does, given the open windows and who is listening.
struct BackKeyAction {
  enum Kind { Nothing, OpenSetting, CloseWindow } kind = Nothing;
  std::string key;  // the window to close
  bool operator==(const BackKeyAction&) const = default;
};

// The save hooks of the game loop; tests swap in fakes.
struct ingame_calls {
  std::function<void()> que_resource_Save;
  std::function<void()> userData_Save;
  std::function<eng::Task<bool>()> nanoo_data_Upload;
  std::function<bool()> nanoo_data_Clear_localData_ifUploaded;

  static ingame_calls defaults();
};

class Ingame : public eng::Component {
 public:
  static inline eng::Ref<Ingame_timer> timer;

  // Adds and starts the tick, prepares the battle input and windows.
  static void Pre();
  // The end of start-up: the system-loaded event, the title, the daily chain-gift check.
  static void Ready();

  // The back key's choice. It acts only when the tutorial is finished and the console is not
  // taking input; it opens the settings when no window (or only the lobby) is open or nothing
  // listens to OnHideWindowsAll, else closes the first window of a fixed order of keys.
  static BackKeyAction ChooseBackKeyAction(const std::vector<std::string>& opened, bool hideAllHasListeners,
                                           bool tutorialClear, bool consoleInput);
  // Carries out a choice.
  static void Apply(const BackKeyAction& action);

  // Saves the pending currency queue, then the model; only while in play (after the title).
  static void SaveProgress();

  // Uploads the save; on success deletes the local file, but only while the upload covers it, so a
  // save written meanwhile stays. nanoo_data runs the uploads one at a time.
  static eng::Task<void> Upload_data();

  // App events: focus lost, paused (which also uploads) and quitting all save the progress.
  static void OnApplicationFocus(bool focus);
  static void OnApplicationPause(bool pause);
  static void OnApplicationQuit();

  static ingame_calls& calls();
  // Uploads started and not yet finished, waiting ones included.
  static int uploads_in_flight();

  // The lobby's start button: opens a battle with the focused leader on the selected map.
  static void Continue();
  // Closes every window, raises the battle's init and language events and starts the stage.
  static void ProcessGame();

  static void Reset();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  const char* type_name() const override { return "Ingame"; }
};

}  // namespace game
