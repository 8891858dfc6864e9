#include "economy/ChainAds.h"

#include <array>
#include <utility>

#include "data/Resource.h"
#include "data/TimeManager_stamp.h"
#include "data/json.h"
#include "data/userData.h"
#include "data/userData_outgame.h"
#include "kit/FxQueueManager.h"
#include "kit/debug.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/ui_bind.h"
#include "kit/v.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/res/resources.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"

namespace game {
namespace {

constexpr std::array<std::pair<const char*, int>, ChainAds::kLevels> kRewards{{
    {"GEM", 100}, {"GEM", 100}, {"GEM", 100}, {"GEM", 150}, {"GEM", 150}, {"GEM", 200}, {"GEM", 200}}};
constexpr const char* kRewarded = "LASTTIME_REWARDED_CHAINAD";

bool in_ladder(int level) { return level >= 0 && level < ChainAds::kLevels; }

// The flying button, found and wired on first use; empty (logged once) when the UI has none.
eng::GameObject* button() {
  if (ChainAds::ob_btn) return ChainAds::ob_btn.get();
  eng::GameObject* ui = v::trUI();
  if (!ui) return nullptr;
  ChainAds::ob_btn = ui::node_ref(ui, ChainAds::kBtnPath);
  eng::GameObject* b = ChainAds::ob_btn.get();
  if (!b) return nullptr;
  b->set_active(false);
  if (auto* btn = b->get_component<eng::Button>()) btn->on_click.add(&ChainAds::Show, &ChainAds::ob_btn);
  return b;
}

void play(eng::GameObject* o, const std::string& state) {
  if (auto* a = o ? o->get_component<eng::Animator>() : nullptr) a->play(state);
}

}  // namespace

std::string ChainAds::GetRewardType(int levelId) { return in_ladder(levelId) ? kRewards[levelId].first : "GEM"; }
int ChainAds::GetRewardAmount(int levelId) { return in_ladder(levelId) ? kRewards[levelId].second : 0; }
float ChainAds::GetRewardCooltime(int) { return 300.0f; }

eng::Task<void> ChainAds::CheckInitializeDaily() {
  const bool today = co_await TimeManager_stamp::IsCheckedToday_chainAd();
  if (!today) {
    // The reset is stored with the model's next save: lost with a crash before it, it only
    // runs again at the next check, with the same outcome. A save here would write the local
    // file at every start's title.
    userData_outgame::Clear_levelId_chainAds();
    TimeManager_stamp::Mark(kRewarded);
    TimeManager_stamp::Mark("LASTTIME_CHECKED_CHAINAD");
  }
  Check_btnFly();
}

void ChainAds::Check_btnFly() {
  const int level = userData_outgame::levelId_chainAds();
  if (states::isPlay && level >= 0 && states::stateScene == "lobby" &&
      TimeManager_stamp::isFinish(kRewarded, GetRewardCooltime(level)))
    Show_btnFly();
  else
    Hide_btnFly();
}

void ChainAds::Show_btnFly() {
  eng::GameObject* b = button();
  if (!b) return;
  if (states::stateScene != "lobby") {
    b->set_active(false);
    return;
  }
  const bool was = b->active_self();
  b->set_active(true);
  // A button already flying keeps its course; the minute check must not restart it.
  if (was) return;
  play(b, "show");
  play(b->parent(), "fly_" + tool::StrN(eng::Random::shared().range(0, 3)));
}

void ChainAds::Hide_btnFly() {
  if (eng::GameObject* b = button()) b->set_active(false);
}

void ChainAds::Show() {
  if (ob) return;
  eng::GameObject* layer = v::trUI_layer_first();
  eng::GameObject* d = layer ? eng::Resources::instantiate(kTemplate, layer) : nullptr;
  if (!d) {
    eng::Log::error("ChainAds.Show: no dialog template or no top layer");
    return;
  }
  d->transform().scale = {1, 1};
  d->transform().position = {0, 0};
  ob = d->ref();
  isGetting = false;
  ui::wire(d, "layout/btns/btn_cancel", &Press_cancel);
  ui::wire(d, "btn_close", &Press_cancel);
  ui::wire(d, "layout/btns/btn_get", &Press_get);
  ui::set_label(d, "layout/btns/btn_cancel/t", json::strUI(214));
  ui::set_label(d, "layout/btns/btn_get/cost/t", json::strUI(2004));
  ui::set_label(d, "layout/t_title", json::strUI(215));
  ui::set_label(d, "layout/t_desc", json::strUI(35));
  const int level = userData_outgame::levelId_chainAds();
  debug::show("::::::::::::::::::: CHAIN ADS LEVEL ID : " + tool::StrN(level));
  ui::set_label(d, "layout/reward/item/t_amount", tool::StrN(GetRewardAmount(level)));
  tool::ShowLayout(d);
}

void ChainAds::Press_get() {
  if (!ob || isGetting) return;
  isGetting = true;
  eng::spawn(Get_reward());
}

void ChainAds::Press_cancel() { Hide(); }

eng::Task<void> ChainAds::Get_reward() {
  isGetting = true;
  const int level = userData_outgame::levelId_chainAds();
  const std::string currency = GetRewardType(level);
  const int amount = GetRewardAmount(level);
  // Mark first: the rung is spent and saved before the credit's wait, so a reset that runs
  // meanwhile is not overwritten and nothing pays it twice.
  userData_outgame::set_levelId_chainAds(in_ladder(level + 1) ? level + 1 : -1);
  TimeManager_stamp::CheckReward_chainAd();
  userData::Save();
  // The button goes with the rung: a dialog closed during the credit cannot be reopened from it
  // before the next cooldown has run.
  Hide_btnFly();
  if (amount > 0) {
    co_await Resource::Increase(currency, amount);
    Fx::Show_rewardResource(currency, amount);
  }
  Hide();
}

void ChainAds::Hide() {
  isGetting = false;
  eng::GameObject* d = ob.get();
  ob = {};
  if (!d) return;
  for (const char* path : {"layout/btns/btn_cancel", "btn_close", "layout/btns/btn_get"})
    if (eng::GameObject* o = d->find(path))
      if (auto* b = o->get_component<eng::Button>()) b->on_click.clear();
  tool::HideLayout(d);
  eng::Scene::main().destroy(d);
}

void ChainAds::Reset() {
  ob = ob_btn = {};
  isGetting = false;
}

}  // namespace game
