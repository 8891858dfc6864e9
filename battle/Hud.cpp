/*
 * Binds the buttons of the battle HUD and the lobby menu to their handlers and keeps their look in
 * step with the selection and the wave. Pre fills the static handles that the setters use, and
 * empty handles are tolerated there. Selection, wave and window actions mostly pass through
 * g_calls, a table that install_calls replaces and Reset restores. Set_controller is the point
 * where a changed selection becomes lit or dimmed buttons.
 */
#include "battle/Hud.h"

#include "battle/Hud_battle.h"
#include "battle/Unit.h"
#include "battle/Units.h"
#include "battle/Units_produce_camp.h"
#include "battle/Units_produce_unit.h"
#include "battle/Units_upgrade.h"
#include "battle/Wave.h"
#include "battle/battleui_calls.h"
#include "data/Resource.h"
#include "data/TimeManager_stamp.h"
#include "data/json.h"
#include "data/prefs.h"
#include "data/userData.h"
#include "kit/Dialog.h"
#include "kit/Sound.h"
#include "kit/Tutorial.h"
#include "kit/debug.h"
#include "kit/reset_registry.h"
#include "kit/seam.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/ui_bind.h"
#include "kit/v.h"
#include "platform/core/log.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace game {
namespace {

Seam<hud_calls> g_seam{hud_calls::defaults()};
// Bound once, so it relies on the seam keeping its table in place when calls are installed or
// reset.
hud_calls& g_calls = g_seam.calls();


using ui::node_ref;
using ui::set_label;
using ui::wire;

// A handle to the button at `path`, with `press` added to its clicks.
eng::Ref<eng::GameObject> button(eng::GameObject* from, std::string_view path, std::function<void()> press) {
  // A missing path gives an empty handle and adds no click.
  eng::Ref<eng::GameObject> ref = node_ref(from, path);
  if (ref) wire(from, path, std::move(press));
  return ref;
}

void set_icon_color(eng::GameObject* btn, eng::Color c) {
  if (!btn) return;
  if (eng::GameObject* icon = btn->find("icon"))
    if (auto* img = icon->get_component<eng::Image>()) img->color = c;
}

// The lobby windows of the menu bar open only when no window of the same key is up.
void menu_open(const char* key, const std::function<void()>& show) {
  // A null key skips this check, for callers that have already made it themselves.
  if (key && states::isOpened(key)) return;
  g_calls.Lobby_leader_Hide_tip_ideaPiece();
  Hud::Hide_btnRank();
  if (show) show();
}

// Opens one of the three battle windows after closing the other two; during the tutorial only at
// the window's own step.
void open_battle_window(int tutorialStep, void (*closeA)(), void (*closeB)(), void (*show)()) {
  // The click sounds even when the tutorial then refuses the window.
  Sound::Playsfx("click");
  if (Tutorial::isTutorialClear()) {
    closeA();
    closeB();
    show();
    return;
  }
  // At any other step the press opens nothing and leaves the tutorial as it is.
  if (Tutorial::processId != tutorialStep) return;
  show();
  // The hint is taken down once the window it pointed to is open.
  Tutorial::OnHide();
}

// Looked up on each call and not kept, so a missing system object or Wave simply gives null.
Wave* wave() {
  eng::GameObject* sys = v::trSystem();
  return sys ? sys->get_component<Wave>() : nullptr;
}

// The selected ids that are registered allied soldiers.
std::vector<Unit*> selected_allies() {
  std::vector<Unit*> out;
  for (int uid : Units::selectedUnits)
    if (auto it = Units::pool_ally.find(uid); it != Units::pool_ally.end() && it->second) out.push_back(it->second);
  return out;
}

}  // namespace

// The battle entries reach the real modules. The lobby windows get a function that does nothing,
// so their buttons can be pressed without harm until install_calls supplies them.
hud_calls hud_calls::defaults() {
  auto none = [] {};
  return hud_calls{
      .hasWave = [] { return wave() != nullptr; },
      .Wave_Skip = []() -> eng::Task<void> {
        if (Wave* w = wave()) co_await w->Skip();
      },
      .Wave_killCount = [] { return wave() ? wave()->killCount() : 0; },
      .Wave_targetKillCount = [] { return wave() ? wave()->targetKillCount : 0; },
      .Wave_levelId = [] { return wave() ? wave()->levelId : 0; },
      .Wave_cost_skipWave = [] { return wave() ? wave()->cost_skipWave() : 0; },
      .selectedCount = [] { return static_cast<int>(Units::selectedUnits.size()); },
      .anySelectedHeld =
          [] {
            // One living soldier on hold is enough, however many others are moving.
            for (Unit* u : selected_allies())
              if (u->isLife && u->isHold) return true;
            return false;
          },
      .singleLivingSoldierSelected =
          [] {
            const std::vector<Unit*> units = selected_allies();
            // Both sizes are checked: two selected ids of which one is registered do not count as
            // a single soldier.
            return Units::selectedUnits.size() == 1 && units.size() == 1 && units[0]->isLife && !units[0]->isCamp();
          },
      .Units_Hold = &Units::Hold,
      .Units_Toggle_select_all = &Units::Toggle_select_all,
      .Units_BackHome = &Units::BackHome,
      .Units_PauseMoving = &Units::PauseMoving,
      .Dialog_Show_sellUnit = &Dialog::Show_sellUnit,
      .Setting_Show = none,
      .Rank_Show = none,
      .Shop_Show = none,
      .Quest_Show = none,
      .Fund_Show = none,
      .Pass_Show = none,
      .Bank_Show = none,
      .Dialog_collection_Show = none,
      .Dialog_attendance_Show = none,
      .Lobby_leader_Hide_tip_ideaPiece = none,
  };
}

hud_calls& Hud::calls() { return g_calls; }
void Hud::install_calls(hud_calls c) { g_seam.install(std::move(c)); }

// Parents are bound before the nodes below them, because each lookup starts from a handle found
// earlier. A missing node leaves its handle empty, and just a missing UI root stops the binding.
void Hud::Pre() {
  eng::GameObject* uiRoot = v::trUI();
  if (!uiRoot) {
    eng::Log::error("Hud.Pre: no UI root; the HUD is not bound");
    return;
  }
  tr = node_ref(uiRoot, "hud_ingame");
  trCommon = node_ref(uiRoot, "window/hud");
  eng::GameObject* common = trCommon.get();
  tr_battle = node_ref(common, "battle");
  tr_menu = node_ref(common, "menu");
  tr_resource = node_ref(common, "resource");
  trFxDmg = node_ref(tr.get(), "fxDmg");
  trProgress_wave = node_ref(common, "battle/progress_wave");
  progressBar_wave = ui::ref<eng::Image>(trProgress_wave.get(), "layout/bar");
  t_level = ui::label_ref(trProgress_wave.get(), "t_level");
  eng::GameObject* battle = tr_battle.get();
  trBtn_holdAll = button(battle, "btn_holdAll", &Press_hold);
  trBtn_selectAll = button(battle, "btn_selectAll", &Press_selectAll);
  trBtn_backHome = button(battle, "btn_backHome", &Press_backHome);
  trBtn_produce_camp = button(battle, "btn_produce_camp", &Press_produce_camp);
  trBtn_produce_unit = button(battle, "btn_produce_unit", &Press_produce_unit);
  trBtn_upgrade = button(battle, "btn_upgrade", &Press_upgrade);
  trBtn_sell = button(battle, "btn_sell", &Press_sell);
  // Press_nextWave is a task, so the click has to spawn it.
  trBtn_nextWave = button(trProgress_wave.get(), "layout/btn_nextWave", [] { eng::spawn(Press_nextWave()); });
  eng::GameObject* menu = tr_menu.get();
  trBtn_collection = button(menu, "btn_collection", &Press_collection);
  // Bound without a click handler; SetUI_attendance adds that when the button is to be shown.
  trBtn_attendance = node_ref(menu, "btn_attendance");

  wire(battle, "btn_option", &Press_option);
  wire(tr.get(), "btn_info", &Press_info);
  wire(tr_resource.get(), "btn_setting", &Press_setting);
  if (menu) {
    wire(menu, "btn_rank", &Press_rank);
    wire(menu, "btn_shop", &Press_shop);
    wire(menu, "btn_quest", &Press_quest);
    wire(menu, "btn_fund", &Press_fund);
    wire(menu, "btn_pass", &Press_pass);
    wire(menu, "btn_bank", &Press_bank);
    wire(menu, "btn_nextday", &Press_nextDay);
    wire(menu, "btn_5m", &Press_5m);
  }

  // The resource bar's battle counters read the battle's purse.
  Resource::calls().StageManager_coin = [] { return battle_calls().coin(); };
  Resource::calls().StageManager_population = [] { return battle_calls().population(); };
  Resource::calls().StageManager_population_cap = [] { return battle_calls().population_max(); };

  // Nothing is selected at the start, so the buttons that act on a selection begin dimmed.
  Deactive_btnSell();
  Deactive_btnBackHome();
  Deactive_btnHoldAll();
  SetUI_battleLabel();
  // Runs as a task, because the badge depends on a check that may finish after Pre has returned.
  eng::spawn(SetUI_attendance());
  // Both layouts are bound while hidden; showing them is left to the callers.
  tool::HideLayout(trCommon.get());
  tool::HideLayout(tr.get());
  Hud_battle::Pre();
}

// Judged by the icon's alpha, with more than 0.5 counting as active. A button without an icon or
// an image on it is inactive.
bool Hud::isActive(const eng::GameObject* btn) {
  if (!btn) return false;
  const eng::GameObject* icon = btn->find("icon");
  const auto* img = icon ? icon->get_component<eng::Image>() : nullptr;
  return img && img->color.a > 0.5f;
}

// Reads the selection afresh through g_calls, so it has to be called after the selection or a hold
// changes.
void Hud::Set_controller() {
  if (g_calls.selectedCount() > 0) {
    Active_btnBackHome();
    Active_btnSell();
    Active_btnHoldAll();
    // The icon shows what a press would lead to: with anyone held it offers play, otherwise hold.
    if (g_calls.anySelectedHeld())
      SetUI_btnHold_play();
    else
      SetUI_btnHold_hold();
  } else {
    Deactive_btnBackHome();
    Deactive_btnSell();
    Deactive_btnHoldAll();
    SetUI_btnHold_hold();
  }
  // Has the last word on the sell button, over what either branch did: with three soldiers
  // selected, back home and hold stay lit but sell is dimmed.
  Set_btnSell(true);
}

// False dims the button in any case; true lights it just for a single living soldier that is not a
// camp.
void Hud::Set_btnSell(bool b) {
  if (b && g_calls.singleLivingSoldierSelected())
    Active_btnSell();
  else
    Deactive_btnSell();
}

void Hud::SetUI_btnHold_hold() { ui::set_sprite(trBtn_holdAll.get(), "icon", "ui/icon_hold"); }
void Hud::SetUI_btnHold_play() { ui::set_sprite(trBtn_holdAll.get(), "icon", "ui/icon_play"); }
void Hud::Active_btnBackHome() { set_icon_color(trBtn_backHome.get(), v::color_white); }
void Hud::Deactive_btnBackHome() { set_icon_color(trBtn_backHome.get(), v::color_whiteTrans); }
void Hud::Active_btnHoldAll() { set_icon_color(trBtn_holdAll.get(), v::color_white); }
void Hud::Deactive_btnHoldAll() { set_icon_color(trBtn_holdAll.get(), v::color_whiteTrans); }
void Hud::Active_btnSell() { set_icon_color(trBtn_sell.get(), v::color_white); }
void Hud::Deactive_btnSell() { set_icon_color(trBtn_sell.get(), v::color_whiteTrans); }

// The look for an empty selection, set without asking what is selected; Dialog::Press_sellUnit
// uses it after clearing the selection.
void Hud::SetUI_btnsDefault() {
  Deactive_btnBackHome();
  Deactive_btnHoldAll();
  Deactive_btnSell();
  SetUI_btnHold_hold();
  ui::set_active(trBtn_selectAll, true);
}

void Hud::SetUI_hit() {
  eng::GameObject* fx = trFxDmg.get();
  if (!fx) return;
  // The effect object has to be active before its animator is told to play.
  if (!fx->active_self()) fx->set_active(true);
  if (auto* a = fx->get_component<eng::Animator>()) a->play("hit");
}

void Hud::SetUI_progress_wave() {
  const int target = g_calls.Wave_targetKillCount();
  if (eng::Image* bar = progressBar_wave.get())
    bar->fill_amount = target > 0 ? static_cast<float>(g_calls.Wave_killCount()) / static_cast<float>(target) : 0;
  // Level ids count from 0, so id 0 is shown as 1.
  tool::SetLabel(t_level.get(), tool::StrN(g_calls.Wave_levelId() + 1));
}

void Hud::Show_btnNextWave() {
  eng::GameObject* b = trBtn_nextWave.get();
  if (!b) return;
  // The cost is read at each showing, so the button carries the price of the current wave.
  set_label(b, "price/t", tool::StrN(g_calls.Wave_cost_skipWave()));
  set_label(b, "t", json::strUI(134));
  b->set_active(true);
}

void Hud::Hide_btnNextWave() { ui::set_active(trBtn_nextWave, false); }

void Hud::SetUI_battleLabel() {
  set_label(trBtn_upgrade.get(), "t", json::strUI(2016));
  set_label(trBtn_produce_unit.get(), "t", json::strUI(2015));
  set_label(trBtn_produce_camp.get(), "t", json::strUI(2019));
  set_label(trBtn_nextWave.get(), "t", json::strUI(134));
}

void Hud::Hide_btnRank() {
  // Hides just the text box on the rank button; the button itself stays.
  ui::set_active(tr_menu.get(), "btn_rank/textbox", false);
}

eng::Task<void> Hud::SetUI_attendance() {
  // A local handle, tested again after the wait below, since the button may be destroyed or Reset
  // may run meanwhile.
  auto btn = trBtn_attendance;
  const int days = static_cast<int>(userData::Get_attendanceDays().size());
  if (!btn) co_return;
  // With seven or more days recorded there is nothing left to offer, and the button goes away.
  if (days > 6) {
    btn->set_active(false);
    co_return;
  }
  btn->set_active(true);
  if (auto* b = btn->get_component<eng::Button>()) {
    // Removing the handler by its key first leaves one handler however often this runs. The
    // address of the static handle is the key, so it stays the same between calls.
    b->on_click.remove_key(&trBtn_attendance);
    b->on_click.add(&Press_attendance, &trBtn_attendance);
  }
  set_label(btn.get(), "t", tool::StrN(days));
  const bool checked = co_await TimeManager_stamp::IsCheckedToday_attendance();
  if (!btn) co_return;
  // The badge is lit while today has not been checked.
  ui::set_active(btn.get(), "badgeNew", !checked);
}

void Hud::Press_hold() {
  Sound::Playsfx("click");
  // With nothing selected the click is heard, but no hold is given and the tutorial does not
  // advance.
  if (g_calls.selectedCount() <= 0) return;
  g_calls.Units_Hold();
  if (!Tutorial::isTutorialClear()) Tutorial::Show_next();
}

void Hud::Press_selectAll() {
  Sound::Playsfx("click");
  g_calls.Units_Toggle_select_all();
  // Unlike hold, this moves the tutorial on at each press, whatever the selection.
  if (!Tutorial::isTutorialClear()) Tutorial::Show_next();
}

void Hud::Press_backHome() {
  Sound::Playsfx("click");
  g_calls.Units_BackHome();
  if (!Tutorial::isTutorialClear()) Tutorial::Show_next();
}

void Hud::Press_sell() {
  if (g_calls.selectedCount() <= 0) return;
  // The units stand still while the question is up. Dialog::Show_sellUnit resumes them if nothing
  // can be sold, and otherwise both answers do.
  g_calls.Units_PauseMoving();
  g_calls.Dialog_Show_sellUnit();
  Sound::Playsfx("click");
}

// The three window buttons differ in the tutorial step that allows them and in the pair of windows
// they close first.
void Hud::Press_produce_unit() {
  open_battle_window(10, &Units_upgrade::OnHide, &Units_produce_camp::OnHide, &Units_produce_unit::Show);
}

void Hud::Press_produce_camp() {
  open_battle_window(11, &Units_upgrade::OnHide, &Units_produce_unit::OnHide, &Units_produce_camp::Show);
}

void Hud::Press_upgrade() {
  open_battle_window(12, &Units_produce_unit::OnHide, &Units_produce_camp::OnHide, &Units_upgrade::Show);
}

void Hud::Press_option() { Hud_battle::Toggle_option(); }

eng::Task<void> Hud::Press_nextWave() {
  // The guard clears however the press ends, so the button never stays inert.
  co_await Dialog::Guarded(isPress_nextWave, []() -> eng::Task<void> {
    // The first press just explains: it stores the flag, shows the alert and pauses the units.
    // Later presses find the flag set and skip the wave.
    if (prefs::Is("isWaveSkip")) {
      // Awaited, so the guard stays up until the skip has finished and a second press cannot start
      // another.
      if (g_calls.hasWave()) co_await g_calls.Wave_Skip();
      co_return;
    }
    prefs::Set_bool("isWaveSkip", true);
    Dialog::Show_alert(json::strUI(191));
    g_calls.Units_PauseMoving();
  });
}

void Hud::Press_info() { Sound::Playsfx("click"); }

void Hud::Press_setting() {
  Sound::Playsfx("click");
  g_calls.Lobby_leader_Hide_tip_ideaPiece();
  Hide_btnRank();
  // The tip and the rank text box are put away even when the settings window is already up.
  if (!states::isOpened("setting")) g_calls.Setting_Show();
}

void Hud::Press_rank() {
  // Offline the press is ignored, with no sound and no change to the tip.
  if (!tool::is_online()) return;
  Sound::Playsfx("click");
  g_calls.Lobby_leader_Hide_tip_ideaPiece();
  g_calls.Rank_Show();
}

void Hud::Press_shop() {
  // The key is tested here so that a repeated press makes no sound either; menu_open then gets a
  // null key and just clears the tips before showing the window.
  if (states::isOpened("shop")) return;
  menu_open(nullptr, g_calls.Shop_Show);
  Sound::Playsfx("click");
}

void Hud::Press_quest() {
  if (states::isOpened("quest")) return;
  menu_open(nullptr, g_calls.Quest_Show);
  Sound::Playsfx("click");
}

void Hud::Press_fund() { g_calls.Fund_Show(); }
void Hud::Press_pass() { g_calls.Pass_Show(); }
void Hud::Press_bank() { g_calls.Bank_Show(); }
void Hud::Press_collection() { g_calls.Dialog_collection_Show(); }
void Hud::Press_attendance() { g_calls.Dialog_attendance_Show(); }

// Puts the default calls back and empties the handles, so Pre must run again before the HUD can be
// used.
void Hud::Reset() {
  g_seam.reset();
  tr = trCommon = tr_battle = tr_menu = tr_resource = trFxDmg = {};
  trProgress_wave = trBtn_nextWave = {};
  trBtn_holdAll = trBtn_selectAll = trBtn_backHome = trBtn_produce_camp = trBtn_produce_unit = trBtn_upgrade =
      trBtn_sell = trBtn_collection = trBtn_attendance = {};
  progressBar_wave = {};
  t_level = {};
  // A press cut short by the reset must not leave the next-wave button blocked.
  isPress_nextWave = false;
}

}  // namespace game
