/*
 * Builds a table of names and reset functions, hands each row to ResetRegistry, connects the
 * layers through install_seams and then runs the resets once. The rows go from the kit up through
 * data, battle, lobby, economy and online to the shell, and that is also the order of
 * registration. Nothing is kept here but the done flag; the services hold their own state.
 */
#include "shell/register_services.h"

#include <functional>
#include <utility>

#include "battle/BattleCamera.h"
#include "battle/BattleRandom.h"
#include "battle/Black.h"
#include "battle/Dialog_reserrect.h"
#include "battle/Dialog_unitInfo.h"
#include "battle/Hud.h"
#include "battle/Result.h"
#include "battle/StageManager.h"
#include "battle/TouchSensor.h"
#include "battle/UniqueIds.h"
#include "battle/UnitGrid.h"
#include "battle/Unit_var.h"
#include "battle/Units.h"
#include "battle/Units_produce_camp.h"
#include "battle/Units_produce_unit.h"
#include "battle/Units_upgrade.h"
#include "battle/Units_upgrade_list.h"
#include "battle/battleui_calls.h"
#include "data/Resource.h"
#include "data/json.h"
#include "data/json_config.h"
#include "data/json_enemy.h"
#include "data/json_fund.h"
#include "data/json_language.h"
#include "data/json_leader.h"
#include "data/json_levelReward.h"
#include "data/json_map.h"
#include "data/json_news.h"
#include "data/json_quest.h"
#include "data/json_shop.h"
#include "data/json_tech.h"
#include "data/json_tutorial.h"
#include "data/json_unit.h"
#include "data/json_upgrade_item.h"
#include "data/json_wave.h"
#include "data/nanoo_data.h"
#include "data/nanoo_resource.h"
#include "data/userData.h"
#include "data/userData_que_resource.h"
#include "devtools/cheat.h"
#include "economy/Bank.h"
#include "economy/Bank_input.h"
#include "economy/ChainAds.h"
#include "economy/Dialog_attendance.h"
#include "economy/Fund.h"
#include "economy/Pass.h"
#include "economy/Quest.h"
#include "economy/Shop.h"
#include "economy/ads.h"
#include "economy/tovel.h"
#include "kit/Dialog.h"
#include "kit/Dialog_notice.h"
#include "kit/Dialog_submit.h"
#include "kit/Dialog_system.h"
#include "kit/FxQueueManager.h"
#include "kit/Sound.h"
#include "kit/Toast.h"
#include "kit/Tutorial.h"
#include "kit/Waiting.h"
#include "kit/config_sys.h"
#include "kit/debug.h"
#include "kit/reset_registry.h"
#include "kit/settings.h"
#include "kit/states.h"
#include "kit/time.h"
#include "kit/v.h"
#include "lobby/Dialog_collection.h"
#include "lobby/Dialog_finishResearch.h"
#include "lobby/Lobby.h"
#include "lobby/Lobby_leader.h"
#include "lobby/Lobby_leader_info.h"
#include "lobby/Lobby_map.h"
#include "lobby/Lobby_map_list.h"
#include "lobby/Lobby_tech.h"
#include "lobby/Lobby_tech_list.h"
#include "lobby/Lobby_upgrade_list.h"
#include "lobby/MyResearch.h"
#include "lobby/MyResearch_tree.h"
#include "online/Dialog_login.h"
#include "online/Dialog_privacy.h"
#include "online/Postbox.h"
#include "online/Rank.h"
#include "online/anal.h"
#include "online/anal_amplitude.h"
#include "online/nanoo.h"
#include "online/nanoo_nickname.h"
#include "shell/Ingame.h"
#include "shell/Setting.h"
#include "shell/Title.h"
#include "shell/Updates.h"
#include "shell/firebase.h"
#include "shell/seams.h"
#include "shell/states_startup.h"

namespace game {

// To add a service, give it a row in the group of its layer, after the services it builds on. Its
// reset has to work on a service that has never started: Title's tests g_splash_timer for null
// before cancelling it, and Updates' just clears its reference, labels and mail texts.
void register_services() {
  static bool done = false;
  // Without this guard a second call would add every name to the registry again and reset services
  // that are already in use.
  if (done) return;
  // Set before the work, so a reset that came back into this function would return at once instead
  // of registering all rows again.
  done = true;

  // std::function lets static functions and lambdas share one table; a row takes whatever can be
  // called without arguments. Units_produce_unit and Units_produce_camp reset an object, so their
  // lambdas call w() when the reset runs and not while the table is built. UnitGrid and Unit_var
  // register Invalidate and ClearStatsCache in place of a Reset, and battleui_calls uses a free
  // function. Lobby_leader_speech and MyResearch_tap have rows of their own beside Lobby_leader
  // and MyResearch.
  const std::pair<const char*, std::function<void()>> services[] = {
      // The kit.
      {"settings", &settings::Reset},
      {"v", &v::Reset},
      {"debug", &debug::Reset},
      {"config_sys", &config_sys::Reset},
      {"states", &states::Reset},
      {"time", &time::Reset},
      {"Sound", &Sound::Reset},
      {"Toast", &Toast::Reset},
      {"Waiting", &Waiting::Reset},
      {"Dialog", &Dialog::Reset},
      {"Dialog_notice", &Dialog_notice::Reset},
      {"Dialog_submit", &Dialog_submit::Reset},
      {"Dialog_system", &Dialog_system::Reset},
      {"FxQueueManager", &FxQueueManager::Reset},
      {"Tutorial", &Tutorial::Reset},
      // The data.
      {"json", &json::Reset},
      {"json_config", &json_config::Reset},
      {"json_enemy", &json_enemy::Reset},
      {"json_fund", &json_fund::Reset},
      {"json_language", &json_language::Reset},
      {"json_leader", &json_leader::Reset},
      {"json_levelReward", &json_levelReward::Reset},
      {"json_map", &json_map::Reset},
      {"json_news", &json_news::Reset},
      {"json_quest", &json_quest::Reset},
      {"json_shop", &json_shop::Reset},
      {"json_tech", &json_tech::Reset},
      {"json_tutorial", &json_tutorial::Reset},
      {"json_unit", &json_unit::Reset},
      {"json_upgrade_item", &json_upgrade_item::Reset},
      {"json_wave", &json_wave::Reset},
      {"userData", &userData::Reset},
      {"userData_que_resource", &userData_que_resource::Reset},
      {"nanoo_data", &nanoo_data::Reset},
      {"nanoo_resource", &nanoo_resource::Reset},
      {"Resource", &Resource::Reset},
      // The battle.
      {"BattleRandom", &BattleRandom::Reset},
      {"UniqueIds", &UniqueIds::Reset},
      {"UnitGrid", &UnitGrid::Invalidate},
      {"Unit_var", &Unit_var::ClearStatsCache},
      {"Units", &Units::Reset},
      {"BattleCamera", &BattleCamera::Reset},
      {"TouchSensor", &TouchSensor::Reset},
      {"battleui_calls", &reset_battle_calls},
      {"Units_produce_unit", [] { Units_produce_unit::w().Reset(); }},
      {"Units_produce_camp", [] { Units_produce_camp::w().Reset(); }},
      {"Units_upgrade", &Units_upgrade::Reset},
      {"Units_upgrade_list", &Units_upgrade_list::Reset},
      {"Dialog_reserrect", &Dialog_reserrect::Reset},
      {"Dialog_unitInfo", &Dialog_unitInfo::Reset},
      {"Black", &Black::Reset},
      {"StageManager", &StageManager::Reset},
      {"Hud", &Hud::Reset},
      {"Result", &Result::Reset},
      // The lobby.
      {"Lobby", &Lobby::Reset},
      {"Lobby_leader", &Lobby_leader::Reset},
      {"Lobby_leader_speech", &Lobby_leader_speech::Reset},
      {"Lobby_leader_info", &Lobby_leader_info::Reset},
      {"Lobby_upgrade_list", &Lobby_upgrade_list::Reset},
      {"Lobby_map", &Lobby_map::Reset},
      {"Lobby_map_list", &Lobby_map_list::Reset},
      {"Lobby_tech", &Lobby_tech::Reset},
      {"Lobby_tech_list", &Lobby_tech_list::Reset},
      {"MyResearch", &MyResearch::Reset},
      {"MyResearch_tap", &MyResearch_tap::Reset},
      {"MyResearch_tree", &MyResearch_tree::Reset},
      {"Dialog_finishResearch", &Dialog_finishResearch::Reset},
      {"Dialog_collection", &Dialog_collection::Reset},
      // Economy and rewards.
      {"Quest", &Quest::Reset},
      {"Shop", &Shop::Reset},
      {"Bank", &Bank::Reset},
      {"Bank_input", &Bank_input::Reset},
      {"Fund", &Fund::Reset},
      {"Pass", &Pass::Reset},
      {"ChainAds", &ChainAds::Reset},
      {"Dialog_attendance", &Dialog_attendance::Reset},
      {"ads", &ads::Reset},
      {"tovel", &tovel::Reset},
      // Online services and the developer console.
      {"nanoo", &nanoo::Reset},
      {"Dialog_login", &Dialog_login::Reset},
      {"nanoo_nickname", &nanoo_nickname::Reset},
      {"Rank", &Rank::Reset},
      {"anal", &anal::Reset},
      {"anal_amplitude", &anal_amplitude::Reset},
      {"Dialog_privacy", &Dialog_privacy::Reset},
      {"Postbox", &Postbox::Reset},
      {"cheat", &cheat::Reset},
      // The shell.
      {"states_startup", &states_startup::Reset},
      {"firebase", &firebase::Reset},
      {"Ingame", &Ingame::Reset},
      {"Title", &Title::Reset},
      {"Setting", &Setting::Reset},
      {"Updates", &Updates::Reset},
  };
  // Goes through the table from top to bottom, so "settings" is added first and "Updates" last.
  // Moving a row changes when its service is reset relative to the others.
  for (const auto& [name, reset] : services) ResetRegistry::add(name, reset);

  // Done before the first reset pass, so a reset that calls through a seam finds it filled. It
  // also means that a reset must leave calls installed here alone: putting them back to defaults
  // would undo this step. Title can restore its own g_calls because install_seams does not fill
  // them.
  install_seams();
  // Has to follow the loop, so that the first pass covers the whole table. After it
  // Title::clicktimes is 0, Title::ob is empty and the firebase strings hold their built-in
  // values.
  ResetRegistry::reset_all();
}

}  // namespace game
