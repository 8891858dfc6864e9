// The toast: a line at a fixed place telling why an action was refused. It fades out after a few
// seconds but counts as shown until tapped or cleared.
#pragma once
#include <string_view>

#include "platform/core/object.h"

namespace eng {
class Animator;
class Label;
}  // namespace eng

namespace game {

class Toast {
 public:
  static inline eng::Ref<eng::GameObject> tr;
  static inline eng::Ref<eng::GameObject> trLayout;
  static inline eng::Animator* anim = nullptr;
  static inline eng::Label* t = nullptr;
  static inline bool isShow = false;

  // Start-up: clears on OnClearToast, binds the node "toast", its button closes it, hidden.
  static void Pre();
  // Shows `_str` in the language font with the "show" animation and the sound "toast"; a toast
  // already up takes the new text. The style argument does not change anything.
  static void Show(std::string_view _str, std::string_view _sfxType = {});
  static void Hide();
  // Hides the toast only while it shows `_str`: a prompt that belongs to a finished step goes,
  // a toast raised since by something else stays.
  static void Hide_if(std::string_view _str);
  static void OnClearToast();

  static void Reset();
};

}  // namespace game
