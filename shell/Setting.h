// The settings window: music and effects switches, the ten languages, support mail, help pages and
// quit; opened in a battle it pauses the battle and its quit leaves the battle as a loss.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/object.h"

namespace game {

// What the window calls outside the shell; tests swap in recorders.
struct setting_calls {
  // The HUD back in battle or lobby mode after the window closes.
  std::function<void()> Hud_ui_Set_forIngame;
  std::function<void()> Hud_ui_Set_forLobby;
  // Labels that take the new language at once.
  std::function<void()> Lobby_SetUI;
  std::function<void()> Hud_SetUI_battleLabel;
  // Leaves the battle as a loss with no revive offer.
  std::function<void()> StageManager_Quit;
  std::function<void()> App_quit;

  static setting_calls defaults();
};

// Fills the window's labels and switch icons.
class Setting_ui : public eng::Component {
 public:
  const char* type_name() const override { return "Setting_ui"; }
  void SetUI();
};

// The two sound switches.
class Setting_sound {
 public:
  static void Toggle_bgm();
  static void Toggle_sfx();
};

// The support mail and the help pages.
class Setting_contact {
 public:
  static void Press_email();
  static void Press_info();
};

class Setting {
 public:
  static constexpr std::array<const char*, 10> kLanguages = {"en", "kr", "jp", "hk", "pt",
                                                              "es", "pl", "de", "fr", "ru"};
  static constexpr const char* kSwitchOn = "ui/btn_switch_on";
  static constexpr const char* kSwitchOff = "ui/btn_switch_off";

  static inline eng::Ref<eng::GameObject> tr, trLayout, trContent;
  static inline Setting_ui* ui = nullptr;

  // Start-up: binds and wires the window, hides it, marks the current language.
  static void Pre();
  static void Show();
  // Closes the window when it is open, resuming a battle it paused.
  static void OnHide();
  static void Press_close();
  static void Press_bgm();
  static void Press_sfx();
  // Outside a battle quits the app; in a battle, the battle ends as a loss.
  static void Press_quit();
  static void Set_language(const std::string& code);

  static eng::GameObject* content(std::string_view path);
  static setting_calls& calls();
  static void Reset();
};

}  // namespace game
