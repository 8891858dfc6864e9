/*
 * Takes the game from start-up into battle and ties app events to saving. Pre has to run before
 * Ready, because Ready raises OnLoad_system and that event is what makes the timer load its play
 * clock. From then on Update handles the back key and raises the frame event, while the handlers
 * added in Awake lead focus loss, pause and quit into SaveProgress. Saves and uploads go through
 * the shared g_calls, which calls() exposes for replacement and Reset restores.
 */
#include "shell/Ingame.h"

#include <array>

#include "battle/Hud.h"
#include "battle/Result.h"
#include "battle/StageManager.h"
#include "battle/TouchSensor.h"
#include "battle/Units_produce_camp.h"
#include "battle/Units_produce_unit.h"
#include "battle/Units_upgrade.h"
#include "data/nanoo_data.h"
#include "data/prefs.h"
#include "data/userData.h"
#include "data/userData_que_resource.h"
#include "devtools/cheat.h"
#include "economy/ChainAds.h"
#include "economy/Quest.h"
#include "economy/Shop.h"
#include "kit/Tutorial.h"
#include "kit/debug.h"
#include "kit/reset_registry.h"
#include "kit/states.h"
#include "kit/v.h"
#include "lobby/Lobby_map_list.h"
#include "lobby/Lobby_tech_list.h"
#include "lobby/Lobby_upgrade_list.h"
#include "lobby/MyResearch.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "shell/Setting.h"
#include "shell/Title.h"

namespace game {
namespace {

constexpr const char* kPlayClockKey = "ingame_time";

// Pairs a window's key with the function that closes it. ChooseBackKeyAction and Apply read the
// same table, so a key that was chosen can also be carried out.
struct CloseOperation {
  const char* key;
  void (*close)();
};
// The back key closes the first of these that is open, whatever its place in the list.
constexpr std::array<CloseOperation, 11> kBackKeyOrder{{
    {"setting", &Setting::OnHide},
    {Lobby_map_list::key_MAP_LIST, &Lobby_map_list::OnHide},
    {Lobby_tech_list::key_RESEARCH_LIST, &Lobby_tech_list::OnHide},
    {"upgradeList", &Lobby_upgrade_list::OnHide},
    {MyResearch::key_MY_RESEARCH, &MyResearch::OnHide},
    {"quest", &Quest::OnHide},
    {"produce_unit", &Units_produce_unit::OnHide},
    {"produce_camp", &Units_produce_camp::OnHide},
    {"upgrade", &Units_upgrade::OnHide},
    {"shop", &Shop::OnHide},
    {"result", &Result::Press_close},
}};

ingame_calls g_calls = ingame_calls::defaults();
// Set in Awake so the static pause handler can start the upload on the component; empty before
// that and after Reset.
eng::Ref<Ingame> g_self;


bool contains(const std::vector<std::string>& list, std::string_view key) {
  for (const auto& k : list)
    if (k == key) return true;
  return false;
}

}  // namespace

ingame_calls ingame_calls::defaults() {
  return ingame_calls{
      .que_resource_Save = &userData_que_resource::Save,
      .userData_Save = &userData::Save,
      .nanoo_data_Upload = &nanoo_data::Upload,
      .nanoo_data_Clear_localData_ifUploaded = &nanoo_data::Clear_localData_ifUploaded,
  };
}

ingame_calls& Ingame::calls() { return g_calls; }

// ---- Ingame_timer ----

void Ingame_timer::Pre() {
  // Both handlers capture this and are registered under it, so OnDestroy must remove them or they
  // would call into a destroyed timer.
  states::OnLoad_system.add(
      [this] {
        if (prefs::Is(kPlayClockKey))
          timeData = prefs::Get_dicString_int(kPlayClockKey);
        else
          timeData = {{"day", 0}, {"hour", 7}, {"minute", 5}, {"second", 28}};
      },
      this);
  states::OnReset_ingame.add(
      [this] {
        // Memory and the stored preference are cleared together, so the next OnLoad_system falls
        // back to day 0, 07:05:28.
        timeData.clear();
        prefs::Del(kPlayClockKey);
      },
      this);
  timer = 0;
  isTimerTickSec = true;
  tickValue = 0.1f;
  tempTime = 0;
}

void Ingame_timer::Update() {
  if (!isTimerTickSec) return;
  timer += eng::Time::unscaled_delta_time();
  if (timer >= 1.0f) {
    states::OnTickSec.raise();
    // Takes off one second instead of zeroing, so the remainder carries over: 0.95 plus a 0.1
    // frame ticks and leaves 0.05. After a 3.2-second frame one tick goes out now and the others
    // follow, one per frame.
    timer -= 1.0f;
  }
}

void Ingame_timer::OnDestroy() {
  states::OnLoad_system.remove_key(this);
  states::OnReset_ingame.remove_key(this);
}

// ---- Ingame ----

void Ingame::Pre() {
  auto* t = states::system_object().add_component<Ingame_timer>();
  timer = t->ref_as<Ingame_timer>();
  // Called by hand so the timer's handlers are registered before Ready raises OnLoad_system.
  t->Pre();
  TouchSensor::Pre();
  Hud::Pre();
  Units_produce_camp::Pre();
  Units_produce_unit::Pre();
  Units_upgrade::Pre();
  v::DisableAnimator(v::trIngame());
}

void Ingame::Ready() {
  debug::show("<color=yellow>Ingame ready. </color>");
  states::OnLoad_system.raise();
  Title::Show();
  if (eng::GameObject* battle = v::trIngame()) battle->transform().position = {0, 0};
  eng::spawn(ChainAds::CheckInitializeDaily());
}

BackKeyAction Ingame::ChooseBackKeyAction(const std::vector<std::string>& opened, bool hideAllHasListeners,
                                          bool tutorialClear, bool consoleInput) {
  if (consoleInput || !tutorialClear) return {};
  // A lone "lobby" counts as no window. With "lobby", "shop" and "quest" open the table decides,
  // and quest closes first because it stands before shop.
  if (opened.empty() || !hideAllHasListeners || (opened.size() == 1 && opened[0] == "lobby"))
    return {BackKeyAction::OpenSetting, ""};
  for (const CloseOperation& op : kBackKeyOrder)
    if (contains(opened, op.key)) return {BackKeyAction::CloseWindow, op.key};
  // Windows are open but none is in the table, so the key does nothing.
  return {};
}

void Ingame::Apply(const BackKeyAction& action) {
  switch (action.kind) {
    case BackKeyAction::Nothing:
      return;
    case BackKeyAction::OpenSetting:
      Setting::Show();
      return;
    case BackKeyAction::CloseWindow:
      // Looks the key up again, since the action carries only a name; a key outside the table
      // closes nothing.
      for (const CloseOperation& op : kBackKeyOrder)
        if (action.key == op.key) return op.close();
      return;
  }
}

void Ingame::Update() {
  // The key is handled before OnUpdate goes out, so that event's listeners see the windows as the
  // key left them.
  if (eng::Input::key_down("escape"))
    Apply(ChooseBackKeyAction(states::openedWindows, !states::OnHideWindowsAll.empty(), Tutorial::isTutorialClear(),
                              cheat::isInput));
  states::OnUpdate.raise();
}

void Ingame::SaveProgress() {
  if (!states::isPlay) return;
  g_calls.que_resource_Save();
  g_calls.userData_Save();
}

eng::Task<void> Ingame::Upload_data() {
  const bool ok = co_await g_calls.nanoo_data_Upload();
  debug::show(std::string("----------- is upload : ") + (ok ? "True" : "False"));
  // A failed upload ends here and leaves the local data untouched.
  if (!ok) co_return;
  // A save written after the upload took its snapshot is kept (nanoo_data logs why).
  const bool deleted = g_calls.nanoo_data_Clear_localData_ifUploaded();
  debug::show(deleted ? "||| LOCAL DATA DELETE" : "||| LOCAL DATA DELETE FAIL");
}

void Ingame::OnApplicationFocus(bool focus) {
  if (!focus) SaveProgress();
}

void Ingame::OnApplicationPause(bool pause) {
  // SaveProgress tests isPlay itself; it is tested here too because it must also hold back the
  // upload.
  if (!pause || !states::isPlay) return;
  SaveProgress();
  // Runs on the component when there is one, otherwise through eng::spawn, so a pause before Awake
  // or after Reset still uploads.
  if (Ingame* self = g_self.get())
    self->start(Upload_data());
  else
    eng::spawn(Upload_data());
}

void Ingame::OnApplicationQuit() { SaveProgress(); }

int Ingame::uploads_in_flight() { return nanoo_data::uploads_in_flight(); }

void Ingame::Awake() {
  // The handlers below capture nothing and call static methods; this is only the key by which
  // OnDestroy removes them.
  g_self = ref_as<Ingame>();
  eng::App::on_focus.add([](bool focus) { OnApplicationFocus(focus); }, this);
  eng::App::on_pause.add([](bool pause) { OnApplicationPause(pause); }, this);
  eng::App::on_quit.add([] { OnApplicationQuit(); }, this);
}

void Ingame::OnDestroy() {
  eng::App::on_focus.remove_key(this);
  eng::App::on_pause.remove_key(this);
  eng::App::on_quit.remove_key(this);
}

void Ingame::Continue() {
  // A second start while the battle is built (or once it runs) would build a second one over it:
  // a second first soldier, a second play counted.
  if (StageManager::isStarting || states::stateScene == "battle") {
    debug::show("Ingame Continue refused: a battle is already " +
                std::string(StageManager::isStarting ? "starting" : "under way"));
    return;
  }
  debug::show("<color=yellow>Ingame Continue. </color>");
  ProcessGame();
}

// Does not check for a running battle itself. Continue makes that check, so a start should come
// through it.
void Ingame::ProcessGame() {
  debug::show("<color=yellow>Start Processing game. </color>");
  if (!states::OnHideWindowsAll.empty()) states::OnHideWindowsAll.raise();
  if (!states::OnIngameInit.empty()) states::OnIngameInit.raise();
  if (!states::OnChangedLanguage.empty()) states::OnChangedLanguage.raise();
  StageManager::New();
}

void Ingame::Reset() {
  g_calls = ingame_calls::defaults();
  g_self = {};
  timer = {};
}

}  // namespace game
