// The currency API over the pending queue and the wallet, and the resource bar's counters.
#include "data/Resource.h"

#include <cmath>
#include <vector>

#include "data/userData.h"
#include "data/userData_outgame.h"
#include "data/userData_que_resource.h"
#include "data/userData_spend.h"
#include "kit/seam.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "platform/core/log.h"
#include "platform/ui/label.h"

namespace game {
namespace {

using que = userData_que_resource;

// Filled with the defaults during static initialisation, so the calls can be used before anything
// is installed.
Seam<Resource_calls> g_seam = [] {
  Seam<Resource_calls> s;
  s.install(Resource_calls::defaults());
  return s;
}();
// Bound once, and so defined after g_seam. Installing and resetting must change the calls in place
// for this reference to see them.
Resource_calls& g_calls = g_seam.calls();


// Does nothing when the object is gone or was never bound, so SetUI can run before Pre.
void show(const eng::Ref<eng::GameObject>& o, bool on) {
  if (eng::GameObject* p = o.get()) p->set_active(on);
}

// False, with the reason logged, for a change the API does not take.
bool acceptable(const std::string& key, int amount, const char* what) {
  if (!Resource::isKey(key)) {
    eng::Log::error(std::string("! RESOURCE ") + what + " REFUSED : unknown currency key \"" + key + "\"");
    return false;
  }
  if (amount < 0) {
    eng::Log::error(std::string("! RESOURCE ") + what + " REFUSED : a negative amount " + std::to_string(amount) +
                    " of " + key);
    return false;
  }
  return true;
}

// Turns each full 100 pieces into an idea. The count is taken and both changes are queued with no
// wait in between, so payments in flight at the same time never convert the same pieces twice, and
// in one write of the queue, so a kill never keeps the pieces' removal without the ideas.
eng::Task<void> convert_pieces() {
  que::Balance p = co_await que::balance("IDEA_PIECE");
  if (p.value < 100) co_return;
  // 250 pieces give times = 2: 200 pieces are taken, 2 ideas are added and 50 pieces stay.
  int times = p.value / 100;
  if (que::Queue_together({{"IDEA_PIECE", -times * 100}, {"IDEA", times}}, "") &&
      que::count_call >= que::resource_que_max)
    co_await que::Upload();
}

// Looks up nodes below `from` and collects the full paths of those not found, so Pre can report
// them in one line. `base` only completes the path for the log and plays no part in the search.
struct Binder {
  eng::GameObject* from;
  std::string base;
  std::vector<std::string> missing;

  eng::Ref<eng::GameObject> node(std::string_view path) {
    eng::GameObject* o = from ? from->find(path) : nullptr;
    if (!o) missing.push_back(base + std::string(path));
    return o ? o->ref() : eng::Ref<eng::GameObject>{};
  }
  eng::Ref<eng::Label> label(std::string_view path) {
    eng::Label* l = v::label_at(from, path);
    if (!l) missing.push_back(base + std::string(path));
    return l ? l->ref_as<eng::Label>() : eng::Ref<eng::Label>{};
  }
};

}  // namespace

Resource_calls Resource_calls::defaults() {
  return Resource_calls{
      .Lobby_leader_SetUI_ideaPiece = [] {},
      .Fund_Check_new = [] {},
      .userData_Save = [] { return userData::Save(); },
      .StageManager_coin = [] { return 0; },
      .StageManager_population = [] { return 0; },
      .StageManager_population_cap = [] { return 0; },
  };
}

Resource_calls& Resource::calls() { return g_calls; }
void Resource::install_calls(Resource_calls c) { g_seam.install(std::move(c)); }

bool Resource::isKey(std::string_view key) { return que::isKey(key); }

eng::Task<int> Resource::getValue(std::string resource_key) {
  if (!isKey(resource_key)) {
    eng::Log::error("! RESOURCE READ REFUSED : unknown currency key \"" + resource_key + "\"");
    co_return 0;
  }
  co_return (co_await que::balance(resource_key)).value;
}

eng::Task<bool> Resource::Increase(std::string resource_key, int amount) {
  if (!acceptable(resource_key, amount, "INCREASE")) co_return false;
  // The result returned is that of the payment alone; the conversion that may follow does not
  // change it. The labels are refreshed even when the payment failed.
  bool ok = co_await que::Increase_resource(resource_key, amount);
  if (resource_key == "IDEA_PIECE") {
    if (ok) co_await convert_pieces();
    if (states::stateScene == "lobby") g_calls.Lobby_leader_SetUI_ideaPiece();
  }
  co_await SetUI();
  co_return ok;
}

eng::Task<bool> Resource::Decrease(std::string resource_key, int amount) {
  if (!acceptable(resource_key, amount, "DECREASE")) co_return false;
  // `known` tells a balance that is really short from one where the wallet could not be read and
  // only the pending amount counts. Both are refused, and the log line says which it was.
  que::Balance have = co_await que::balance(resource_key);
  if (have.value < amount) {
    eng::Log::error("! RESOURCE DECREASE REFUSED : " + resource_key + " " + std::to_string(amount) + " asked, " +
                    std::to_string(have.value) + " held" + (have.known ? "" : " (the wallet could not be read)"));
    co_return false;
  }
  // Queued before any wait, so a spend running alongside sees this one in the balance.
  auto spent = que::Decrease_resource(resource_key, amount);
  // Looks at the task without waiting. If it has already ended with false, the spend stops before
  // the fund count is touched; if it is still running, the spend goes on and is awaited below.
  if (spent.done() && !spent.result()) co_return false;
  if (resource_key == "IDEA") {
    // Done before the co_await, so the fund count and the save follow the queued change with no
    // other task in between.
    userData_outgame::set_fund_amount(userData_outgame::fund_amount() + amount);
    g_calls.Fund_Check_new();
    g_calls.userData_Save();
  }
  co_await spent;
  co_await SetUI();
  co_return true;
}

eng::Task<bool> Resource::Spend(game::Spend spend) {
  if (!acceptable(spend.key, spend.amount, "SPEND")) co_return false;
  // The rewards are checked before anything is recorded or queued, so one bad key or negative
  // amount refuses the whole spend.
  for (const auto& [key, amount] : spend.rewards)
    if (!acceptable(key, amount, "SPEND REWARD")) co_return false;
  co_await que::balance(spend.key);
  // Read again after the wait: a spend settled meanwhile is in it.
  const que::Balance have = que::balance_now(spend.key);
  if (have.value < spend.amount) {
    eng::Log::error("! RESOURCE SPEND REFUSED : " + spend.key + " " + std::to_string(spend.amount) + " asked, " +
                    std::to_string(have.value) + " held" + (have.known ? "" : " (the wallet could not be read)"));
    co_return false;
  }
  // From here to the settle nothing waits, so no other change comes between the check and the spend.
  if (!userData_spend::Holds(spend)) {
    eng::Log::error("! RESOURCE SPEND REFUSED : what " + spend.key + " " + std::to_string(spend.amount) +
                    " would pay for has changed");
    co_return false;
  }
  // The order matters: the spend is recorded in the save, then queued under the same id, then
  // settled. If the queue refuses it, the record is taken back and the save written again, so no
  // trace of a spend that never happened remains.
  const std::string id = userData_spend::Record(spend);
  if (id.empty()) {
    eng::Log::error("! RESOURCE SPEND REFUSED : the save could not record the spend");
    co_return false;
  }
  // The price goes in as a negative change beside the rewards: 30 GEM for 5 IDEA queues GEM -30
  // and IDEA +5 in one call.
  std::vector<que::Entry> changes{{spend.key, -spend.amount}};
  for (const auto& [key, amount] : spend.rewards) changes.emplace_back(key, amount);
  if (!que::Queue_together(changes, id)) {
    userData_spend::Forget(id);
    g_calls.userData_Save();
    co_return false;
  }
  userData_spend::Settle(id);
  if (spend.key == "IDEA") g_calls.Fund_Check_new();
  // The first wait since the balance was read again. It comes after the settle, so a slow upload
  // can't leave the spend half done.
  if (que::count_call >= que::resource_que_max) co_await que::Upload();
  // The bar shows the spend, then the rewards once their pieces are converted.
  co_await SetUI();
  if (spend.rewards.empty()) co_return true;
  // One flag for all rewards, so the conversion runs once even if several entries pay pieces.
  bool pieces = false;
  for (const auto& [key, amount] : spend.rewards) pieces = pieces || key == "IDEA_PIECE";
  if (pieces) {
    co_await convert_pieces();
    if (states::stateScene == "lobby") g_calls.Lobby_leader_SetUI_ideaPiece();
  }
  co_await SetUI();
  co_return true;
}

// Visibility is switched before the first wait, so the bar changes at once between lobby and
// battle while the numbers follow as each balance arrives. The gem counter has no object here and
// is not switched.
eng::Task<void> Resource::SetUI() {
  bool lobby = states::isOpened("lobby");
  show(objDiamond, lobby);
  show(objIdea, lobby);
  show(trTimeTicket, lobby);
  show(objCoin, !lobby);
  show(objPopulation, !lobby);
  int diamond = co_await getValue("DIAMOND");
  co_await SetUI_diamond(diamond);
  int gem = co_await getValue("GEM");
  co_await SetUI_gem(gem);
  co_await SetUI_timeTicket();
  int idea = co_await getValue("IDEA");
  tool::SetLabel(t_idea.get(), tool::StrN(idea));
  int idea_shop = co_await getValue("IDEA");
  tool::SetLabel(t_ideaShop.get(), tool::StrN(idea_shop));
}

eng::Task<void> Resource::SetUI_gem(int gem_current) {
  // Gems use the short K format, unlike the diamonds, tickets and ideas, which are written in
  // full.
  std::string text = StrK(gem_current);
  tool::SetLabel(t_gem.get(), text);
  tool::SetLabel(t_gemShop.get(), text);
  co_return;
}

eng::Task<void> Resource::SetUI_diamond(int diamond_current) {
  std::string text = tool::StrN(diamond_current);
  tool::SetLabel(t_diamond.get(), text);
  tool::SetLabel(t_diamondShop.get(), text);
  co_return;
}

eng::Task<void> Resource::SetUI_timeTicket() {
  std::string text = tool::StrN(co_await getValue("TIME_TICKET"));
  // The labels are looked up after the wait, so one destroyed in the meantime is skipped.
  if (eng::Label* l = t_timeTicket.get()) l->set_text(text);
  if (eng::Label* l = t_timeTicketShop.get()) l->set_text(text);
}

void Resource::SetUI_gem_current() {
  // The lambda captures nothing on purpose: the closure is a temporary that is gone while the
  // coroutine may still be waiting, so captured values would dangle.
  eng::spawn([]() -> eng::Task<void> {
    int gem = co_await getValue("GEM");
    co_await SetUI_gem(gem);
  }());
}

void Resource::SetUI_coin() { tool::SetLabel(t_coin.get(), StrK(g_calls.StageManager_coin())); }

void Resource::SetUI_population() {
  int pop = g_calls.StageManager_population();
  int cap = g_calls.StageManager_population_cap();
  eng::Label* l = t_population.get();
  if (!l) return;
  tool::SetLabel(l, tool::StrN(pop) + "<size=20> / </size>" + tool::StrN(cap));
  // Red as soon as the cap is reached: 9 of 10 is white, 10 of 10 is red.
  l->color = pop < cap ? eng::Color{1, 1, 1, 1} : eng::Color{1, 0, 0, 1};
}

void Resource::Pre() {
  Binder hud{v::trUI(), "", {}};
  tr = hud.node("window/hud/resource");
  Binder bar{tr.get(), "window/hud/resource/", {}};
  objDiamond = bar.node("diamond");
  objCoin = bar.node("coin");
  objIdea = bar.node("idea");
  objPopulation = bar.node("population");
  trTimeTicket = bar.node("timeTicket");
  t_gem = bar.label("gem/t");
  t_coin = bar.label("coin/t");
  t_diamond = bar.label("diamond/t");
  t_idea = bar.label("idea/t");
  t_population = bar.label("population/t");
  t_timeTicket = bar.label("timeTicket/t");
  // The shop's labels lie outside the HUD bar, so they are searched from the UI root and are found
  // even if the bar is missing.
  t_gemShop = hud.label("window/shop/layout/resource/gem/t");
  t_diamondShop = hud.label("window/shop/layout/resource/diamond/t");
  t_timeTicketShop = hud.label("window/shop/layout/resource/timeTicket/t");
  t_ideaShop = hud.label("window/shop/layout/resource/idea/t");
  std::vector<std::string> missing = hud.missing;
  // When the bar itself is missing, only its own path is reported and not the eleven parts below
  // it.
  if (tr) missing.insert(missing.end(), bar.missing.begin(), bar.missing.end());
  if (missing.empty()) return;
  std::string list;
  for (const auto& m : missing) list += (list.empty() ? "" : ", ") + m;
  eng::Log::warn("Resource.Pre: not in the UI, its counters stay unset: " + list);
}

std::string Resource::StrK(int value) {
  if (value < 1000) return tool::StrN(value);
  // Floors to tenths before formatting, so a value is never shown as more than it is: 1999 gives
  // 1.9K, not 2.0K.
  float tenths = std::floor(static_cast<float>(value) / 100.0f) / 10.0f;
  return tool::StrF1(tenths) + "K";
}

// Also drops the bound nodes and labels, so Pre has to run again before the counters show
// anything.
void Resource::Reset() {
  g_seam.reset();
  tr = objDiamond = objCoin = objIdea = objPopulation = trTimeTicket = {};
  t_gem = t_coin = t_diamond = t_idea = t_population = t_timeTicket = {};
  t_gemShop = t_diamondShop = t_timeTicketShop = t_ideaShop = {};
}

}  // namespace game
