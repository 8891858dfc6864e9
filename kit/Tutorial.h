// The tutorial: numbered steps shown as panels on the tutorial layer; the gates that advance them
// live in the buttons that own each action.
#pragma once
#include <functional>
#include <string>

#include "platform/core/object.h"
#include "platform/core/task.h"

namespace game {

// What the tutorial calls of the layers above the kit; the composition root fills it, tests swap in
// recorders.
struct tutorial_calls {
  std::function<void()> Units_PauseMoving = [] {};
  std::function<void()> Units_Set_unselectUnitAll = [] {};
  // Reports the tutorial's end to analytics.
  std::function<void()> anal_TutorialEnd = [] {};
  // Adds the coin maker to "_system" and starts it, when it has none.
  std::function<void()> CoinMaker_Ensure = [] {};
  // Whether the account section holds "IS_TUTORIAL".
  std::function<bool()> isFinishedInSave = [] { return false; };
  // Records "IS_TUTORIAL" in the account section and saves.
  std::function<void()> Record_finished = [] {};
  // A step's text from the tutorial table.
  std::function<std::string(int)> desc = [](int) { return std::string(); };
  // The step the saved progress stands at, for a lobby opening with the tutorial unfinished.
  std::function<int()> resumeStep = [] { return 0; };
};

class Tutorial {
 public:
  static constexpr const char* KEY_IS_TUTORIAL = "tutorial_is_tutorial";
  // The last step that has a panel in the layer.
  static constexpr int kLastStep = 17;

  static inline int processId = 0;
  static inline eng::Ref<eng::GameObject> tr;
  // Set during steps 10 and 11 by the production windows, during 12 by the upgrade window.
  static inline bool isProduceUnit = false;
  static inline bool isProduceBase = false;
  static inline bool isUpgradeAtt = false;
  static inline bool isUpgradeHp = false;
  // Whether the store held the legacy tutorial marker before this build wrote its own marker:
  // a migrated player's finished tutorial comes from here, never from the marker itself.
  static inline bool hadLegacyMarker = false;

  // Start-up: binds and hides the layer, step 0, flags cleared, the step panels hidden.
  static void Pre();
  // Finished exactly when the account section holds "IS_TUTORIAL".
  static bool isTutorialClear();
  // Each time the lobby opens while the tutorial is not finished: shows the step the saved
  // progress stands at (step 0 for a new player), so a player who left midway can go on.
  static void OnShow();
  // Shows step `id`'s panel with its text. Does nothing once finished; a step without a panel
  // only changes processId.
  static void Show(int id);
  // The next step (7 goes to 9); past 16 it finishes the tutorial.
  static void Show_next();
  // A panel's next button.
  static void Press_textbox(int step);
  // Hides the layer (a gate opening a window of its own).
  static void OnHide();
  // Finishes the tutorial: alert 80, "IS_TUTORIAL" saved, the coin maker. Runs once however often
  // it is reached.
  static eng::Task<void> Set_complete();
  static void OnReset_system();

  // The panel of a step, or null.
  static eng::GameObject* panel(int step);
  static tutorial_calls& calls();
  static void install_calls(tutorial_calls c);
  static void Reset();

  // Set when the finish begins, so a second reach does nothing.
  static inline bool completing_ = false;
};

}  // namespace game
