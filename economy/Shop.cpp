/*
 * Runs the shop window: its rows, the cooldown on free rows 18 and 19, and the payout of a row's
 * reward. RefreshUI adds a Shop_item to each listed row; a tap goes to Press_btn, which either
 * pays a free row through Get_reward or opens the buying dialog. The stored time stamp is the
 * authority on a cooldown, while a Shop_timer on the row displays it and removes itself when the
 * time is up. Get_reward checks the stamp again before it pays.
 */
#include "economy/Shop.h"

#include <vector>

#include "data/Resource.h"
#include "data/TimeManager_stamp.h"
#include "data/json.h"
#include "data/json_shop.h"
#include "data/userData.h"
#include "kit/Dialog.h"
#include "kit/FxQueueManager.h"
#include "kit/Sound.h"
#include "kit/debug.h"
#include "kit/screenFitter.h"
#include "kit/seam.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/ui_bind.h"
#include "kit/v.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace game {
namespace {

Seam<shop_calls> g_seam;

constexpr const char* kCooldownAlert = "After all the remaining time has been consumed, please try again.";

// Holds the flag for one scope, so each way out of a coroutine, early returns and cancellation
// included, clears it.
struct Busy {
  explicit Busy(bool& f) : flag(f) { flag = true; }
  ~Busy() { flag = false; }
  bool& flag;
};

// Whether a free row's own stamp still holds its cooldown, whatever the row shows.
bool cooling(int id) {
  const int cool = Shop::Cooltime(id);
  // A remainder below 1 counts as over. Rows without a cooldown have a cooltime of 0 and are never
  // cooling.
  return cool > 0 && TimeManager_stamp::leftSec(Shop_item::key_STARTPOINT_AD(id), static_cast<float>(cool)) >= 1;
}

}  // namespace

shop_calls& Shop::calls() { return g_seam.calls(); }
void Shop::install_calls(shop_calls c) { g_seam.install(std::move(c)); }

// 0 means the row has no cooldown; Get_reward and SetUI_adBtns both branch on that.
int Shop::Cooltime(int id) { return id == 18 ? cooltime_item_18 : id == 19 ? cooltime_item_19 : 0; }

bool Shop::bind() {
  if (tr) return true;
  eng::GameObject* root = v::trUI();
  eng::GameObject* window = root ? ui::get(root, "window/shop") : nullptr;
  if (!window) return false;
  tr = window->ref();
  trContent = ui::node_ref(window, "layout/scrollView/viewport/content");
  if (eng::GameObject* content = trContent.get()) {
    if (eng::GameObject* r = content->find("18")) trItem_18 = r->ref();
    if (eng::GameObject* r = content->find("19")) trItem_19 = r->ref();
  }
  ui::wire(window, "layout/btn_close", &Shop::Press_close);
  return true;
}

void Shop::Pre() {
  states::OnHideWindowsAll.add(&Shop::OnHide, &tr);
  if (!bind()) return;
  ui = tr->add_component<Shop_ui>()->ref_as<Shop_ui>();
  if (eng::GameObject* content = trContent.get()) screenFitter::Set_pivotLeft(content);
  tool::HideLayout(tr.get());
  ui->Pre();
}

bool Shop::isShow() { return tr && tr->active_self(); }

void Shop::Show() {
  // Goes first: Shop::OnHide listens to this event and would close the window just opened.
  if (!states::OnHideWindowsAll.empty()) states::OnHideWindowsAll.raise();
  if (!bind()) return;
  tool::ShowWindow(kKey, tr.get());
  if (Shop_ui* u = ui.get()) eng::spawn(u->RefreshUI());
  // The rest runs only online: a free row without a Shop_timer gets its claim button, as the
  // timer's presence marks a cooldown on display.
  if (!tool::is_online()) return;
  for (const auto& row : {trItem_18, trItem_19})
    if (eng::GameObject* r = row.get())
      if (auto* item = r->get_component<Shop_item>(); item && !r->get_component<Shop_timer>()) item->Show_btnPrice();
}

void Shop::OnHide() {
  if (!states::isOpened(kKey)) return;
  tool::HideWindow(kKey, tr.get());
}

void Shop::Press_close() {
  Sound::Playsfx("click");
  OnHide();
}

// Returns false only when a cooldown blocks the payout; unknown reward kinds are skipped and still
// end in true.
eng::Task<bool> Shop::Get_reward(std::string sId) {
  debug::show(":::::::::::::: sid : " + sId);
  const int id = tool::ToInt(sId);
  if (Cooltime(id) > 0) {
    if (cooling(id)) {
      debug::show("! shop: row " + sId + " is still cooling down; nothing paid");
      co_return false;
    }
    // Stamped and saved before the first credit, so nothing can pay this cooldown twice.
    eng::GameObject* row = trContent ? trContent->find(sId) : nullptr;
    // With a row on screen the stamp also starts its visible timer; without one the stamp alone
    // holds the cooldown.
    if (Shop_item* item = row ? row->get_component<Shop_item>() : nullptr)
      item->ResetTimer();
    else
      TimeManager_stamp::Check(Shop_item::key_STARTPOINT_AD(id));
  }
  // A reward such as "gem_50.timeticket_2" splits at the dots, then at the underscores: 50 gems,
  // then 2 time tickets. A part without a number has amount 0. The views point into this local
  // string, so it has to live through the waits below.
  const std::string reward = json_shop::reward(sId);
  for (std::string_view item : userData::Split(reward, '.')) {
    const std::vector<std::string_view> parts = userData::Split(item, '_');
    const std::string_view kind = parts[0];
    const int amount = parts.size() > 1 ? tool::ToInt(parts[1]) : 0;
    if (kind == "gem") {
      co_await Resource::Increase("GEM", amount);
      Fx::Show_rewardResource("gem", amount);
    } else if (kind == "idea") {
      co_await Resource::Increase("IDEA", amount);
      Fx::Show_rewardResource("idea", amount);
    } else if (kind == "timeticket") {
      co_await Resource::Increase("TIME_TICKET", amount);
    }
  }
  co_return true;
}

void Shop::Reset() {
  g_seam.reset();
  tr = trContent = trItem_18 = trItem_19 = {};
  ui = {};
}

void Shop_ui::Pre() {
  eng::GameObject& me = game_object();
  tr = me.ref();
  trContent = ui::node_ref(&me, "layout/scrollView/viewport/content");
  t_title = v::label_at(&me, "layout/t_title");
  t_close = v::label_at(&me, "layout/close/t");
}

eng::Task<void> Shop_ui::RefreshUI() {
  tool::SetLabel(t_title, json::strUI(103));
  tool::SetLabel(t_close, json::strUI(91));
  if (eng::GameObject* content = trContent.get()) {
    // Rows are gathered first because the second pass changes them; each reference is checked
    // again before use.
    std::vector<eng::Ref<eng::GameObject>> rows;
    for (const auto& ch : content->children())
      if (ch->active_self() && ch->get_component<eng::Button>()) rows.push_back(ch->ref());
    for (const auto& ref : rows) {
      eng::GameObject* row = ref.get();
      if (!row) continue;
      // A row without an entry in the shop table is hidden, and as the gathering takes only active
      // rows, later refreshes pass it by.
      if (!json_shop::data().contains(row->name())) {
        row->set_active(false);
        continue;
      }
      Shop_item* item = row->get_component<Shop_item>();
      // Init runs once, when the component is added, so the tap is wired once; SetUI runs on each
      // refresh.
      if (!item) {
        item = row->add_component<Shop_item>();
        item->Init();
      }
      item->SetUI();
    }
  }
  co_await Resource::SetUI();
}

void Shop_item::Init() {
  itemId = tool::ToInt(game_object().name());
  if (auto* b = game_object().get_component<eng::Button>())
    click_id_ = b->on_click.add([this] { start(Press_btn()); });
}

void Shop_item::OnDestroy() {
  if (auto* b = game_object().get_component<eng::Button>(); b && click_id_) b->on_click.remove(click_id_);
  click_id_ = 0;
}

void Shop_item::SetUI() {
  eng::GameObject& me = game_object();
  const std::string sId = tool::StrN(itemId);
  if (eng::GameObject* icon = me.find("sprite/icon"))
    if (auto* img = icon->get_component<eng::Image>()) img->set_sprite("icon/shop/" + sId);
  // Names and descriptions come from the downloaded tables and are shown as written.
  if (eng::Label* name = v::label_at(&me, "name/t")) {
    name->set_rich_text(false);
    tool::SetLabel(name, json_shop::name(sId));
  }
  tool::SetLabel(v::label_at(&me, "price/t"),
                 json_shop::priceType(sId) == "ad" ? json::strUI(2007) : json_shop::price(sId));
  // Comes after the price text because Show_btnPrice replaces that text on a free row.
  SetUI_adBtns();
  if (eng::Label* desc = v::label_at(&me, "desc/t")) {
    desc->set_rich_text(false);
    desc->set_text(json_shop::desc(sId));
  }
}

void Shop_item::SetUI_adBtns() {
  if (Shop::Cooltime(itemId) == 0) return;
  if (cooling(itemId))
    Show_btnTimer();
  else
    Show_btnPrice();
}

void Shop_item::Show_btnPrice() {
  eng::GameObject& me = game_object();
  ui::set_active(&me, "price", true);
  ui::set_active(&me, "price/icon", false);
  tool::SetLabel(v::label_at(&me, "price/t"), json::strUI(2004));
  ui::set_active(&me, "time", false);
}

void Shop_item::Show_btnTimer() {
  eng::GameObject& me = game_object();
  ui::set_active(&me, "price", false);
  ui::set_active(&me, "time", true);
  // An existing timer is kept: it reads the stamp on each update and so follows a renewed one.
  if (!me.get_component<Shop_timer>()) me.add_component<Shop_timer>()->Init();
}

void Shop_item::ResetTimer() {
  // The stamp goes first, since a timer added next reads it at once for its opening text.
  TimeManager_stamp::Check(key_STARTPOINT_AD(itemId));
  Show_btnTimer();
}

eng::Task<void> Shop_item::Press_btn() {
  if (isPress_btn) co_return;
  Busy busy(isPress_btn);
  const std::string sId = tool::StrN(itemId);
  const std::string type = json_shop::priceType(sId);
  if (type == "ad") {
    // The row must have no timer and its stamp must have run out before a free payout.
    if (game_object().get_component<Shop_timer>() || cooling(itemId))
      Dialog::Show_alert(kCooldownAlert);
    else
      co_await Shop::Get_reward(sId);
  } else if (type == "diamond" || type == "gem") {
    const bool diamond = type == "diamond";
    const int price = tool::ToInt(json_shop::price(sId));
    const int balance = co_await Resource::getValue(diamond ? "DIAMOND" : "GEM");
    // A price of 0 or less would pass even with an empty balance, so it is refused first. With a
    // balance of 50, a price of 50 opens the buying dialog and 51 gets the alert. Nothing is
    // charged here.
    if (price <= 0)
      eng::Log::error("Shop: row " + sId + " has no positive price; not sold");
    else if (price <= balance)
      Dialog::Show_buyShopItem(itemId);
    else
      Dialog::Show_alert(json::strUI(diamond ? 119 : 117));
  }
  Sound::Playsfx("click");
}

void Shop_timer::Init() {
  item = game_object().get_component<Shop_item>() ? game_object().get_component<Shop_item>()->ref_as<Shop_item>()
                                                   : eng::Ref<Shop_item>{};
  t_time = v::label_at(&game_object(), "time/t");
  const int id = item ? item->itemId : tool::ToInt(game_object().name());
  cooltime = id == 19 ? Shop::cooltime_item_19 : Shop::cooltime_item_18;
  isTimer = true;
  // Filled in now, so the label shows the remaining time before the first update.
  if (t_time) t_time->set_text(TimeManager_stamp::strLeftTime(Shop_item::key_STARTPOINT_AD(id), static_cast<float>(cooltime)));
}

void Shop_timer::Update() {
  if (!isTimer) return;
  Shop_item* it = item.get();
  if (!it) return;
  const std::string key = Shop_item::key_STARTPOINT_AD(it->itemId);
  if (TimeManager_stamp::leftSec(key, static_cast<float>(cooltime)) <= 0) {
    // Stopped before destruction, so an update that still arrives does nothing. Removing the
    // component matters: its presence blocks Press_btn and keeps Show_btnTimer from adding a new
    // timer.
    isTimer = false;
    it->Show_btnPrice();
    eng::Scene::main().destroy(this);
    return;
  }
  if (t_time) t_time->set_text(TimeManager_stamp::strLeftTime(key, static_cast<float>(cooltime)));
}

}  // namespace game
