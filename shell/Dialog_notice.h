// Stand-in for the notice dialog until the dialogs are built: nothing is shown.
#pragma once
#include <functional>
#include <string>

namespace game {

class Dialog_notice {
 public:
  // Shows the notice without its cancel button; OK runs `action` and closes it.
  static void Show_back_submit(const std::string& strTitle, const std::string& strDesc, std::function<void()> action) {}
};

}  // namespace game
