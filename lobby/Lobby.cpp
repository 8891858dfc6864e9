/*
 * Runs the lobby window: binds it at start-up, opens and closes it, answers its buttons and turns
 * experience into levels. Pre has to run first, because showing, refreshing and hiding work
 * through the handles it stores. Show goes through Init to SetUI, which refreshes the leader
 * panel, map card, research slots and buttons, then runs the level-up check, which ends in another
 * SetUI. These steps share focused_leaderId, which paging can change during a wait, so waiting
 * code keeps its own leader id. Calls to some other screens go through the replaceable table
 * behind g_calls.
 */
#include "lobby/Lobby.h"

#include <algorithm>
#include <climits>

#include "data/Resource.h"
#include "data/json.h"
#include "data/json_config.h"
#include "data/json_leader.h"
#include "data/json_levelReward.h"
#include "data/json_upgrade_item.h"
#include "data/userData.h"
#include "kit/Dialog.h"
#include "kit/FxQueueManager.h"
#include "kit/Sound.h"
#include "kit/Tutorial.h"
#include "kit/debug.h"
#include "kit/kit_calls.h"
#include "kit/reset_registry.h"
#include "kit/seam.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/ui_bind.h"
#include "kit/v.h"
#include "lobby/Dialog_collection.h"
#include "lobby/Lobby_leader.h"
#include "lobby/Lobby_leader_info.h"
#include "lobby/Lobby_map.h"
#include "lobby/Lobby_tech.h"
#include "lobby/Lobby_upgrade_list.h"
#include "lobby/MyResearch.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace game {
namespace {

Seam<lobby_calls> g_seam{lobby_calls::defaults()};
// Bound once, so g_seam must stay defined above it, and an installed table reaches the code below
// only through this same object.
lobby_calls& g_calls = g_seam.calls();


// Finds a window under the UI root and hides its layout, so it starts closed. A missing window is
// logged and gives an empty handle, and start-up goes on.
eng::Ref<eng::GameObject> bind_window(const char* path) {
  eng::GameObject* uiRoot = v::trUI();
  eng::GameObject* o = uiRoot ? uiRoot->find(path) : nullptr;
  if (!o) eng::Log::warn(std::string("Lobby: no window \"") + path + "\" under the UI root");
  tool::HideLayout(o);
  return o ? o->ref() : eng::Ref<eng::GameObject>{};
}

// A dead handle is skipped. The caption is written only when the button is shown, and caption 0
// leaves the label as it is.
void set_button(const eng::Ref<eng::Button>& ref, bool on, int caption) {
  eng::Button* b = ref.get();
  if (!b) return;
  b->game_object().set_active(on);
  if (on && caption) ui::set_label(&b->game_object(), "t", json::strUI(caption));
}

// The gate of a tutorial-bound button: open once the tutorial is finished, or at its one step.
bool gate(int step) { return Tutorial::isTutorialClear() || Tutorial::processId == step; }

}  // namespace

// Each entry is an empty lambda rather than left unset, because calling an unset std::function
// throws. The lobby can therefore run before install_calls has been used.
lobby_calls lobby_calls::defaults() {
  return lobby_calls{
      .Ingame_Continue = [] {},
      .Hud_ui_Set_forLobby = [] {},
      .Hud_Hide_btnRank = [] {},
      .anal_Tracking_endLevel = [](int) {},
      .Dialog_attendance_Check_new = [] {},
      .Quest_Check_new = [] {},
      .Fund_Check_new = [] {},
      .Pass_Check_new = [] {},
      .Bank_Check_new = [] {},
  };
}

lobby_calls& Lobby::calls() { return g_calls; }
// Takes a whole table, not single entries: an entry left unset in it would throw at its first
// call.
void Lobby::install_calls(lobby_calls c) { g_seam.install(std::move(c)); }

int Lobby::exp() { return userData::exp_leader(); }
void Lobby::set_exp(int value) { userData::set_exp_leader(value); }

// Splits at the first dot only. A leader without a table row gives "gem" with an empty amount, not
// an error.
std::pair<std::string, std::string> Lobby::LeaderPrice(int leaderId) {
  const Record* row = json_leader::data().find(tool::StrN(leaderId));
  const std::string price = row ? std::string(row->text("price")) : std::string();
  const size_t dot = price.find('.');
  if (dot == std::string::npos) return {"gem", price};
  return {price.substr(0, dot), price.substr(dot + 1)};
}

bool Lobby::isOwned(int leaderId) {
  const std::vector<int> owned = userData::myLeaderIds();
  return std::find(owned.begin(), owned.end(), leaderId) != owned.end();
}

void Lobby::Close_tips() {
  Lobby_leader::Hide_tip_ideaPiece();
  g_calls.Hud_Hide_btnRank();
}

void Lobby::Pre() {
  eng::GameObject* uiRoot = v::trUI();
  eng::GameObject* lobby = uiRoot ? uiRoot->find("window/lobby") : nullptr;
  if (!lobby) eng::Log::error("Lobby: no window \"window/lobby\" under the UI root");
  // Stored before Lobby_leader::Pre runs, since that method looks up its labels, bars and arrows
  // through Lobby::tr.
  tr = lobby ? lobby->ref() : eng::Ref<eng::GameObject>{};
  objList_leader = bind_window("window/lobby_upgrade");
  objList_tech = bind_window("window/lobby_tech");
  objList_map = bind_window("window/lobby_map");

  Lobby_leader::Pre();
  Lobby_tech::Pre();
  Lobby_map::Pre();

  btn_conquest = ui::ref<eng::Button>(lobby, "layout/btns/btn_conquest");
  btn_upgradeLeader = ui::ref<eng::Button>(lobby, "layout/btns/btn_upgradeLeader");
  btn_unlockLeader = ui::ref<eng::Button>(lobby, "layout/btns/btn_unlockLeader");
  btn_map = ui::ref<eng::Button>(lobby, "layout/btns/btn_map");
  ui::wire(lobby, "layout/btns/btn_conquest", &Lobby::Press_conquest);
  ui::wire(lobby, "layout/btns/btn_upgradeLeader", &Lobby::Press_upgradeLeader);
  // Unlocking waits on the gem count, and a click handler cannot await, so the handler spawns the
  // task.
  ui::wire(lobby, "layout/btns/btn_unlockLeader", [] { eng::spawn(Press_unlockLeader()); });
  ui::wire(lobby, "layout/leader/btn_myResearch", &Lobby::Press_myResearch);
  ui::wire(lobby, "layout/leader/btn_info", &Lobby::Press_info);
  ui::wire(lobby, "layout/btns/btn_map", &Lobby::Press_map);
  tool::HideLayout(lobby);
}

eng::Task<void> Lobby::Show() {
  Sound::PlayBgm("lobby");
  states::stateScene = "lobby";
  focused_leaderId = userData::selectedLeaderId();
  co_await Init();
  // The test keeps the key in the list once, even when Show runs again while the lobby is open.
  // Hide relies on this key to know that there is something to close.
  if (!states::isOpened(key_LOBBY)) states::openedWindows.push_back(key_LOBBY);
  tool::ShowLayout(tr.get());
  // The currency labels show the lobby's counters once the window key is in.
  eng::spawn(Resource::SetUI());
  g_calls.Dialog_attendance_Check_new();
  Dialog_collection::Check_new();
  g_calls.Quest_Check_new();
  MyResearch::Check_new();
  g_calls.Hud_ui_Set_forLobby();
  for (int q : {19, 20, 21, 22}) Quest_Progress(q);
  if (!Tutorial::isTutorialClear()) Tutorial::OnShow();
  Lobby_leader_speech::Check_first();
  // Awaited, so the three badge checks below run after any new levels have been saved and paid.
  co_await Check_levelup();
  g_calls.Fund_Check_new();
  g_calls.Pass_Check_new();
  g_calls.Bank_Check_new();
}

// Takes the focus back from the save, so a leader that was only paged to, and never selected, is
// dropped when the lobby opens again.
eng::Task<void> Lobby::Init() {
  focused_leaderId = userData::selectedLeaderId();
  focused_mapId = userData::selectedMapId();
  co_await SetUI();
}

eng::Task<void> Lobby::SetUI() {
  // Spawned, not awaited: the panel waits for the idea-piece count, and the map, slots and buttons
  // need not wait with it. It checks by itself whether the player has paged on.
  eng::spawn(Lobby_leader::SetUI());
  Lobby_map::SetUI();
  Lobby_tech::SetUI();
  SetUI_btns();
  MyResearch::SetUI();
  co_await Resource::SetUI();
}

// The two states exclude each other: an owned leader shows conquest, upgrade and map, any other
// shows unlock with its price and the lock overlay.
void Lobby::SetUI_btns() {
  const bool owned = isOwned();
  set_button(btn_conquest, owned, 86);
  set_button(btn_upgradeLeader, owned, 2016);
  set_button(btn_map, owned, 34);
  set_button(btn_unlockLeader, !owned, 2011);
  if (eng::Button* b = btn_unlockLeader.get(); b && !owned)
    ui::set_label(&b->game_object(), "t_price", tool::StrN(json_leader::price(focused_leaderId)));
  ui::set_active(tr.get(), "layout/lock", !owned);
}

void Lobby::Hide() {
  if (!states::isOpened(key_LOBBY)) return;
  std::erase(states::openedWindows, std::string(key_LOBBY));
  Lobby_tech::Pause();
  tool::HideLayout(tr.get());
}

// The id is passed by value, so paging during the waits does not move the check to another leader.
eng::Task<void> Lobby::Check_levelup() { co_await Check_levelup(focused_leaderId); }

// Each level gained is written and saved before its currencies are queued: the save and the queue
// are separate files, so a kill between them must find the level taken (its pay lost at worst)
// rather than still to take, which the next start would pay again. The ceiling saturates instead
// of overflowing, so the loop ends.
eng::Task<void> Lobby::Check_levelup(int leaderId) {
  bool gained = false;
  const int piecesPerLevel = tool::ToInt(json_config::value("increase_ideapiece_levelup"));
  // One pass per level. With 350 experience and a ceiling of 100, the first pass leaves 250 of
  // 200, the second 50 of 400, and the third stops: two levels gained.
  while (true) {
    // Declared outside the block below because the pays are queued after the scope has ended; the
    // block only collects them.
    std::vector<std::pair<const char*, int>> pays;
    int level = 0;
    int newItem = -1;
    {
      // The inner block ends before the first co_await, so the player's focus is restored before
      // other code can run.
      LeaderScope scope(leaderId);
      // Without a section the writes below land nowhere and the loop would never end.
      if (!userData_ingame::focused()) break;
      int exp = Lobby::exp();
      int max = userData::exp_max_leader();
      if (max < 1) max = 1;  // a damaged ceiling would never be passed
      if (exp < max) break;
      gained = true;
      exp -= max;
      level = userData::levelID_leader() < INT_MAX ? userData::levelID_leader() + 1 : INT_MAX;
      // The ceiling doubles up to 1073741823, which gives 2147483646; anything higher becomes
      // INT_MAX, as doubling it would overflow.
      max = max > INT_MAX / 2 ? INT_MAX : max * 2;
      set_exp(exp);
      userData::set_levelID_leader(level);
      userData::set_exp_max_leader(max);
      pays.emplace_back("IDEA_PIECE", piecesPerLevel);
      const std::string item = json_levelReward::unlockUpgradeItem(level);
      if (!item.empty()) {
        const Record* row = json_upgrade_item::data_byKey().find(item);
        if (!row) {
          eng::Log::error("Lobby.Check_levelup: level " + tool::StrN(level) + " unlocks \"" + item +
                          "\", which has no upgrade item");
        } else {
          const int id = tool::ToInt(row->text("id"));
          std::vector<int> unlocked = userData::unlocked_upgrade_itemIds();
          // An item that is already unlocked is not added twice, and newItem stays -1, so no list
          // row is made for it.
          if (std::find(unlocked.begin(), unlocked.end(), id) == unlocked.end()) {
            unlocked.push_back(id);
            userData::set_unlocked_upgrade_itemIds(unlocked);
            newItem = id;
          }
        }
      }
      // A level without a reward row still pays its idea pieces; only the ideas and gems depend on
      // the row.
      if (json_levelReward::data().contains(tool::StrN(level))) {
        pays.emplace_back("IDEA", json_levelReward::idea(level));
        pays.emplace_back("GEM", json_levelReward::gem(level));
        debug::show("-------------------------------- LEVEL UP : " + tool::StrN(level));
      }
      userData::Save();
    }
    g_calls.anal_Tracking_endLevel(level);
    std::vector<eng::Task<bool>> queued;
    for (const auto& [key, amount] : pays) queued.push_back(Resource::Increase(key, amount));
    for (auto& pay : queued) co_await pay;
    // Id 0 counts as a real item; only -1 means that nothing new was unlocked.
    if (newItem >= 0) {
      // The list shows the focused leader; a row for another leader's item would be wrong there.
      if (focused_leaderId == leaderId) co_await Lobby_upgrade_list::Make_item(newItem);
      Fx::Show_levelup(newItem);
    }
  }
  // Runs even when no level was gained. The sound below plays once, however many levels were
  // taken.
  co_await SetUI();
  if (gained) Sound::Playsfx("levelup");
}

void Lobby::Press_conquest() {
  Sound::Playsfx("click");
  // The click sound comes before the gate, so a press the tutorial refuses is still heard.
  if (!gate(9)) return;
  Set_startConquest();
  if (!Tutorial::isTutorialClear()) Tutorial::OnHide();
}

void Lobby::Press_map() {
  Lobby_map::Press_map();
  Close_tips();
  Sound::Playsfx("click");
}

void Lobby::Press_info() {
  Sound::Playsfx("click");
  if (!gate(8)) return;
  Lobby_leader_info::Show();
  Close_tips();
  if (!Tutorial::isTutorialClear()) Tutorial::OnHide();
}

void Lobby::Press_myResearch() {
  Sound::Playsfx("click");
  if (!gate(5)) return;
  // An open upgrade list is closed before the research window is shown.
  if (states::isOpened(Lobby_upgrade_list::key)) Lobby_upgrade_list::OnHide();
  MyResearch::Show();
  Close_tips();
  if (!Tutorial::isTutorialClear()) Tutorial::OnHide();
}

void Lobby::Press_upgradeLeader() {
  Sound::Playsfx("click");
  Close_tips();
  if (!gate(6)) return;
  // Read before the list opens, so the step forward depends on the tutorial's state at the click
  // and not on what Show may change.
  const bool advance = !Tutorial::isTutorialClear();
  eng::spawn(Lobby_upgrade_list::Show());
  if (advance) Tutorial::Show_next();
}

eng::Task<void> Lobby::Press_unlockLeader() {
  if (isPress_unlockLeader) co_return;
  // Set before the first wait and cleared on every way out, so a second click during the gem
  // lookup does nothing.
  BusyFlag busy(isPress_unlockLeader);
  Sound::Playsfx("click");
  Close_tips();
  if (isOwned()) co_return;
  const auto [currency, amount] = LeaderPrice(focused_leaderId);
  if (currency != "gem") co_return;
  const int leader = focused_leaderId;
  const int gems = co_await Resource::getValue("GEM");
  // The price read above belongs to the leader focused at the click. If the player paged during
  // the wait, the dialog would open for another leader.
  if (focused_leaderId != leader) co_return;
  // Only an early check: the dialog's buy step spends through Resource::Decrease and grants
  // nothing if that is refused.
  if (gems < tool::ToInt(amount))
    Dialog::Show_alert(json::strUI(117));
  else
    Dialog::Show_unlockLeader();
}

void Lobby::Set_startConquest() {
  // The selection is stored before the battle call, so the battle and the next Init both find this
  // leader selected.
  if (userData::selectedLeaderId() != focused_leaderId) userData::set_selectedLeaderId(focused_leaderId);
  g_calls.Ingame_Continue();
  Close_tips();
}

// After this the window handles are empty, so Pre has to bind them again before the lobby can be
// shown.
void Lobby::Reset() {
  g_seam.reset();
  focused_leaderId = 0;
  focused_mapId = 0;
  isPress_unlockLeader = false;
  tr = objList_leader = objList_tech = objList_map = {};
  btn_conquest = btn_upgradeLeader = btn_unlockLeader = btn_map = {};
}

}  // namespace game
