#include "shell/seams.h"

#include <string>

#include "battle/CoinMaker.h"
#include "battle/Dialog_unitInfo.h"
#include "battle/Hud.h"
#include "battle/Hud_ui.h"
#include "battle/Result.h"
#include "battle/StageManager.h"
#include "battle/Units.h"
#include "data/Resource.h"
#include "data/json.h"
#include "data/json_tutorial.h"
#include "data/userData.h"
#include "economy/Bank.h"
#include "economy/ChainAds.h"
#include "economy/Dialog_attendance.h"
#include "economy/Fund.h"
#include "economy/Pass.h"
#include "economy/Quest.h"
#include "kit/Dialog.h"
#include "kit/Tutorial.h"
#include "kit/debug.h"
#include "kit/kit_calls.h"
#include "kit/states.h"
#include "kit/v.h"
#include "lobby/Dialog_collection.h"
#include "lobby/Dialog_finishResearch.h"
#include "lobby/Lobby.h"
#include "lobby/Tutorial_resume.h"
#include "lobby/Lobby_leader.h"
#include "online/Dialog_login.h"
#include "online/Dialog_privacy.h"
#include "online/anal.h"
#include "platform/core/task.h"
#include "shell/Ingame.h"
#include "shell/Setting.h"

namespace game {

void install_seams() {
  kit_calls::install({
      .strUI = [](int id) { return json::strUI(id); },
      .language = [] { return userData::language(); },
      .isSfx = [] { return userData::isSfx(); },
      .isBgm = [] { return userData::isBgm(); },
      .selectedMapId = [] { return userData::selectedMapId(); },
      .userData_Save = [] { userData::Save(); },
      .Ingame_SaveProgress = [] { Ingame::SaveProgress(); },
      .ChainAds_CheckInitializeDaily = [] { ChainAds::CheckInitializeDaily(); },
      .Quest_Progress = [](int id) { Quest::Progress(id); },
  });

  Dialog::install_calls({
      .Units_ResumeMoving = &Units::ResumeMoving,
      .Dialog_privacy_Pre = &Dialog_privacy::Pre,
      .Dialog_login_Pre = &Dialog_login::Pre,
      .Dialog_finishResearch_Pre = &Dialog_finishResearch::Pre,
      .Dialog_unitInfo_Pre = &Dialog_unitInfo::Pre,
  });

  Tutorial::install_calls({
      .Units_PauseMoving = [] { Units::PauseMoving(); },
      .Units_Set_unselectUnitAll = [] {},
      .anal_TutorialEnd = [] { debug::show("anal. tutorial end"); },
      .CoinMaker_Ensure =
          [] {
            eng::GameObject* sys = v::trSystem();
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

  Resource_calls resource = Resource_calls::defaults();
  resource.Lobby_leader_SetUI_ideaPiece = [] { eng::spawn(Lobby_leader::SetUI_ideaPiece()); };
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
  Result::install_calls(std::move(result));

  hud_calls hud = hud_calls::defaults();
  hud.Setting_Show = &Setting::Show;
  hud.Dialog_collection_Show = &Dialog_collection::Show;
  hud.Lobby_leader_Hide_tip_ideaPiece = &Lobby_leader::Hide_tip_ideaPiece;
  Hud::install_calls(std::move(hud));

  lobby_calls lobby = lobby_calls::defaults();
  lobby.Ingame_Continue = &Ingame::Continue;
  lobby.Hud_ui_Set_forLobby = &Hud_ui::Set_forLobby;
  lobby.Hud_Hide_btnRank = &Hud::Hide_btnRank;
  lobby.Dialog_attendance_Check_new = &Dialog_attendance::Check_new;
  lobby.Quest_Check_new = &Quest::Check_new;
  lobby.Fund_Check_new = &Fund::Check_new;
  lobby.Pass_Check_new = &Pass::Check_new;
  lobby.Bank_Check_new = &Bank::Check_new;
  Lobby::install_calls(std::move(lobby));

  finishResearch_calls finish = finishResearch_calls::defaults();
  finish.Setting_Show = &Setting::Show;
  Dialog_finishResearch::install_calls(std::move(finish));

  Dialog_login_calls login = Dialog_login_calls::defaults();
  login.states_Prepare = &states::Prepare;
  Dialog_login::install_calls(std::move(login));
}

}  // namespace game
