/*
 * Turns the end of a battle into rewards, a save and a window, then hands the player back to the
 * lobby. Show_task works out experience and best wave, draws the labels, pays the rewards, saves
 * and opens the window; Press_close goes through Init_stage, which tears the battle down and
 * zeroes its counters. Both work on the same static fields, and a payment can suspend Show_task,
 * so the window may close before that task ends. Order matters: SetExp feeds SetUI, which sets
 * finalExp, and the map is marked cleared only after both.
 */
#include "battle/Result.h"

#include <algorithm>
#include <exception>

#include "battle/Fx_dropResource.h"
#include "battle/Hud_ui.h"
#include "battle/IngamePlayTimer.h"
#include "battle/StageManager.h"
#include "battle/TimeManager.h"
#include "battle/UniqueIds.h"
#include "battle/Units_produce_camp.h"
#include "battle/Units_produce_unit.h"
#include "data/Resource.h"
#include "data/json.h"
#include "data/json_config.h"
#include "data/json_map.h"
#include "data/userData.h"
#include "kit/FxQueueManager.h"
#include "kit/SelfHider_window.h"
#include "kit/Sound.h"
#include "kit/config_sys.h"
#include "kit/debug.h"
#include "kit/kit_calls.h"
#include "kit/reset_registry.h"
#include "kit/seam.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/ui_bind.h"
#include "kit/v.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace game {
namespace {

Seam<result_calls> g_seam{result_calls::defaults()};
result_calls& g_calls = g_seam.calls();


// Runs one step of the result; a failure is logged and the next step still runs.
void step(const char* name, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    eng::Log::error(std::string("Result: ") + name + " failed: " + e.what());
  } catch (...) {
    eng::Log::error(std::string("Result: ") + name + " failed");
  }
}

void set_label(std::string_view path, std::string_view text) { ui::set_label(Result::tr.get(), path, text); }

using ui::set_active;

// The first text label below the banner node.
void banner_text(const eng::Ref<eng::GameObject>& banner, int text) {
  if (eng::GameObject* b = banner.get())
    if (auto* l = b->get_component_in_children<eng::Label>(true)) tool::SetLabel(l, json::strUI(text));
}

using ui::contains;

// Turns a payment that throws into a logged false, so the caller treats it like a refused one and
// carries on. `payment` is taken by value, so the coroutine owns it while it is suspended.
eng::Task<bool> pay(const char* what, int amount, std::function<eng::Task<bool>(int)> payment) {
  try {
    co_return co_await payment(amount);
  } catch (const std::exception& e) {
    eng::Log::error(std::string("Result: ") + what + " failed: " + e.what());
  } catch (...) {
    eng::Log::error(std::string("Result: ") + what + " failed");
  }
  co_return false;
}

}  // namespace

// The calls set to `none` do nothing until install_calls supplies real ones. The designated
// initializers must keep the order in which result_calls declares its fields.
result_calls result_calls::defaults() {
  auto none = [] {};
  return result_calls{
      .Units_produce_End =
          [] {
            Units_produce_unit::End();
            Units_produce_camp::End();
          },
      .UniqueIds_Reset = &UniqueIds::Reset,
      .remove_speed_selector = &TimeManager::RemoveFromHud,
      .StageManager_End = &StageManager::End,
      .Lobby_Show = none,
      .Rank_Post = none,
      .Post_call = none,
      .Quest_Progress = &::game::Quest_Progress,
      .Tracking_clearMap = [](int id) { debug::show("@ clear map " + tool::StrN(id)); },
      .Tracking_source =
          [](const std::string& currency, int amount, const std::string& type, const std::string& id) {
            debug::show("@ source " + currency + " " + tool::StrN(amount) + " " + type + " " + id);
          },
      .ChainAds_Check_btnFly = none,
      .Show_rewardResource = &Fx::Show_rewardResource,
      .playtime =
          [] {
            eng::GameObject* sys = v::trSystem();
            auto* t = sys ? sys->get_component<IngamePlayTimer>() : nullptr;
            // A missing timer is an error here; Result::playtime catches it and reports 0 seconds.
            if (!t) throw std::runtime_error("no battle play timer on \"_system\"");
            return t->playTime;
          },
      .remove_play_timer =
          [] {
            eng::GameObject* sys = v::trSystem();
            if (auto* t = sys ? sys->get_component<IngamePlayTimer>() : nullptr) eng::Scene::main().destroy(t);
          },
      .pay_gems = [](int n) { return Resource::Increase("GEM", n); },
  };
}

result_calls& Result::calls() { return g_calls; }
void Result::install_calls(result_calls c) { g_seam.install(std::move(c)); }

float Result::playtime() {
  try {
    return g_calls.playtime();
  } catch (const std::exception& e) {
    eng::Log::error(std::string("Result.playtime: ") + e.what());
  }
  return 0;
}

void Result::Pre() {
  eng::GameObject* uiRoot = v::trUI();
  eng::GameObject* node = uiRoot ? uiRoot->find("window/result") : nullptr;
  if (!node) {
    eng::Log::error("Result.Pre: no \"window/result\" under the UI root");
    return;
  }
  // Set only once the node is found: while `tr` is empty, Show_task calls Pre again.
  tr = node->ref();
  trTitle_fail = ui::node_ref(node, "layout/title_fail");
  trTitle_clear = ui::node_ref(node, "layout/title_clear");
  trTitle_newRecord = ui::node_ref(node, "layout/title_newRecord");
  trMoreGem = ui::node_ref(node, "layout/btns/btn_moreGem");
  trClearBonus = ui::node_ref(node, "layout/info/resource_clear");
  ui::wire(node, "layout/info/btn_close", &Press_close);
  ui::wire(node, "layout/btns/btn_moreGem", [] { eng::spawn(Press_moreGem()); });
  tool::HideLayout(node);
}

// Replayed maps earn 0.1 to 0.5 of the experience, rising with the map id. With 5 maps cleared,
// map 0 gets 0.1, map 2 gets 2 * 0.4 / 4 + 0.1 = 0.3 and map 4 gets 0.5, while map 5, the
// frontier, gets 1.
float Result::ExpFactor(int selectedMapId, int clearedCount) {
  // One factor per cleared map plus the frontier's full share; a map past that list (never
  // reached while maps unlock in order) earns the full share too.
  if (selectedMapId < 0 || selectedMapId >= clearedCount) return 1;
  // Only map 0 gets here with one map cleared; the formula below would divide by zero.
  if (clearedCount == 1) return 0.5f;
  return static_cast<float>(selectedMapId) * 0.4f / static_cast<float>(clearedCount - 1) + 0.1f;
}

// The bonus is half the gems, rounded down: 7 gathered gems give 7 + 3 = 10 after a clear and 7
// after a fail.
int Result::moreGemAmount() { return resultType == "clear" ? gatherGems + clearBonusGem() : gatherGems; }

// Map ids count from 0, hence the + 1: wave 10 on map 2 gives 10 * 3 = 30. A battle that got no
// further than wave 1 gives nothing.
void Result::SetExp() {
  exp_leader = maxWave > 1 ? maxWave * (userData::selectedMapId() + 1) : 0;
}

// A record needs a map not yet cleared and a wave strictly above the stored best, so equalling it
// does not count. The callback runs before this returns, with false when there is no record.
void Result::SetWave(const std::function<void(bool)>& callback) {
  const int map = userData::selectedMapId();
  bool record = false;
  if (!contains(userData::clearedMapIds(), map) && userData::maxReachedWave() < maxWave) {
    userData::set_maxReachedWave(maxWave);
    record = true;
  }
  if (callback) callback(record);
}

void Result::SetUI() {
  set_label("layout/info/resource/t_title", json::strUI(187));
  set_label("layout/info/kill/t_title", json::strUI(190));
  set_label("layout/info/playtime/t_title", json::strUI(188));
  set_label("layout/info/exp/t_title", json::strUI(189));
  set_label("layout/info/resource_clear/t_title", json::strUI(186));
  set_label("layout/t_desc", json::strUI(127));
  set_label("layout/t_wave/t_wave_desc", json::strUI(104));
  set_label("layout/info/close/t", json::strUI(91));

  // The count must still be the one from before this battle. If the map were already marked
  // cleared, a first clear would lose its full share.
  const int cleared = static_cast<int>(userData::clearedMapIds().size());
  const float factor = ExpFactor(userData::selectedMapId(), cleared);
  // The fraction is dropped: 45 experience at a factor of 0.5 credits 22. Crediting and the label
  // both use this value, so SetUI has to run before the experience is credited.
  finalExp = static_cast<int>(factor * static_cast<float>(exp_leader));

  set_label("layout/info/resource/t_goldValue", tool::StrN(gatherCoins));
  set_label("layout/info/resource/t_gemValue", tool::StrN(gatherGems));
  std::string time = tool::TimeString(static_cast<int>(playtime()), "SEC");
  // Strips leading spaces; a text of spaces alone becomes empty, because erase then receives npos
  // as its length.
  time.erase(0, time.find_first_not_of(' '));
  set_label("layout/info/playtime/t_value", time);
  set_label("layout/info/exp/t_value", tool::StrN(finalExp));
  set_label("layout/info/kill/t_value", tool::StrN(_killCount));
  set_label("layout/t_wave", tool::StrN(maxWave));
  ui::set_active(tr.get(), "layout/t_desc", false);
  // Reports the gathered gems alone, without the clear bonus or the more-gems payment. It is sent
  // on each call of SetUI, so drawing the numbers twice would report them twice.
  g_calls.Tracking_source("GEM", gatherGems, "BATTLE", "reward");
}

void Result::Show_btnMoreGem() {
  eng::GameObject* b = trMoreGem.get();
  if (!b) return;
  // Reads isMoreGemPaid, and through moreGemAmount also resultType, so Show_task sets both before
  // it draws the button.
  if (gatherGems <= 0 || isMoreGemPaid) {
    b->set_active(false);
    return;
  }
  b->set_active(true);
  ui::set_active(b, "icon", false);
  std::string text = json::strUI(82);
  // Only the first "##" is replaced, and a text without it is shown as it stands.
  if (auto at = text.find("##"); at != std::string::npos) text.replace(at, 2, tool::StrN(moreGemAmount()));
  ui::set_label(b, "t", text);
}

void Result::Show(const std::string& r) { eng::spawn(Show_task(r)); }

// `r` is a copy because the task can outlive the caller's string. The branches below test it
// rather than resultType, which is shared.
eng::Task<void> Result::Show_task(std::string r) {
  if (!tr) Pre();
  step("crediting the pickups in flight", [] { Fx_dropResource::Credit_inFlight(); });
  step("ending the production windows", [] { g_calls.Units_produce_End(); });
  step("resetting the unique ids", [] { g_calls.UniqueIds_Reset(); });
  step("removing the speed selector", [] { g_calls.remove_speed_selector(); });
  step("stopping the music", [] { Sound::Stop(); });
  // Set ahead of the steps that read it: the banner choice and the more-gems amount here, and the
  // choice of the next map in Init_stage.
  resultType = r;
  // The battle is over from here: the state and the window's key come first, so the back key and
  // the close work at once, even while the rewards below are still being paid.
  states::stateScene = "result";
  // The window may already be listed when Show_task runs again, and a second entry is avoided.
  if (!states::isOpened("result")) states::openedWindows.push_back("result");
  // These flags belong to one battle. Left over from the last one, they would hide the more-gems
  // button and make Init_stage take the experience as credited.
  isMoreGemPaid = false;
  isExpCredited = false;
  isNewRecord = false;
  step("working out the experience", [] { SetExp(); });
  step("recording the wave", [] {
    // SetWave calls back before it returns, so isNewRecord is settled when the banner is chosen
    // below. A clear takes precedence over a new record.
    SetWave([](bool record) { isNewRecord = record; });
    set_active(trTitle_clear, false);
    set_active(trTitle_fail, false);
    set_active(trTitle_newRecord, false);
    if (resultType == "clear") {
      set_active(trTitle_clear, true);
      banner_text(trTitle_clear, 125);
    } else if (isNewRecord) {
      set_active(trTitle_newRecord, true);
      banner_text(trTitle_newRecord, 157);
    } else {
      set_active(trTitle_fail, true);
      banner_text(trTitle_fail, 126);
    }
  });
  step("posting the rank", [] { g_calls.Rank_Post(); });
  step("drawing the more-gems button", [] { Show_btnMoreGem(); });
  step("drawing the numbers", [] { SetUI(); });
  // The experience is credited with the result and saved with it below, so leaving the app while
  // the window is open loses nothing, and the close does not pay it again.
  step("crediting the experience", [] {
    // finalExp comes from SetUI in the step before. The flag is set after the credit, so if this
    // step throws first, Init_stage adds the experience instead.
    userData::set_exp_leader(userData::exp_leader() + finalExp);
    isExpCredited = true;
  });

  if (r != "clear") {
    set_active(trClearBonus, false);
    Sound::Playsfx("gameover");
  } else {
    const int map = userData::selectedMapId();
    step("reporting the clear", [map] { g_calls.Tracking_clearMap(map); });
    // The unlock, the gem bonus and quest 23 belong to the first clear of a map; a repeat clear
    // still gets the idea pieces below. SetWave also needs the map uncleared, so marking it has to
    // come after that step.
    if (!contains(userData::clearedMapIds(), map)) {
      step("unlocking the next map", [map] {
        const std::string next = json_map::nextMapId(map);
        // After the last map there is no next id, and only the clear is recorded.
        if (!next.empty()) userData::AddUnlockedMap(tool::ToInt(next));
        userData::SetClearMap(map);
      });
      set_active(trClearBonus, true);
      set_label("layout/info/resource_clear/t_title", json::strUI(186));
      set_label("layout/info/resource_clear/t_gemValue", tool::StrN(clearBonusGem()));
      // Kept in a local because closing the window during the payment zeroes gatherGems, and the
      // popup must still show the amount paid.
      const int bonus = clearBonusGem();
      if (bonus > 0 && co_await pay("the clear bonus", bonus, g_calls.pay_gems))
        step("the bonus popup", [bonus] { g_calls.Show_rewardResource("gem", bonus); });
      step("quest 23", [] { g_calls.Quest_Progress(23); });
    } else {
      set_active(trClearBonus, false);
    }
    const int pieces = tool::ToInt(json_config::value("increase_ideapiece_mapclear"));
    if (pieces > 0)
      co_await pay("the idea pieces", pieces, [](int n) { return Resource::Increase("IDEA_PIECE", n); });
    Sound::Playsfx("clear");
  }

  // Comes after the credits and payments so that one save covers them all. It also runs when the
  // window was closed while a payment was pending.
  step("saving", [] { userData::Save(); });
  states::stateScene = "result";
  step("the chain gift button", [] { g_calls.ChainAds_Check_btnFly(); });

  if (!isOpen()) co_return;  // closed while the rewards were paid: the lobby is already back
  eng::GameObject* node = tr.get();
  if (!node) {
    // No window to show: go straight back so the player is never left on a paused battle.
    eng::Log::error("Result.Show: no result window; returning to the lobby");
    Init_stage();
    co_return;
  }
  // A hider still waiting on the node is removed before the window is shown, so it cannot act on
  // the reopened window.
  if (auto* pending = node->get_component<SelfHider_window>()) eng::Scene::main().destroy(pending);
  tool::ShowLayout(node);
  if (auto* a = node->get_component<eng::Animator>()) a->play("show");
  step("posting the call count", [] { g_calls.Post_call(); });
}

eng::Task<void> Result::Press_moreGem() {
  // The first flag stops a second press while a payment is pending, the other a second payment in
  // the same battle.
  if (isPress_moreGem || isMoreGemPaid) co_return;
  isPress_moreGem = true;
  Sound::Playsfx("click");
  bool paid = false;
  try {
    paid = co_await GetMoreGem();
  } catch (const std::exception& e) {
    eng::Log::error(std::string("Result.Press_moreGem: ") + e.what());
  } catch (...) {
    eng::Log::error("Result.Press_moreGem failed");
  }
  // Paid: the button goes for good. Not paid: it comes back, so the player may try again.
  if (eng::GameObject* b = trMoreGem.get()) b->set_active(!paid && gatherGems > 0 && isOpen());
  // Reached after success, refusal and exception alike, since the handlers above swallow errors;
  // otherwise the button would stay dead.
  isPress_moreGem = false;
}

eng::Task<bool> Result::GetMoreGem() {
  if (isMoreGemPaid) co_return false;
  if (eng::GameObject* b = trMoreGem.get()) b->set_active(false);
  // Kept in a static that Init_stage does not zero, so the popup has the paid amount even if the
  // window closes during the payment.
  moreGem = moreGemAmount();
  if (moreGem <= 0) co_return false;
  const bool ok = co_await g_calls.pay_gems(moreGem);
  if (!ok) co_return false;
  // Set only after the payment went through, so a refused or throwing one can be tried again.
  isMoreGemPaid = true;
  step("the more-gems popup", [] { g_calls.Show_rewardResource("gem", moreGem); });
  co_return true;
}

bool Result::isOpen() { return states::isOpened("result"); }

void Result::Press_close() {
  // Init_stage ends by taking "result" off the opened windows, so a second press stops here and
  // the teardown runs once.
  if (!isOpen()) return;
  Sound::Playsfx("click");
  step("hiding the HUD", [] { Hud_ui::Set_hide(); });
  Init_stage();
}

void Result::Init_stage() {
  step("tearing the battle down", [] { g_calls.StageManager_End(); });
  // Show_task normally credited this already. It has to be settled before finalExp is zeroed
  // below.
  if (!isExpCredited) {
    userData::set_exp_leader(userData::exp_leader() + finalExp);
    isExpCredited = true;
  }
  if (resultType == "clear") {
    const int map = userData::selectedMapId();
    const std::vector<int> unlocked = userData::unlockedMapIds();
    // Moves the selection on before the lobby is shown. It stays put on the final map, or when the
    // next map is not unlocked.
    if (map < config_sys::finalMapId && contains(unlocked, map + 1)) userData::set_selectedMapId(map + 1);
  }
  step("showing the lobby", [] { g_calls.Lobby_Show(); });
  // Reads maxWave, which is why that counter is cleared only at the end.
  if (maxWave > 2) step("quest 3", [] { g_calls.Quest_Progress(3); });
  gatherCoins = _killCount = gatherGems = exp_leader = finalExp = 0;
  step("removing the play timer", [] { g_calls.remove_play_timer(); });
  Hide();
  maxWave = 0;
}

void Result::Hide() {
  if (!isOpen()) return;
  auto& list = states::openedWindows;
  list.erase(std::remove(list.begin(), list.end(), std::string("result")), list.end());
  tool::HideLayout(tr.get());
}

// Emptying `tr` makes the next Show_task look the window up again. The list of opened windows is
// left alone; Hide looks after that.
void Result::Reset() {
  g_seam.reset();
  gatherCoins = _killCount = gatherGems = maxWave = exp_leader = finalExp = moreGem = 0;
  resultType.clear();
  isPress_moreGem = isMoreGemPaid = isExpCredited = isNewRecord = false;
  tr = trTitle_fail = trTitle_clear = trTitle_newRecord = trMoreGem = trClearBonus = {};
}

}  // namespace game
