/*
 * Draws one entry of a production window and turns a press on it into a purchase. Init binds the
 * labels, images and buttons and ends with Refresh, which picks the look from the same facts Press
 * decides by: special, owned, camp order and coins. Press chooses one path, and that path checks
 * its limits before it spends coins or population and makes the unit through battle_calls(). The
 * purchase then redraws the window's owned items, because the coins or the current camp have
 * changed for them too.
 */
#include "battle/Units_produceItem.h"

#include <algorithm>
#include <cmath>

#include "battle/Dialog_unitInfo.h"
#include "battle/Units_produce_camp.h"
#include "battle/Units_produce_unit.h"
#include "battle/battleui_calls.h"
#include "data/Resource.h"
#include "data/json.h"
#include "data/json_tech.h"
#include "data/json_unit.h"
#include "data/userData.h"
#include "kit/Sound.h"
#include "kit/Toast.h"
#include "kit/Tutorial.h"
#include "kit/debug.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace game {
namespace {

bool owns(int id, bool camp) {
  const std::vector<int> ids = camp ? userData::myBaseIds() : userData::myUnitIds();
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Where the camp stands in the camp order; -1 for an id not in it.
int camp_rank(int id) {
  const auto& order = baseOrderIds();
  auto it = std::find(order.begin(), order.end(), id);
  return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

void negative(int text) { Toast::Show(json::strUI(text), "negative"); }

void locked_toast(int text, int id, bool camp) {
  // The first "##" in text 168 is replaced by the name of the unlocking research; a text without
  // the marker is shown as it is.
  std::string need = json::strUI(168);
  const std::string list = produce_requirements(id, camp);
  if (auto at = need.find("##"); at != std::string::npos) need.replace(at, 2, list);
  Toast::Show(json::strUI(text) + "\n" + need, "negative");
}

void show(eng::GameObject* o, bool on) {
  if (o) o->set_active(on);
}

}  // namespace

std::string produce_requirements(int id, bool isCamp) {
  // Research rows name what they unlock in this form: soldier 502 is "unit.502" and camp 1003 is
  // "base.1003". The first matching row wins; with no match the name stays empty and only the
  // colour markup is returned.
  const std::string effect = (isCamp ? "base." : "unit.") + tool::StrN(id);
  std::string names;
  // The research that unlocks the unit is the one to name: its prerequisites are researched on the
  // way to it, and naming them sent players to a research they already had.
  for (const auto& [key, row] : json_tech::data()) {
    const int techId = tool::ToInt(key);
    if (json_tech::effect(techId) != effect) continue;
    names = json_tech::name(techId);
    break;
  }
  return "<color=#ffdd00>" + names + "</color>";
}

ProduceWindow& Units_produceItem::window() const {
  return isCamp() ? Units_produce_camp::w() : Units_produce_unit::w();
}

// The id range alone decides the kind, and with it the window, the owned list and the purchase
// path.
bool Units_produceItem::isCamp() const { return id >= 1000 && id < 2000; }

void Units_produceItem::Init(int i) {
  id = i;
  eng::GameObject& o = game_object();
  t_price = v::label_at(&o, "price/t");
  t_name = v::label_at(&o, "name/t_name");
  t_population = v::label_at(&o, "population/t");
  auto image = [&](const char* path) -> eng::Image* {
    eng::GameObject* n = o.find(path);
    return n ? n->get_component<eng::Image>() : nullptr;
  };
  img_icon = image("sprite/icon");
  img_bg = image("sprite/bg");
  trLock = o.find("sprite/lock");
  trIcon_coin = o.find("price/icon");
  trIcon_ad = o.find("price/icon_ad");
  // Decided before Refresh at the end of Init, which would otherwise draw the free item as a
  // locked one.
  isSpecialItem = id == Units_produce_camp::specialBaseId() || id == Units_produce_unit::specialUnitId();
  isSpecialItem_used = false;
  tool::SetLabel(t_name, json_unit::name(id));
  // Registered with this as the key, so that OnDestroy can remove exactly this item's handlers.
  if (auto* b = o.get_component<eng::Button>()) b->on_click.add([this] { Press(); }, this);
  if (eng::GameObject* sp = o.find("sprite"))
    if (auto* b = sp->get_component<eng::Button>()) b->on_click.add([this] { Press_info(); }, this);
  Refresh();
}

// The click handlers capture this; left on a button that outlives the component, they would call
// into a destroyed item.
void Units_produceItem::OnDestroy() {
  eng::GameObject& o = game_object();
  if (auto* b = o.get_component<eng::Button>()) b->on_click.remove_key(this);
  if (eng::GameObject* sp = o.find("sprite"))
    if (auto* b = sp->get_component<eng::Button>()) b->on_click.remove_key(this);
}

void Units_produceItem::set_icon(bool full) {
  // The greyed form is the same picture dimmed, so every unit the content draws has both.
  if (!img_icon) return;
  img_icon->set_sprite("icon/unit/" + tool::StrN(id));
  img_icon->color = full ? eng::Color{1, 1, 1, 1} : eng::Color{0.42f, 0.42f, 0.40f, 1};
}

void Units_produceItem::Refresh() {
  eng::GameObject& o = game_object();
  tool::SetLabel(t_name, json_unit::name(id));
  const int pop = json_unit::population(id);
  eng::GameObject* coinChip = o.find("population/coin");
  if (!isCamp()) {
    tool::SetLabel(t_population, tool::StrN(pop));
    show(coinChip, false);
  } else {
    tool::SetLabel(t_population, "<color=#ffbb00>+" + tool::StrN(pop) + "</color>");
    show(coinChip, true);
    // Rounded, because a plain cast could lose a point when the float product lands just below the
    // whole number. A rate of 0.15 reads "+15%".
    const int rate = static_cast<int>(std::lround(json_unit::extracoin(id) * 100.0f));
    tool::SetLabel(v::label_at(&o, "population/coin/t"), "<color=#ffbb00>+" + tool::StrN(rate) + "%</color>");
  }
  // Tested before ownership, since the special item is one the player does not own and would end
  // up locked below. It shows no price: a free label until it is used, then a dimmed icon and the
  // lock.
  if (isSpecialItem) {
    show(trIcon_coin, false);
    show(trIcon_ad, false);
    if (!isSpecialItem_used) {
      tool::SetLabel(t_price, json::strUI(212));
      set_icon(true);
      show(trLock, false);
      return;
    }
    tool::SetLabel(t_price, json::strUI(211));
    set_icon(false);
    show(trLock, true);
    return;
  }
  show(trIcon_coin, true);
  show(trIcon_ad, false);
  const int price = json_unit::price(id);
  tool::SetLabel(t_price, tool::StrN(price));
  if (isCamp()) {
    const int base = battle_calls().selectedBaseId();
    const int here = camp_rank(id);
    // The current camp and those before it in the order are no longer for sale. With 1010 as base
    // (index 2), 1001 (index 1) and 1010 show "-", while 1002 (index 3) goes on to the checks
    // below. The test on here keeps an id missing from the order, rank -1, from counting as
    // passed.
    if (id == base || (here >= 0 && here <= camp_rank(base))) {
      tool::SetLabel(t_price, "-");
      set_icon(false);
      return;
    }
  }
  if (owns(id, isCamp())) {
    // An owned item the player cannot afford is dimmed but not locked; the lock is kept for items
    // not owned.
    set_icon(battle_calls().coin() >= price);
    show(trLock, false);
    return;
  }
  set_icon(false);
  show(trLock, true);
}

void Units_produceItem::Press_info() {
  Sound::Playsfx("click");
  Dialog_unitInfo::Show(id);
}

void Units_produceItem::Press_camp(int price) {
  battleui_calls& c = battle_calls();
  const int base = c.selectedBaseId();
  // Only a camp later in the order can be bought, though steps may be skipped: from 1001 (index 1)
  // the player may go straight to 1002 (index 3). An id missing from the order has rank -1 and is
  // refused.
  if (id == base || camp_rank(id) <= camp_rank(base)) {
    negative(165);
    return;
  }
  if (c.coin() < price) {
    negative(121);
    return;
  }
  c.set_coin(c.coin() - price);
  // Items not owned whose price the bought camp reaches are marked used; the redraw below restores
  // the owned ones.
  if (eng::GameObject* list = v::trUI() ? v::trUI()->find("window/produce_camp/layout/scrollView/viewport/content/base") : nullptr) {
    // Read from the label before the loop and the lines below overwrite it with "USED" or "-".
    const int bought = tool::ToInt(t_price ? t_price->text() : std::string());
    for (Units_produceItem* it : Units_produce_camp::w().items()) {
      // Locked items hang under a different node and keep their look.
      if (!it->game_object().is_descendant_of(list)) continue;
      const int other = tool::ToInt(it->t_price ? it->t_price->text() : std::string());
      if (bought < other) continue;
      if (it->trIcon_ad) it->trIcon_ad->set_active(false);
      tool::SetLabel(it->t_price, "USED");
      it->set_icon(false);
    }
  }
  if (json_unit::category(id) == "base")
    c.Make_base(id);
  else
    debug::show("produce. unknown item id. " + tool::StrN(id));
  tool::SetLabel(t_price, "-");
  set_icon(false);
  // After Make_base, because Refresh compares each camp with the current base.
  Units_produce_camp::RefreshUI_all();
  Resource::SetUI_population();
}

void Units_produceItem::Press_soldier(int price, int pop) {
  battleui_calls& c = battle_calls();
  // Filling the limit exactly is allowed: with a maximum of 20, 17 + 3 passes and 18 + 3 is
  // refused. Both checks come before any change, so a refused press costs nothing.
  if (c.population() + pop > c.population_max()) {
    negative(120);
    return;
  }
  if (c.coin() < price) {
    negative(121);
    return;
  }
  c.set_coin(c.coin() - price);
  c.IncreasePopulation(id);
  c.Make_newUnit(0, id);
  // Set before any closing is tried: in the tutorial, the soldier window stays open until this
  // flag is true.
  Tutorial::isProduceUnit = true;
  Units_produce_unit::RefreshUI_all();
  Resource::SetUI_population();
}

// Takes no coins, but a soldier still needs room in the population. Each early return leaves the
// item unused, so it can be pressed again.
void Units_produceItem::Press_special(int pop) {
  battleui_calls& c = battle_calls();
  const std::string category = json_unit::category(id);
  if (category == "unit") {
    if (c.population() + pop > c.population_max()) {
      negative(120);
      return;
    }
    c.IncreasePopulation(id);
    c.Make_newUnit(0, id);
  } else if (category == "base") {
    c.Make_base(id);
  } else {
    debug::show("produce. unknown item id. " + tool::StrN(id));
    return;
  }
  Resource::SetUI_population();
  isSpecialItem_used = true;
  // Refreshed by itself, because RefreshUI_all passes over items that are not owned.
  if (Units_produceItem* mine = window().item(id)) mine->Refresh();
}

void Units_produceItem::Press_special_tutorial(int pop) {
  battleui_calls& c = battle_calls();
  if (isCamp()) {
    c.Make_base(id);
    Resource::SetUI_population();
    isSpecialItem_used = true;
    Refresh();
    Tutorial::isProduceBase = true;
  } else if (!Tutorial::isProduceUnit) {
    // A refusal leaves isSpecialItem_used and the tutorial flag unset, so the free soldier remains
    // available.
    if (c.population() + pop > c.population_max()) {
      negative(120);
    } else {
      c.IncreasePopulation(id);
      c.Make_newUnit(0, id);
      Resource::SetUI_population();
      isSpecialItem_used = true;
      Refresh();
      Tutorial::isProduceUnit = true;
    }
  }
  // Placed after the production above, because closing during the tutorial needs the matching flag
  // to be set.
  if (Tutorial::isProduceBase)
    Units_produce_camp::Press_close();
  else if (Tutorial::isProduceUnit)
    Units_produce_unit::Press_close();
  else
    negative(176);
}

void Units_produceItem::Press() {
  const int price = json_unit::price(id);
  const int pop = json_unit::population(id);
  const bool tutorial = !Tutorial::isTutorialClear();
  // The special item comes first, since it is not owned and the next test would report it as
  // locked. Once used it gives text 162, while an ordinary locked item gives 163.
  if (isSpecialItem) {
    if (isSpecialItem_used)
      locked_toast(162, id, isCamp());
    else if (tutorial)
      Press_special_tutorial(pop);
    else
      Press_special(pop);
  } else if (!owns(id, isCamp())) {
    locked_toast(163, id, isCamp());
  } else if (isCamp()) {
    Press_camp(price);
  } else if (!tutorial) {
    Press_soldier(price, pop);
  } else if (Tutorial::isProduceUnit) {
    Units_produce_unit::Press_close();
  } else {
    // If the purchase is refused, isProduceUnit stays false and the close that follows leaves the
    // window open. Once a soldier has been made, the branch above only closes and buys nothing
    // more.
    Press_soldier(price, pop);
    Units_produce_unit::Press_close();
  }
  // A purchase may have ended the battle window's life (a tutorial close); draw only while alive.
  if (!destroyed()) Refresh();
}

}  // namespace game
