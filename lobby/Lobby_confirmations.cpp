// The lobby's three confirmations on the shared modal: opening a research slot for gems, starting a
// research for ideas, unlocking a leader. Each buy spends first, checks the spend, and only then
// grants; a refused spend grants nothing and says why.
#include <algorithm>

#include "data/Resource.h"
#include "data/json.h"
#include "data/json_leader.h"
#include "data/json_tech.h"
#include "data/userData.h"
#include "data/userData_defaultValues.h"
#include "kit/Dialog.h"
#include "kit/Sound.h"
#include "kit/Toast.h"
#include "kit/Tutorial.h"
#include "kit/debug.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "lobby/Lobby.h"
#include "lobby/Lobby_tech.h"
#include "lobby/Lobby_tech_list.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "kit/Dialog.h"
#include "kit/Sound.h"
#include "kit/Toast.h"
#include "kit/Tutorial.h"
#include "kit/debug.h"
#include "kit/tool.h"
#include "kit/ui_bind.h"
#include "kit/v.h"

namespace game {
namespace {

// Fills the buy button and the message, wires buy and cancel, and opens the modal.
void open_confirmation(const std::string& icon, const std::string& price, int caption, const std::string& desc,
                       std::function<void()> buy) {
  if (!Dialog::Begin(false, true, true)) return;
  ui::set_label(&Dialog::btn_cancel->game_object(), "t", json::strUI(66));
  eng::GameObject& b = Dialog::btn_buy->game_object();
  ui::set_sprite(&b, "icon", icon);
  ui::set_label(&b, "t_price", price);
  ui::set_label(&b, "t_desc", json::strUI(caption) + " ");
  tool::SetLabel(Dialog::t_desc, desc);
  Dialog::btn_buy->on_click.add(std::move(buy));
  Dialog::btn_cancel->on_click.add(&Dialog::Press_cancel);
  Dialog::Open();
}

std::string replace_marks(std::string text, const std::string& with) {
  for (size_t at = text.find("##"); at != std::string::npos; at = text.find("##", at + with.size()))
    text.replace(at, 2, with);
  return text;
}

}  // namespace

void Dialog::Show_unlockTechSlot(int slotId, int price) {
  open_confirmation("ui/icon_gem", tool::StrN(price), 2011, json::strUI(75),
                    [slotId, price] { eng::spawn(Press_unlockTechSlot(slotId, price)); });
}

void Dialog::Show_researchTech(int techId) {
  open_confirmation("ui/icon_idea", tool::StrN(json_tech::price(techId)), 2013,
                    replace_marks(json::strUI(76), "<" + json_tech::name(techId) + ">"),
                    [techId] { eng::spawn(Press_researchTech(techId)); });
  // The name is shown as written, never read as markup.
  if (t_desc) t_desc->set_rich_text(false);
}

void Dialog::Show_unlockLeader() {
  const auto [type, value] = Lobby::LeaderPrice(Lobby::focused_leaderId);
  const std::string name = json_leader::data().contains(tool::StrN(Lobby::focused_leaderId))
                               ? json_leader::name(Lobby::focused_leaderId)
                               : std::string();
  open_confirmation("ui/icon_" + type, value, 2012, replace_marks(json::strUI(77), name),
                    [type, value] { eng::spawn(Press_unlockLeader(type, value)); });
  if (t_desc) t_desc->set_rich_text(false);
}

eng::Task<void> Dialog::Press_unlockTechSlot(int slotId, int price) {
  // A named callable: converted inside the co_await operand, GCC 12 may free it twice.
  std::function<eng::Task<void>()> work = [slotId, price]() -> eng::Task<void> {
    Sound::Playsfx("click");
    if (!co_await Lobby_tech::UnlockSlot(slotId, price)) {
      Toast::Show(json::strUI(117), "negative");
      co_return;
    }
    Sound::Playsfx("unlock_slot");
    OnHide();
  };
  co_await Guarded(isPress_unlockTechSlot, work);
}

eng::Task<void> Dialog::Press_researchTech(int techId) {
  // A named callable: converted inside the co_await operand, GCC 12 may free it twice.
  std::function<eng::Task<void>()> work = [techId]() -> eng::Task<void> {
    Sound::Playsfx("click");
    const bool clear = Tutorial::isTutorialClear();
    if (!clear && Tutorial::processId != 2) co_return;
    const int leader = Lobby::focused_leaderId;
    const int slot = Lobby_tech_list::selectedSlotId;
    const int price = json_tech::price(techId);
    // The ideas, the start and its pieces go together: nothing starts unless the spend went through.
    if (co_await Lobby_tech::Buy(leader, slot, techId, price)) {
      Lobby_tech_list::OnHide();
      if (clear) Sound::Playsfx("start_research");
      OnHide();
      if (!clear) Tutorial::Show_next();
    } else {
      // Refused: nothing starts and the tutorial stays where it is.
      debug::show("error : not enough money");
      Dialog::Show_alert(json::strUI(118));
    }
  };
  co_await Guarded(isPress_researchTech, work);
}

eng::Task<void> Dialog::Press_unlockLeader(std::string priceType, std::string priceValue) {
  // A named callable: converted inside the co_await operand, GCC 12 may free it twice.
  std::function<eng::Task<void>()> work = [priceType, priceValue]() -> eng::Task<void> {
    Sound::Playsfx("click");
    const int value = tool::ToInt(priceValue);
    const int leader = Lobby::focused_leaderId;
    std::string key;
    if (priceType == "gem") key = "GEM";
    else if (priceType == "diamond") key = "DIAMOND";
    else co_return;
    if (Lobby::isOwned(leader)) co_return;
    if (!co_await Resource::Decrease(key, value)) {
      Dialog::Show_alert(json::strUI(117));
      co_return;
    }
    std::vector<int> owned = userData::myLeaderIds();
    if (std::find(owned.begin(), owned.end(), leader) == owned.end()) owned.push_back(leader);
    const std::string id = tool::StrN(leader);
    // Every owned leader gets a section, whatever it was paid with: without one nothing of the
    // leader could be kept.
    if (!userData::data_ingame.contains(id)) {
      userData::data_ingame[id] = userData_defaultValues::getLeaderDefaultData();
      userData::Set_leaderSpec(id);
    }
    userData::set_myLeaderIds(owned);
    if (key == "GEM") Sound::Playsfx("unlock_leader");
    OnHide();
    co_await Lobby::SetUI();
  };
  co_await Guarded(isPress_unlockLeader, work);
}

}  // namespace game
