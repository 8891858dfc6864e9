// The bank's keypad: up to four digits typed into an amount that moves the deposit slider.
#pragma once
#include <string>

#include "platform/core/object.h"

namespace eng {
class Label;
}

namespace game {

class Bank_input {
 public:
  static constexpr int kMaxDigits = 4;

  static inline eng::Ref<eng::GameObject> tr, trKeys;
  static inline eng::Ref<eng::Label> t_num;
  // The typed entry; "0" when empty.
  static inline std::string selected_strNum = "0";

  // Start-up: binds the keypad and hides it.
  static void Pre();
  static void Show();
  static void Hide();
  static void Press_num(int num);
  static void Press_del();
  // Moves the slider to the entry and closes, or refuses with toast 347 and stays open.
  static void Press_submit();
  static void Press_close();
  static void SetUI_num();
  // The entry as a number, and whether it is a deposit the bank can take now.
  static int Number();
  static bool isAllowed(int n);

  static bool Bind();
  static void Reset();
};

}  // namespace game
