/*
 * Fills the function slots through which lower layers reach code above them, so that the kit can
 * ask for a setting or have progress saved without naming the service that does it. Some slot
 * structs are written out here in full; others start from defaults() and have chosen slots
 * replaced before being moved into their owner. Tasks are wrapped in eng::spawn, which starts them
 * without the caller waiting.
 */
#include "shell/seams.h"

#include <string>

#include "battle/CoinMaker.h"
#include "battle/Dialog_unitInfo.h"
#include "battle/Hud.h"
#include "battle/Hud_ui.h"
#include "battle/Maps.h"
#include "battle/Result.h"
#include "battle/StageManager.h"
#include "battle/Unit.h"
#include "battle/Unit_var.h"
#include "battle/Units.h"
#include "data/Resource.h"
#include "data/json.h"
#include "data/json_tutorial.h"
#include "data/userData.h"
#include "devtools/cheat.h"
#include "economy/Bank.h"
#include "economy/ChainAds.h"
#include "economy/Dialog_attendance.h"
#include "economy/Fund.h"
#include "economy/Pass.h"
#include "economy/Quest.h"
#include "economy/Shop.h"
#include "kit/Dialog.h"
#include "kit/Tutorial.h"
#include "kit/debug.h"
#include "kit/kit_calls.h"
#include "kit/states.h"
#include "kit/v.h"
#include "lobby/Dialog_collection.h"
#include "lobby/Dialog_finishResearch.h"
#include "lobby/Lobby.h"
#include "lobby/Lobby_leader.h"
#include "lobby/Tutorial_resume.h"
#include "online/Dialog_login.h"
#include "online/Dialog_privacy.h"
#include "online/Rank.h"
#include "online/anal.h"
#include "online/nanoo_rank.h"
#include "platform/core/task.h"
#include "shell/Ingame.h"
#include "shell/Setting.h"
#include "shell/Title.h"

namespace game {

void install_seams() {
  // Designated initialisers have to follow the order in which the struct declares its members, so
  // a new slot goes in at its declared place. The lambdas ask userData when called, so a changed
  // language or sound setting shows at the next call.
  kit_calls::install({
      .strUI = [](int id) { return json::strUI(id); },
      .language = [] { return userData::language(); },
      .isSfx = [] { return userData::isSfx(); },
      .isBgm = [] { return userData::isBgm(); },
      .selectedMapId = [] { return userData::selectedMapId(); },
      .userData_Save = [] { userData::Save(); },
      .Ingame_SaveProgress = [] { Ingame::SaveProgress(); },
      .ChainAds_CheckInitializeDaily = [] { eng::spawn(ChainAds::CheckInitializeDaily()); },
      .Quest_Progress = [](int id) { Quest::Progress(id); },
      .Bank_Check_new = [] { Bank::Check_new(); },
  });

  Dialog::install_calls({
      .Units_ResumeMoving = &Units::ResumeMoving,
      .Dialog_privacy_Pre = &Dialog_privacy::Pre,
      .Dialog_login_Pre = &Dialog_login::Pre,
      .Dialog_finishResearch_Pre = &Dialog_finishResearch::Pre,
      .Dialog_unitInfo_Pre = &Dialog_unitInfo::Pre,
  });

  // isFinishedInSave asks only whether the key "IS_TUTORIAL" exists, whatever its value, so the
  // tutorial counts as finished from the moment Record_finished stores it.
  Tutorial::install_calls({
      .Units_PauseMoving = [] { Units::PauseMoving(); },
      .Units_Set_unselectUnitAll = [] {},
      .anal_TutorialEnd = &anal::Tracking_endTutorial,
      .CoinMaker_Ensure =
          [] {
            eng::GameObject* sys = v::trSystem();
            // Adds a CoinMaker only where the system node has none, so repeated calls keep the one
            // already there and do not run Init again. Without a system node nothing is added.
            if (sys && !sys->get_component<CoinMaker>()) sys->add_component<CoinMaker>()->Init();
          },
      .isFinishedInSave = [] { return userData::data_outgame.contains("IS_TUTORIAL"); },
      .Record_finished =
          [] {
            userData::SetValue(userData::data_outgame, "IS_TUTORIAL", "true");
            userData::Save();
          },
      .desc = [](int step) { return json_tutorial::desc(step); },
      .resumeStep = &Tutorial_resume::Step,
  });

  // Starting from defaults() keeps the slots not named here; a struct built from scratch would
  // lose them.
  Resource_calls resource = Resource_calls::defaults();
  resource.Lobby_leader_SetUI_ideaPiece = [] { eng::spawn(Lobby_leader::SetUI_ideaPiece()); };
  resource.Fund_Check_new = &Fund::Check_new;
  Resource::install_calls(std::move(resource));

  StageManager::install_calls({
      .Lobby_Hide = &Lobby::Hide,
      .ChainAds_Check_btnFly = &ChainAds::Check_btnFly,
      .anal_Tracking_startWave = &anal::Tracking_startWave,
      .anal_Tracking_endWave = &anal::Tracking_endWave,
  });

  result_calls result = result_calls::defaults();
  result.Lobby_Show = [] { eng::spawn(Lobby::Show()); };
  result.ChainAds_Check_btnFly = &ChainAds::Check_btnFly;
  result.Rank_Post = [] { eng::spawn(Rank::Post()); };
  result.Post_call = [] { eng::spawn(nanoo_rank::Post_call()); };
  result.Tracking_clearMap = &anal::Tracking_clearMap;
  result.Tracking_source = &anal::Tracking_source;
  Result::install_calls(std::move(result));

  // Filled in two parts, with the Bank and Shop installs between them. Every hud slot must be set
  // before the move into Hud::install_calls, as changing the local struct afterwards would not
  // reach Hud.
  hud_calls hud = hud_calls::defaults();
  hud.Setting_Show = &Setting::Show;
  hud.Dialog_collection_Show = &Dialog_collection::Show;
  hud.Dialog_attendance_Show = [] { eng::spawn(Dialog_attendance::Show()); };
  hud.Lobby_leader_Hide_tip_ideaPiece = &Lobby_leader::Hide_tip_ideaPiece;
  Bank::install_calls({.Shop_Show = &Shop::Show});
  Shop::install_calls({.nanoo_rank_Post_dia_usage = [] { eng::spawn(nanoo_rank::Post_dia_usage()); }});

  hud.Shop_Show = &Shop::Show;
  hud.Quest_Show = &Quest::Show;
  hud.Bank_Show = [] { eng::spawn(Bank::Show()); };
  hud.Fund_Show = &Fund::Show;
  hud.Pass_Show = &Pass::Show;
  hud.Rank_Show = &Rank::Show;
  Hud::install_calls(std::move(hud));

  lobby_calls lobby = lobby_calls::defaults();
  lobby.Ingame_Continue = &Ingame::Continue;
  lobby.Hud_ui_Set_forLobby = &Hud_ui::Set_forLobby;
  lobby.Hud_Hide_btnRank = &Hud::Hide_btnRank;
  // Check_new returns a task here and so is spawned; the other checks are plain functions passed
  // by address.
  lobby.Dialog_attendance_Check_new = [] { eng::spawn(Dialog_attendance::Check_new()); };
  lobby.Quest_Check_new = &Quest::Check_new;
  lobby.Fund_Check_new = &Fund::Check_new;
  lobby.Pass_Check_new = &Pass::Check_new;
  lobby.Bank_Check_new = &Bank::Check_new;
  lobby.anal_Tracking_endLevel = &anal::Tracking_endLevel;
  Lobby::install_calls(std::move(lobby));

  finishResearch_calls finish = finishResearch_calls::defaults();
  finish.Setting_Show = &Setting::Show;
  // Read through a lambda so that each call sees the flag as it is then, not as it was at install
  // time.
  finish.cheat_isCheat = [] { return cheat::isCheat; };
  Dialog_finishResearch::install_calls(std::move(finish));

  // Make_newUnit reduces the unit pointer to whether one was made, and Rebuild_nav gives false
  // without a current map.
  cheat::install_calls({
      .Make_newUnit = [](int team, int id) { return Units::Make_newUnit(team, id) != nullptr; },
      .Heal_allies =
          [] {
            // Each ally goes to its own maximum; entries with no unit or no var are skipped.
            for (auto& [uid, u] : Units::pool_ally)
              if (u && u->var) u->var->set_hp(u->var->hp_max());
          },
      .Set_allies_hp =
          [](float hp) {
            // One value for all allies, not scaled to their maximum: 50 passes 50 to set_hp on
            // each.
            for (auto& [uid, u] : Units::pool_ally)
              if (u && u->var) u->var->set_hp(hp);
          },
      .coin = &StageManager::coin,
      .set_coin = &StageManager::set_coin,
      .Rebuild_nav = [] { return Maps::current() && Maps::current()->Rebuild_nav(); },
  });

  // The agreement finishes the title's start: the lobby with what the title starts beside it.
  Dialog_privacy::install_calls({
      .Title_OnHide = &Title::OnHide,
      .Lobby_Show = &Title::Go_on,
  });

  Dialog_login_calls login = Dialog_login_calls::defaults();
  // Links sign-in to the next start-up step: Title::Pre opens the login, and states::Prepare
  // follows from it.
  login.states_Prepare = &states::Prepare;
  Dialog_login::install_calls(std::move(login));

  Rank::install_calls({.averageAge = &Lobby_leader::averageAge});

  userData_calls save = userData_calls::defaults();
  // Spawned, so whoever calls this slot goes on without waiting for the post.
  save.nanoo_rank_Post_playtime = [] { eng::spawn(nanoo_rank::Post_playtime()); };
  userData::install_calls(std::move(save));
}

}  // namespace game
