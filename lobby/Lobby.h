// The lobby between battles: the focused leader whose save section every per-leader value uses,
// the lobby window and its buttons, the battle start and the leader level-up check.
#pragma once
#include <functional>
#include <string>
#include <utility>

#include "data/userData_ingame.h"
#include "platform/core/object.h"
#include "platform/core/task.h"

namespace eng {
class Button;
}

namespace game {

// What the lobby calls of screens built elsewhere. The defaults are the real operations where
// they exist; tests swap in recorders.
struct lobby_calls {
  // Starts a battle with the focused leader and the selected map.
  std::function<void()> Ingame_Continue;
  // The HUD in its lobby form (battle HUD hidden, menu bar shown).
  std::function<void()> Hud_ui_Set_forLobby;
  // Hides the bubble of the HUD's rank button.
  std::function<void()> Hud_Hide_btnRank;
  // Reports a level reached to analytics.
  std::function<void(int)> anal_Tracking_endLevel;
  // The badges the lobby refreshes each time it opens.
  std::function<void()> Dialog_attendance_Check_new;
  std::function<void()> Quest_Check_new;
  std::function<void()> Fund_Check_new;
  std::function<void()> Pass_Check_new;
  std::function<void()> Bank_Check_new;

  static lobby_calls defaults();
};

class Lobby {
 public:
  static constexpr const char* key_LOBBY = "lobby";

  // The leader every per-leader accessor addresses, in the lobby and in battle.
  // The save model keys its per-leader sections on this; it lives with the save model.
  static inline int& focused_leaderId = userData_ingame::focused_leaderId;
  // The map the lobby's map card shows.
  static inline int focused_mapId = 0;
  static inline bool isPress_unlockLeader = false;

  // "window/lobby" and its parts, bound by Pre.
  static inline eng::Ref<eng::GameObject> tr;
  static inline eng::Ref<eng::GameObject> objList_leader, objList_tech, objList_map;
  // Handles: the refresh that shows or hides them runs after the level-up check's waits.
  static inline eng::Ref<eng::Button> btn_conquest, btn_upgradeLeader, btn_unlockLeader, btn_map;

  // The focused leader's experience towards the next level; writing it does not save.
  static int exp();
  static void set_exp(int value);

  // Start-up: binds the window and the list windows, prepares the leader panel, the research
  // slots and the map card, wires the buttons and hides the window.
  static void Pre();
  // Opens the lobby for the selected leader: music, scene state, refresh, window key, badges,
  // HUD lobby form, quests, tutorial, speech tip, then the level-up check and the last badges.
  // Not awaited by its callers.
  static eng::Task<void> Show();
  static eng::Task<void> Init();
  // Refreshes what depends on the focused leader and map; awaits the currency labels.
  static eng::Task<void> SetUI();
  // The start, upgrade, map and unlock buttons and the lock overlay, by whether the focused
  // leader is owned.
  static void SetUI_btns();
  // The battle start: the window goes and the research timers stop; nothing when not open.
  static void Hide();

  // Turns the focused leader's experience into levels and pays each level once (see the .cpp).
  static eng::Task<void> Check_levelup();
  // The same for one leader, whoever is focused meanwhile.
  static eng::Task<void> Check_levelup(int leaderId);

  static void Press_conquest();
  static void Press_map();
  static void Press_info();
  static void Press_myResearch();
  static void Press_upgradeLeader();
  static eng::Task<void> Press_unlockLeader();
  // Selects the focused leader (saving only when it changes), then starts the battle.
  static void Set_startConquest();

  // The leader table's "price" as its currency and amount texts ("gem.500" gives "gem" and "500");
  // a bare amount is a gem amount.
  static std::pair<std::string, std::string> LeaderPrice(int leaderId);
  // Whether the leader is in the owned list.
  static bool isOwned(int leaderId);
  static bool isOwned() { return isOwned(focused_leaderId); }
  // The idea-piece tip and the rank button's bubble, closed by most lobby buttons.
  static void Close_tips();

  static lobby_calls& calls();
  // The composition root adds the calls into other layers; Reset returns to them.
  static void install_calls(lobby_calls c);
  static void Reset();
};

// Points the per-leader accessors at one leader for a stretch of code with no wait in it, so a
// task started for a leader keeps reading and writing that leader's section when the player pages
// to another one meanwhile.
class LeaderScope {
 public:
  explicit LeaderScope(int leaderId) : saved_(Lobby::focused_leaderId) { Lobby::focused_leaderId = leaderId; }
  ~LeaderScope() { Lobby::focused_leaderId = saved_; }
  LeaderScope(const LeaderScope&) = delete;
  LeaderScope& operator=(const LeaderScope&) = delete;

 private:
  int saved_;
};

// Holds a re-entry guard for a scope: set on entry, cleared however the task leaves it (done,
// refused, failed or cancelled), so a failure never blocks its button for the rest of the run.
class BusyFlag {
 public:
  explicit BusyFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~BusyFlag() { flag_ = false; }
  BusyFlag(const BusyFlag&) = delete;
  BusyFlag& operator=(const BusyFlag&) = delete;

 private:
  bool& flag_;
};

}  // namespace game
