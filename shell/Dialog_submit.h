// Stand-in for the submit dialog until the dialogs are built: nothing is shown.
#pragma once
#include <string>

namespace game {

class Dialog_submit {
 public:
  static void Show(const std::string& title, const std::string& desc, const std::string& type) {}
};

}  // namespace game
