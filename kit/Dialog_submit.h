// The submit dialog: a title, a text and one OK button whose action depends on a type ("quit" quits).
#pragma once
#include <string>

#include "platform/core/object.h"

namespace eng {
class Label;
}

namespace game {

class Dialog_submit {
 public:
  static inline eng::Ref<eng::GameObject> tr;
  static inline eng::Label* t_title = nullptr;
  static inline eng::Label* t_desc = nullptr;
  static inline std::string dialog_type;

  static void Show(const std::string& title, const std::string& desc, const std::string& type);
  // "quit" quits the app; every type then hides the dialog.
  static void Press_ok();
  static void Hide();

  static bool isShow();
  static void Reset();
};

}  // namespace game
