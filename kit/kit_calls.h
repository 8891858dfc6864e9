// What the kit asks of the layers above it: texts, the player's settings, saves and the daily reset.
// The composition root fills these; until then each answers a neutral value and does nothing.
#pragma once
#include <functional>
#include <string>

namespace game {

struct kit_calls {
  // The language table's text by id in the player's language.
  std::function<std::string(int)> strUI = [](int) { return std::string(); };
  // The player's language code ("en", "kr", ...).
  std::function<std::string()> language = [] { return std::string("en"); };
  std::function<bool()> isSfx = [] { return true; };
  std::function<bool()> isBgm = [] { return true; };
  // The map the battle music follows.
  std::function<int()> selectedMapId = [] { return 0; };
  // Writes the save model to its file.
  std::function<void()> userData_Save = [] {};
  // The game loop's save of the progress, before play stops on a lost connection.
  std::function<void()> Ingame_SaveProgress = [] {};
  // The chain gifts' check of a new server day.
  std::function<void()> ChainAds_CheckInitializeDaily = [] {};
  // The quests' one hook: every other part advances a quest through it.
  std::function<void(int)> Quest_Progress = [](int) {};
  // The bank's badge check, which the clock runs while play has started.
  std::function<void()> Bank_Check_new = [] {};

  // The calls in use; Reset of a service never changes them.
  static kit_calls& get();
  // Sets the calls in use (the composition root, or a test).
  static void install(kit_calls calls);
};

// Advances quest `questId` (the quests' Progress), from any layer.
inline void Quest_Progress(int questId) { kit_calls::get().Quest_Progress(questId); }

}  // namespace game
