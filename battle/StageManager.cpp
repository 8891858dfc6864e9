/*
 * Runs a battle through static state: New prepares coins and map, Begin sets up waves, units and
 * HUD, and Finish closes the fight for both Clear and Set_fail. Fail may open the revive dialog
 * instead of finishing. End later dismantles the world step by step. The coin and population
 * setters store and redraw in one go, so battle code should change the values through them. Calls
 * that leave the battle for the lobby or analytics pass through g_stage, which can be replaced
 * with install_calls and is restored by Reset.
 */
#include "battle/StageManager.h"

#include <exception>
#include <string>

#include "battle/Black.h"
#include "battle/CoinMaker.h"
#include "battle/Dialog_reserrect.h"
#include "battle/Fx_dropResource.h"
#include "battle/Hud.h"
#include "battle/Hud_ui.h"
#include "battle/IngamePlayTimer.h"
#include "battle/Maps.h"
#include "battle/Pool.h"
#include "battle/Result.h"
#include "battle/ScreenZoom.h"
#include "battle/TimeManager.h"
#include "battle/Units.h"
#include "battle/Units_produce_camp.h"
#include "battle/Units_produce_unit.h"
#include "battle/Units_upgrade.h"
#include "battle/Units_upgrade_list.h"
#include "battle/Wave.h"
#include "data/Resource.h"
#include "data/json_config.h"
#include "data/json_unit.h"
#include "data/userData.h"
#include "kit/Sound.h"
#include "kit/Tutorial.h"
#include "kit/debug.h"
#include "kit/kit_calls.h"
#include "kit/reset_registry.h"
#include "kit/seam.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "platform/core/log.h"

namespace game {
namespace {
Seam<stage_calls> g_stage;
}  // namespace
namespace {


// An object under a hidden parent counts as inactive, so a window closed through its parent is not
// refreshed.
bool active(const eng::Ref<eng::GameObject>& r) {
  eng::GameObject* o = r.get();
  return o && o->active_in_hierarchy();
}

// Null covers both a missing system node and a missing component, so callers need one check.
template <class T>
T* system_component() {
  eng::GameObject* sys = v::trSystem();
  return sys ? sys->get_component<T>() : nullptr;
}

// Runs one tear-down step; an exception is logged and the next step still runs.
template <class F>
void guarded(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    debug::show(std::string("! ") + what + " : " + e.what());
  } catch (...) {
    debug::show(std::string("! ") + what + " : unknown error");
  }
}

}  // namespace

void StageManager::set_population(int p) {
  _population = p;
  Resource::SetUI_population();
}

int StageManager::population_max() { return json_unit::population(selectedBaseId); }

void StageManager::set_coin(int c) {
  // Stored first, so the refreshes below run with coin() already at the new balance.
  _coin = c;
  Resource::SetUI_coin();
  Units_produce_unit::Set_isNew();
  Units_produce_camp::Set_isNew();
  Units_upgrade::Set_isNew();
  if (active(Units_upgrade_list::tr)) Units_upgrade_list::SetUI_items();
  if (active(Units_produce_camp::tr)) Units_produce_camp::RefreshUI_all();
  if (active(Units_produce_unit::tr)) Units_produce_unit::RefreshUI_all();
}

// The share is looked up by unit id on both ways, so a unit must leave with the id it was counted
// under or the total drifts.
void StageManager::IncreasePopulation(int unitId) { set_population(population() + json_unit::population(unitId)); }
void StageManager::DecreasePopulation(int unitId) { set_population(population() - json_unit::population(unitId)); }

// With 5 maps cleared and map 4 selected the distance is 1 and the weight 0.5. Distances of 4 and
// more, and negative ones, take 0.1.
float StageManager::RewardWeightFor(int d) {
  switch (d) {
    case 0: return 1.0f;
    case 1: return 0.5f;
    case 2: return 0.3f;
    case 3: return 0.2f;
    default: return 0.1f;
  }
}

void StageManager::New() {
  isStarting = true;
  Black::Set_startIngame();
  isReserrected = false;
  set_coin(tool::ToInt(json_config::value("default_coin")));
  if (eng::GameObject* sys = v::trSystem())
    if (!sys->get_component<Maps>()) sys->add_component<Maps>()->New();
}

void StageManager::Begin() {
  isStarting = false;
  states::stateScene = "battle";
  g_stage.calls().ChainAds_Check_btnFly();
  g_stage.calls().Lobby_Hide();
  rewardedCount = 0;
  if (eng::GameObject* sys = v::trSystem()) {
    // A Wave still on the node is reused; New runs on it either way.
    Wave* w = sys->get_component<Wave>();
    if (!w) w = sys->add_component<Wave>();
    w->New();
  }
  if (eng::GameObject* cam = v::trCamera()) cam->transform().position = {0, 0.6f};
  Units::New();
  // Zeroed before the first soldier is made and counted, so a total left by an earlier battle
  // cannot leak in.
  set_population(0);
  states::isIngamePlay = true;
  const int first = tool::ToInt(json_config::value("default_unit_id"));
  Units::Make_newUnit(0, first);
  IncreasePopulation(first);
  Hud_ui::Set_forIngame();
  if (eng::GameObject* sys = v::trSystem())
    if (auto* z = sys->get_component<ScreenZoom>()) z->ZoomOut();
  if (eng::GameObject* sys = v::trSystem()) sys->add_component<IngamePlayTimer>();
  userData::set_playcount(userData::playcount() + 1);
  Sound::PlayBgm("battle");
  Quest_Progress(8);
  const int d = static_cast<int>(userData::clearedMapIds().size()) - userData::selectedMapId();
  rewardWeight = RewardWeightFor(d);
  // Until the tutorial is cleared the player gets 100 coins on top of the default, the units stand
  // still, and no CoinMaker is added below.
  if (!Tutorial::isTutorialClear()) {
    set_coin(coin() + 100);
    Units::PauseMoving();
  }
  // TimeManager::RemoveFromHud destroys the component but leaves its node, so a later battle has
  // to add it again here.
  if (eng::GameObject* time = TimeManager::Node())
    if (!time->get_component<TimeManager>()) time->add_component<TimeManager>();
  if (eng::GameObject* sys = v::trSystem())
    if (!sys->get_component<CoinMaker>() && Tutorial::isTutorialClear()) sys->add_component<CoinMaker>()->Init();
}

void StageManager::Fail() {
  if (isReserrected) {
    Set_fail();
    return;
  }
  if (tool::is_online()) Dialog_reserrect::Show_reserrect();
}

void StageManager::Set_fail() { Finish(false); }
void StageManager::Clear() { Finish(true); }

void StageManager::Finish(bool clear) {
  // A battle ends once: a clear and a fall in the same frame give one result.
  if (states::stateScene != "battle") return;
  // A standard exception from the wave is logged and swallowed, so the HUD is still hidden and the
  // result still shown.
  if (Wave* w = system_component<Wave>()) {
    try {
      w->End();
    } catch (const std::exception& e) {
      debug::show(std::string("! ") + e.what());
      if (clear) debug::show(std::string("Exception : ") + e.what());
    }
  }
  if (CoinMaker* c = system_component<CoinMaker>()) c->Stop();
  states::OnHideWindowsAll.raise();
  if (clear) Hud::Hide_btnNextWave();
  Units::PauseMoving();
  Hud_ui::Set_hide();
  states::isIngamePlay = false;
  // Pickups still flying belong to this battle: paid now, they count in its result.
  Fx_dropResource::Credit_inFlight();
  Result::Show(clear ? "clear" : "fail");
  if (clear) userData::Save();
}

void StageManager::End() {
  if (CoinMaker* c = system_component<CoinMaker>()) c->Stop();
  guarded("Maps.End", [] {
    if (Maps* m = system_component<Maps>()) m->End();
  });
  // After Finish this is the second End on the same Wave, so Wave::End has to bear being called
  // twice.
  guarded("Wave.End", [] {
    if (Wave* w = system_component<Wave>()) w->End();
  });
  guarded("Pool.End", [] { Pool::End(); });
  guarded("Units.End", [] { Units::End(); });
  guarded("v.comps", [] { v::ClearComps(); });
}

stage_calls& StageManager::calls() { return g_stage.calls(); }
void StageManager::install_calls(stage_calls c) { g_stage.install(std::move(c)); }

// Writes the fields directly instead of through the setters, so no label or window is touched.
void StageManager::Reset() {
  g_stage.reset();
  _population = 0;
  _coin = 0;
  isReserrected = false;
  lastBaseId = 1000;
  selectedBaseId = 1000;
  rewardWeight = 1;
  rewardedCount = 0;
  isStarting = false;
}

}  // namespace game
