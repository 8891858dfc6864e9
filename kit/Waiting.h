// The busy overlay: a layer over the whole UI that takes every touch while an asynchronous action
// runs, with a spinner and "Wait Please..." or fully transparent. Shared by the actions that show it.
#pragma once
#include <string_view>

#include "platform/core/object.h"

namespace game {

class Waiting {
 public:
  static constexpr const char* kTemplate = "prefab/ui/waiting";
  static constexpr const char* kText = "Wait Please...";

  // The overlay on screen, or none; there is at most one.
  static inline eng::Ref<eng::GameObject> ob;

  // Shows the overlay with spinner and text for one more action. The text argument is not shown:
  // every caller's wait reads "Wait Please...".
  static void Show(std::string_view str);
  static void Show_processing() { Show({}); }
  // Shows it transparent for one more action: nothing visible, every touch still taken.
  static void Show_trans();
  // One action that showed the overlay has ended. The overlay goes when the last of them ends, so
  // touches stay blocked while another action still runs. Without an overlay it does nothing.
  static void Hide();

  // How many actions hold the overlay up now.
  static int holders();
  static void Reset();
};

}  // namespace game
