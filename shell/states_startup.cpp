#include "shell/states_startup.h"

#include <exception>

#include "battle/Black.h"
#include "battle/Result.h"
#include "battle/ScreenScroll.h"
#include "battle/ScreenZoom.h"
#include "battle/Units.h"
#include "data/Resource.h"
#include "data/json.h"
#include "data/userData.h"
#include "devtools/cheat.h"
#include "economy/Bank_input.h"
#include "economy/Fund.h"
#include "economy/Pass.h"
#include "economy/Quest.h"
#include "economy/Shop.h"
#include "economy/ads.h"
#include "economy/tovel.h"
#include "kit/Dialog.h"
#include "kit/Dialog_notice.h"
#include "kit/SafeAreaHandler.h"
#include "kit/Sound.h"
#include "kit/Toast.h"
#include "kit/Tutorial.h"
#include "kit/config_sys.h"
#include "kit/debug.h"
#include "kit/reset_registry.h"
#include "kit/time.h"
#include "kit/v.h"
#include "lobby/Lobby.h"
#include "lobby/MyResearch.h"
#include "online/Rank.h"
#include "online/anal.h"
#include "online/anal_amplitude.h"
#include "online/nanoo.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/io/prefs.h"
#include "shell/Ingame.h"
#include "shell/Setting.h"
#include "shell/Title.h"
#include "shell/Updates.h"
#include "shell/firebase.h"
#include "shell/states_versionChecker.h"

namespace game {
namespace {

startup_calls g_calls = startup_calls::defaults();
eng::Task<void> g_ready;
eng::Task<void> g_prepare;

// Runs one asynchronous step of the chain. A failure ends that step alone: it is logged, the
// app stays where it is, and nothing crosses into the frame loop.
eng::Task<void> run_step(eng::Task<void> (*body)(), const char* name) {
  try {
    co_await body();
  } catch (const std::exception& e) {
    eng::Log::write(eng::LogKind::Exception, std::string(name) + " stopped: " + e.what());
  } catch (...) {
    eng::Log::write(eng::LogKind::Exception, std::string(name) + " stopped by a non-standard exception");
  }
}

eng::Task<void> ready_steps() {
  startup_calls& c = g_calls;
  debug::show("READY");
  co_await c.anal_Pre();

  eng::GameObject& sys = states::system_object();
  states::time = sys.add_component<time>()->ref_as<time>();
  co_await c.time_Check();
  co_await c.nanoo_Pre();
  c.userData_Load_sys();

  states::debug = sys.add_component<debug>()->ref_as<debug>();
  debug::Pre();
  c.Dialog_Pre();
  config_sys::Pre();

  if (!c.versionChecker_isAllowed()) {
    // Start-up ends here; the app stays on the splash behind the notice.
    c.Dialog_notice_Show_back_submit("UPDATE", "Please update the app.", &states::Open_store);
    co_return;
  }
  // The tables read the player's language from the save, and their parse step hands over to the
  // title (and so to Prepare) before this wait ends.
  json::SetLanguageSource(&userData::language);
  json::SetAfterParse(&Title::Pre);
  co_await c.json_get_online();
  states::tovel = sys.add_component<tovel>()->ref_as<tovel>();
}

eng::Task<void> prepare_steps() {
  startup_calls& c = g_calls;
  debug::show("2");
  c.Shop_Pre();
  c.ads_Pre();
  debug::show("!!!Preparing system.");
  c.Tutorial_Pre();
  co_await c.userData_Load();
  c.anal_amplitude_Init();

  eng::GameObject& sys = states::system_object();
  sys.add_component<cheat>();
  sys.add_component<ScreenScroll>();
  sys.add_component<ScreenZoom>();

  debug::show("Preparing");
  for (auto& [name, pre] : c.preparations) pre();
  debug::show("check : Preparing complete.");

  states::Begin();
  c.Title_Login_complete();

  if (eng::GameObject* ui = v::trUI()) {
    if (auto* old = ui->get_component<SafeAreaHandler>()) eng::Scene::main().destroy(old);
    ui->add_component<SafeAreaHandler>()->Init();
  } else {
    eng::Log::warn("states.Prepare: no UI root to fit to the safe area");
  }
}


}  // namespace

startup_calls startup_calls::defaults() {
  return startup_calls{
      .firebase_Init = &firebase::Init,
      .anal_Pre = &anal::Pre,
      .time_Check = &time::Check,
      .nanoo_Pre = &nanoo::Pre,
      .userData_Load_sys = &userData::Load_sys,
      .Dialog_Pre = &Dialog::Pre,
      .versionChecker_isAllowed = &states_versionChecker::isAllowed,
      .Dialog_notice_Show_back_submit = &Dialog_notice::Show_back_submit,
      .json_get_online = &json::get_online,
      .Shop_Pre = &Shop::Pre,
      .ads_Pre = &ads::Pre,
      .Tutorial_Pre = &Tutorial::Pre,
      .userData_Load = &userData::Load,
      .anal_amplitude_Init = &anal_amplitude::Init,
      .preparations = {{"Black.Pre", &Black::Pre},
                       {"Setting.Pre", &Setting::Pre},
                       {"Resource.Pre", &Resource::Pre},
                       {"Sound.Pre", &Sound::Pre},
                       {"Quest.Pre", &Quest::Pre},
                       {"Result.Pre", &Result::Pre},
                       {"Lobby.Pre", &Lobby::Pre},
                       {"Fund.Pre", &Fund::Pre},
                       {"Pass.Pre", &Pass::Pre},
                       {"Ingame.Pre", &Ingame::Pre},
                       {"MyResearch.Pre", &MyResearch::Pre},
                       {"Updates.Pre", &Updates::Pre},
                       {"Toast.Pre", &Toast::Pre},
                       {"Rank.Pre", &Rank::Pre},
                       {"Bank_input.Pre", &Bank_input::Pre}},
      .cheat_Init = &cheat::Init,
      .Title_Login_complete = &Title::Login_complete,
  };
}

startup_calls& states::calls() { return g_calls; }

void states::Pre() {
  eng::App::set_target_frame_rate(60);
  eng::App::set_run_in_background(false);

  // The wipe gives a fresh store on the first launch (and again once the tutorial's reset or the
  // legacy migration drops the marker). The marker is written right after, so settings, cooldowns
  // and run-once flags kept in the store survive every later launch.
  eng::PrefStore& store = eng::prefs();
  // A save of the older version is never wiped: the load migrates it. Whether that version had
  // finished the tutorial is its own marker, told apart from ours by the note written beside ours.
  const bool legacy = store.has(userData::KEY_DATA_OUTGAME);
  Tutorial::hadLegacyMarker = legacy && store.has(Tutorial::KEY_IS_TUTORIAL) && !store.has(states_startup::kMarkerByBuild);
  if (!store.has(Tutorial::KEY_IS_TUTORIAL)) {
    if (!legacy) store.remove_all();
    store.set_int(Tutorial::KEY_IS_TUTORIAL, 1);
    store.set_int(states_startup::kMarkerByBuild, 1);
    store.flush();
    debug::show(legacy ? "PREFS. older save kept for its migration" : "PREFS. fresh store");
  }

  stateScene = "preparing";
  // The main-thread dispatch queue needs no component: the frame loop runs it every frame.
  g_calls.firebase_Init();
}

void states::Ready() {
  if (g_ready.valid()) {
    eng::Log::warn("states.Ready: already started; ignored");
    return;
  }
  g_ready = run_step(&ready_steps, "states.Ready");
}

void states::Prepare() {
  if (g_prepare.valid()) {
    eng::Log::warn("states.Prepare: already started; ignored");
    return;
  }
  g_prepare = run_step(&prepare_steps, "states.Prepare");
}

void states::Begin() {
  system_object().add_component<Ingame>();
  g_calls.cheat_Init();
  Ingame::Ready();
}

bool states::ready_running() { return g_ready.valid() && !g_ready.done(); }
bool states::prepare_running() { return g_prepare.valid() && !g_prepare.done(); }

void states::Pause() {
  isIngamePlay = false;
  Units::PauseMoving();
  Sound::isPause = true;
  if (userData::isBgm()) Sound::Stop();
}

void states::Resume() {
  isIngamePlay = true;
  Units::ResumeMoving();
  Sound::isPause = false;
  if (userData::isBgm()) Sound::PlayBgm(stateScene);
}

void states::Open_store() { eng::App::open_url(v::URL_GOOGLE); }



void states_startup::Reset() {
  g_ready.cancel();
  g_prepare.cancel();
  g_ready = {};
  g_prepare = {};
  g_calls = startup_calls::defaults();
}

}  // namespace game
