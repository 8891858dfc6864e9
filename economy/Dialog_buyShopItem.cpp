// The shop's purchase confirmation on the shared modal. A row is paid first; its reward string is
// credited only once the spend went through, and a row without a positive price is never sold.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Resource.h"
#include "data/iap.h"
#include "data/json.h"
#include "data/json_shop.h"
#include "data/userData.h"
#include "economy/Shop.h"
#include "kit/Dialog.h"
#include "kit/FxQueueManager.h"
#include "kit/Sound.h"
#include "kit/debug.h"
#include "kit/kit_calls.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace game {
namespace {

// The amount of an item "kind_amount": its second "_"-separated piece.
int amount_of(std::string_view item) {
  const std::vector<std::string_view> parts = userData::Split(item, '_');
  return parts.size() > 1 ? tool::ToInt(parts[1]) : 0;
}

std::string replace_marks(std::string text, const std::string& with) {
  for (size_t at = text.find("##"); at != std::string::npos; at = text.find("##", at + with.size()))
    text.replace(at, 2, with);
  return text;
}

}  // namespace

void Dialog::Show_buyShopItem(int shopId) {
  const std::string sId = tool::StrN(shopId);
  if (!json_shop::data().contains(sId)) {
    eng::Log::error("Dialog.Show_buyShopItem: the shop table has no row " + sId);
    return;
  }
  if (!Begin(false, true, true)) return;
  tool::SetLabel(v::label_at(&btn_cancel->game_object(), "t"), json::strUI(66));
  eng::GameObject& buy = btn_buy->game_object();
  if (eng::GameObject* icon = buy.find("icon"))
    if (auto* img = icon->get_component<eng::Image>()) img->set_sprite("ui/icon_" + json_shop::priceType(sId));
  tool::SetLabel(v::label_at(&buy, "t_price"), json_shop::price(sId));
  tool::SetLabel(v::label_at(&buy, "t_desc"), json::strUI(2012) + " ");
  btn_buy->on_click.add([shopId] { eng::spawn(Press_buyShopItem(shopId)); });
  btn_cancel->on_click.add(&Dialog::Press_cancel);
  tool::SetLabel(t_desc, replace_marks(json::strUI(78), json_shop::name(sId)) + "\n" + json_shop::desc(sId));
  // The row's texts come from the downloaded tables and are shown as written.
  if (t_desc) t_desc->set_rich_text(false);
  Open();
}

eng::Task<void> Dialog::Press_buyShopItem(int shopId) {
  // A named callable: converted inside the co_await operand, GCC 12 may free it twice.
  std::function<eng::Task<void>()> work = [shopId]() -> eng::Task<void> {
    Sound::Playsfx("click");
    const std::string sId = tool::StrN(shopId);
    const std::string type = json_shop::priceType(sId);
    if (type != "diamond" && type != "gem") {
      OnHide();
      co_return;
    }
    const int cost = tool::ToInt(json_shop::price(sId));
    if (cost <= 0) {
      // A price that does not read as a positive number would hand the row out for nothing.
      eng::Log::error("Dialog.Press_buyShopItem: row " + sId + " has no positive price \"" + json_shop::price(sId) +
                      "\"; not sold");
      OnHide();
      co_return;
    }
    const bool diamond = type == "diamond";
    if (!co_await Resource::Decrease(diamond ? "DIAMOND" : "GEM", cost)) {
      // The balance changed since the row was pressed: nothing is paid, nothing is credited.
      Show_alert(json::strUI(diamond ? 119 : 117));
      co_return;
    }
    if (diamond) {
      iap::set_dia_usage(iap::dia_usage() + cost);
      Shop::calls().nanoo_rank_Post_dia_usage();
    }
    co_await Get_items(shopId);
    OnHide();
  };
  co_await Guarded(isPress_buyShopItem, work);
}

eng::Task<void> Dialog::Get_items(int shopId) {
  const std::string sId = tool::StrN(shopId);
  const std::string reward = json_shop::reward(sId);
  for (std::string_view item : userData::Split(reward, '.')) {
    const int amount = amount_of(item);
    if (item.find("diamond") != std::string::npos) {
      co_await Resource::Increase("DIAMOND", amount);
      Fx::Show_rewardResource("diamond", amount);
    } else if (item.find("gem") != std::string::npos) {
      co_await Resource::Increase("GEM", amount);
      Fx::Show_rewardResource("gem", amount);
    } else if (item.find("idea") != std::string::npos) {
      eng::Log::info("<color=red> reward : " + tool::StrN(amount) + "</color>");
      co_await Resource::Increase("IDEA", amount);
      Fx::Show_rewardResource("idea", amount);
    }
  }
  Quest_Progress(5);
  Quest_Progress(18);
  userData::Save();
}

}  // namespace game
