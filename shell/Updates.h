// The update notice window and the support mail.
#pragma once
#include <string>

#include "platform/core/object.h"

namespace eng {
class Label;
}

namespace game {

class Updates {
 public:
  static inline eng::Ref<eng::GameObject> tr;
  static inline eng::Label* t_desc = nullptr;
  static inline eng::Label* t_discord = nullptr;
  static inline eng::Label* t_btn_quit = nullptr;

  // Start-up: finds the window and hides it at each battle start.
  static void Pre();
  static void OnIngameInit();
  // Fills the notice and shows it; its button quits the app.
  static void Show();
  static void Press_quit();
  static void Reset();
};

class EmailSender {
 public:
  static inline std::string fixedTitle, fixedContent;

  // Opens a mail to support with the player's id and the app version.
  static void Send();
  // The mailto address for a subject and body, each escaped so that spaces read "%20" and a "+"
  // stays a "+".
  static std::string MailtoUrl(const std::string& address, const std::string& subject, const std::string& body);
};

}  // namespace game
