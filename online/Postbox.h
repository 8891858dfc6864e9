// The mailbox shell: opens and closes its window and keeps the row template; it lists no mail.
#pragma once
#include "platform/core/object.h"

namespace game {

class Postbox {
 public:
  static constexpr const char* kKey = "postbox";
  static constexpr const char* kPath = "game/window/window_postbox";

  static inline eng::Ref<eng::GameObject> tr, trLayout, trContent, item;

  // Binds the window, wires its close button and parks the row template.
  static void Pre();
  static void Show();
  static void Press_close();
  static void OnHide();
  static void OnPlay();
  static void OnIngameInit() {}

  static void Reset();
};

}  // namespace game
