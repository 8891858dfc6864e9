// The system dialog: created from its own template on the dialog layer, with texts built in for the
// device's language, for messages that may come before the language table.
#pragma once
#include "platform/core/object.h"

namespace game {

class Dialog_system {
 public:
  static constexpr const char* kTemplate = "prefab/ui/dialog_system";
  // The dialog object on screen, or none.
  static inline eng::Ref<eng::GameObject> ob;

  static bool isShow() { return static_cast<bool>(ob); }
  // Hides and destroys the dialog on screen.
  static void Hide();

  static void Show_internetConnected();
  static void Show_noInternet();
  // OK quits the app.
  static void Show_error();
  // OK opens the store page and quits.
  static void Show_versionUpdate();

  static void Reset();
};

}  // namespace game
