/*
 * Binds the settings window from the UI tree and turns its buttons into changes of sound, language
 * and scene. Pre must run first: it fills tr, trLayout, trContent and ui, through which the other
 * methods reach the window. A press writes to userData, and the icons, labels and language marks
 * are then redrawn from what userData holds. Whether a battle is on decides if Show pauses, if
 * OnHide resumes and what Press_quit leaves. Calls into the HUD, lobby and stage go through the
 * replaceable g_calls.
 */
#include "shell/Setting.h"

#include <algorithm>

#include "battle/Hud.h"
#include "battle/Hud_ui.h"
#include "battle/StageManager.h"
#include "data/json.h"
#include "data/userData.h"
#include "kit/Sound.h"
#include "kit/Waiting.h"
#include "kit/debug.h"
#include "kit/reset_registry.h"
#include "kit/screenFitter.h"
#include "kit/settings.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "lobby/Lobby.h"
#include "lobby/Lobby_leader.h"
#include "online/nanoo.h"
#include "platform/app/app.h"
#include "platform/app/screen.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "shell/Updates.h"

namespace game {
namespace {

// Its address is also the key for the handlers registered here. That address stays the same when
// the hooks are swapped, so old handlers can still be found and removed.
setting_calls g_calls = setting_calls::defaults();

// Unbinds the window as well as restoring the hooks; until Pre runs again, Show raises its event
// and returns without opening anything.
void reset() {
  g_calls = setting_calls::defaults();
  Setting::tr = Setting::trLayout = Setting::trContent = {};
  Setting::ui = nullptr;
}


bool in_battle() { return states::stateScene == "battle"; }

// Looks under the scroll content first and then under the window itself, which is how
// "layout/btn_close", outside the content, is found. A missing button is logged and skipped.
void wire(std::string_view path, std::function<void()> fn) {
  eng::GameObject* o = Setting::content(path);
  if (!o && Setting::tr) o = Setting::tr->find(path);
  auto* b = o ? o->get_component<eng::Button>() : nullptr;
  if (!b) {
    eng::Log::warn("Setting: no button at \"" + std::string(path) + "\"");
    return;
  }
  // Removing the old handler first keeps one per button when Pre runs again; two would flip a
  // switch twice per press.
  b->on_click.remove_key(&g_calls);
  b->on_click.add(std::move(fn), &g_calls);
}

void set_icon(std::string_view path, bool on) {
  eng::GameObject* o = Setting::content(path);
  if (auto* img = o ? o->get_component<eng::Image>() : nullptr) img->set_sprite(on ? Setting::kSwitchOn : Setting::kSwitchOff);
}

// Lights the selector whose code equals the stored language and clears the others; a stored code
// outside kLanguages leaves none lit.
void mark_language() {
  const std::string current = userData::language();
  for (const char* code : Setting::kLanguages)
    if (eng::GameObject* sel = Setting::content(std::string("language/items/") + code + "/selector"))
      sel->set_active(current == code);
}

}  // namespace

setting_calls setting_calls::defaults() {
  return setting_calls{
      .Hud_ui_Set_forIngame = &Hud_ui::Set_forIngame,
      .Hud_ui_Set_forLobby = &Hud_ui::Set_forLobby,
      .Lobby_SetUI = [] {
        eng::spawn(Lobby::SetUI());
        Lobby_leader_speech::SetUI();
      },
      .Hud_SetUI_battleLabel = &Hud::SetUI_battleLabel,
      .StageManager_Quit =
          [] {
            // Set before Fail so the flag is already in place when the loss is handled.
            StageManager::isReserrected = true;
            StageManager::Fail();
          },
      .App_quit = [] { eng::App::quit(); },
  };
}

setting_calls& Setting::calls() { return g_calls; }
void Setting::Reset() { reset(); }

// Null when the window is not bound or the path does not exist, so callers test the result.
eng::GameObject* Setting::content(std::string_view path) {
  eng::GameObject* c = trContent.get();
  return c ? c->find(path) : nullptr;
}

void Setting_ui::SetUI() {
  eng::GameObject* layout = Setting::trLayout.get();
  tool::SetLabel(v::label_at(layout, "t_title"), json::strUI(10));
  tool::SetLabel(v::label_at(layout, "t_desc"), json::strUI(314));
  // Being logged out and having an empty id look the same to the player: both show "-".
  const std::string id = nanoo::isLogin ? nanoo::openid() : std::string();
  tool::SetLabel(v::label_at(Setting::trContent.get(), "system/info/version/t_id"), id.empty() ? "-" : id);
  tool::SetLabel(v::label_at(Setting::trContent.get(), "system/info/version/t"), v::strAppVersion());
  set_icon("game/sound/btn_bgm/icon", userData::isBgm());
  set_icon("game/sound/btn_sfx/icon", userData::isSfx());
  // Follows the same in_battle() test as Press_quit, so the wording matches what the button will
  // do.
  tool::SetLabel(v::label_at(Setting::trContent.get(), "system/info/btn_quit/t"),
                 in_battle() ? json::strUI(32) : std::string("QUIT"));
}

void Setting_sound::Toggle_bgm() {
  Sound::Playsfx("click");
  userData::set_isBgm(!userData::isBgm());
  set_icon("game/sound/btn_bgm/icon", userData::isBgm());
  // Reads the switch after it was flipped; turning music on passes the current scene's name to
  // PlayBgm.
  if (userData::isBgm())
    Sound::PlayBgm(states::stateScene);
  else
    Sound::Stop();
}

void Setting_sound::Toggle_sfx() {
  Sound::Playsfx("click");
  userData::set_isSfx(!userData::isSfx());
  debug::show(std::string("----------------- SFX : ") + (userData::isSfx() ? "True" : "False"));
  set_icon("game/sound/btn_sfx/icon", userData::isSfx());
}

void Setting_contact::Press_email() {
  EmailSender::Send();
  Sound::Playsfx("click");
}

void Setting_contact::Press_info() {
  Sound::Playsfx("click");
  eng::App::open_url(settings::help_url);
}

void Setting::Pre() {
  eng::App::set_target_frame_rate(60);
  // Removed before it is added, so a repeated Pre leaves one listener. Having a listener here also
  // matters to the back key, which opens the settings instead of closing windows while
  // OnHideWindowsAll is empty.
  states::OnHideWindowsAll.remove_key(&g_calls);
  states::OnHideWindowsAll.add(&Setting::OnHide, &g_calls);
  eng::GameObject* root = v::trUI();
  eng::GameObject* w = root ? root->find("window/setting") : nullptr;
  if (!w) {
    eng::Log::warn("Setting: no window \"window/setting\" under the UI root");
    return;
  }
  tr = w->ref();
  eng::GameObject* layout = w->find("layout");
  trLayout = layout ? layout->ref() : eng::Ref<eng::GameObject>{};
  eng::GameObject* c = w->find("layout/scrollView/viewport/content");
  trContent = c ? c->ref() : eng::Ref<eng::GameObject>{};
  // Reuses a component already on the window. ui is a plain pointer to it, valid only as long as
  // the window's object lives.
  ui = w->get_component<Setting_ui>();
  if (!ui) ui = w->add_component<Setting_ui>();
  // Fitted here, once: the window is hidden before its component would start, so a fit left to
  // the component would change the whole UI's scale the first time the settings open.
  screenFitter::canvasMatch();

  wire("layout/btn_close", &Setting::Press_close);
  wire("game/sound/btn_bgm", &Setting::Press_bgm);
  wire("game/sound/btn_sfx", &Setting::Press_sfx);
  wire("system/info/btn_quit", &Setting::Press_quit);
  // Capturing code by value is enough, as it points to a string literal that outlives the handler.
  for (const char* code : kLanguages) wire(std::string("language/items/") + code, [code] { Set_language(code); });
  for (const char* hidden : {"system/cloud", "system/restore"})
    if (eng::GameObject* o = content(hidden)) o->set_active(false);
  wire("link/item1/top/btn_email", &Setting_contact::Press_email);
  wire("link/notice/top/btn_info", &Setting_contact::Press_info);
  if (eng::GameObject* n = content("link/notice")) n->set_active(true);

  Waiting::Hide();
  tool::HideLayout(w);
  mark_language();
}

void Setting::Show() {
  // Closes the other windows and, through OnHide, this one if it is already open. Showing it twice
  // in a battle therefore resumes before pausing again, keeping the two calls paired.
  states::OnHideWindowsAll.raise();
  eng::GameObject* w = tr.get();
  if (!w) return;
  // Landscape centres the content; portrait and exactly square screens align it left.
  if (eng::Screen::width() > eng::Screen::height())
    screenFitter::Set_pivotCenter(trContent.get());
  else
    screenFitter::Set_pivotLeft(trContent.get());
  tool::ShowWindow("setting", w);
  if (ui) ui->SetUI();
  mark_language();
  // The language items are hidden in a battle and come back the next time the window opens outside
  // one.
  if (eng::GameObject* items = content("language/items")) items->set_active(!in_battle());
  if (eng::GameObject* restore = content("system/restore")) restore->set_active(false);
  if (in_battle()) states::Pause();
}

void Setting::OnHide() {
  // OnHide also runs whenever all windows are told to hide. Without this test it would resume a
  // battle that this window never paused.
  if (!states::isOpened("setting")) return;
  if (in_battle()) states::Resume();
  tool::HideWindow("setting", tr.get());
  // Only battle and lobby have a HUD mode to restore; in other scenes the HUD is left alone.
  if (in_battle())
    g_calls.Hud_ui_Set_forIngame();
  else if (states::stateScene == "lobby")
    g_calls.Hud_ui_Set_forLobby();
}

void Setting::Press_close() {
  Sound::Playsfx("click");
  OnHide();
}

void Setting::Press_bgm() {
  Sound::Playsfx("click");
  Setting_sound::Toggle_bgm();
}

void Setting::Press_sfx() {
  Sound::Playsfx("click");
  Setting_sound::Toggle_sfx();
}

void Setting::Press_quit() {
  Sound::Playsfx("click");
  if (!in_battle()) {
    g_calls.App_quit();
    return;
  }
  // The battle stays paused and silent through its end: the window closes without resuming, so
  // nothing moves or plays behind the result.
  if (states::isOpened("setting")) tool::HideWindow("setting", tr.get());
  Sound::isPause = false;
  // Runs after the window is hidden, so the end of the battle does not start with the settings
  // still open.
  g_calls.StageManager_Quit();
}

void Setting::Set_language(const std::string& code) {
  Sound::Playsfx("click");
  // Compared before the new code is stored; afterwards the two would match and the lobby and
  // battle labels would not be redrawn.
  const bool changed = userData::language() != code;
  userData::set_language(code);
  // Refills this window even when the same language is picked again; the labels outside it are
  // redrawn only on a real change.
  if (ui) ui->SetUI();
  if (changed) {
    if (states::stateScene == "lobby") g_calls.Lobby_SetUI();
    if (in_battle()) g_calls.Hud_SetUI_battleLabel();
  }
  mark_language();
}

}  // namespace game
