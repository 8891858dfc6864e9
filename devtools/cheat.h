// The developer console of builds whose configuration enables it: the backquote key opens the
// "cheatHelp" view, typed keys build a command line and Enter runs it as cheat commands.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace eng {
class Label;
}

namespace game {

// What the console does to the running battle, which it cannot include.
struct cheat_calls {
  // Spawns unit `id` for team 0 (allies) or 1 (enemies); false when nothing was spawned.
  std::function<bool(int team, int id)> Make_newUnit = [](int, int) { return false; };
  // Every live ally's hit points to its maximum, or to `hp`.
  std::function<void()> Heal_allies = [] {};
  std::function<void(float hp)> Set_allies_hp = [](float) {};
  std::function<int()> coin = [] { return 0; };
  std::function<void(int)> set_coin = [](int) {};
  // Builds the battle map's navigation mesh again with what stands on the map now.
  std::function<bool()> Rebuild_nav = [] { return false; };
};

class cheat : public eng::Component {
 public:
  static constexpr const char* kKey = "cheat";
  static constexpr const char* kPrompt = "> ";
  // The obstacle "block" puts on the battle map.
  static constexpr const char* kTreeTemplate = "prefab/map_obj/tree";

  static inline eng::Ref<eng::GameObject> tr;
  static inline eng::Ref<eng::Label> t_inputStr, t_key;
  static inline bool isGdpr = false;
  static inline std::vector<int> card_first, card_second;
  static inline std::vector<std::string> inputStr;
  // True while the console view is open and takes keys; the back key is ignored meanwhile.
  static inline bool isInput = false;
  static inline bool isShield = false;
  // Researches finish without a gem payment while set ("cheat on").
  static inline bool isCheat = false;
  static inline std::string cheatPass;
  static inline std::vector<std::string> commands;

  // Binds the view, clears the switches, fills the help list and empties the input line.
  static void Init();
  // The developer flag is on and no window but the lobby (or the console itself) is open.
  static bool isAbleInput();
  // Runs the typed line as commands, then resets the line to the prompt.
  static void CheckKey();
  // Appends the piece of an accepted key name; other keys are ignored.
  static void AddInputCharacter(const std::string& key);
  // Hides the eleven battle controls of the HUD ("hide ui"); Show_battleUI brings them back.
  static void Hide_battleUI();
  static void Show_battleUI();

  // The line as typed, without prompts.
  static std::string line();

  void Update() override;
  const char* type_name() const override { return "cheat"; }

  static cheat_calls& calls();
  static void install_calls(cheat_calls c);
  static void Reset();

 private:
  static void toggle();
  static void reset_line();
  static void show_line();
};

}  // namespace game
