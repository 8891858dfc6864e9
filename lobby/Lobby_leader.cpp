/*
 * Draws the lobby's leader panel, with level, experience, idea pieces, technology age and
 * portrait, and pages through the owned leaders. Lobby::tr must be bound before Pre, because the
 * parts are looked up beneath it. Page moves pageId, points the shared Lobby::focused_leaderId at
 * that entry of the owned list, swaps the portrait and then refreshes this panel and the
 * neighbouring screens. Because refreshing waits, it compares the leader it began with to the
 * shared focus and stops if the player has paged on. The speech bubble keeps its own current tip
 * and opens from a click on the portrait.
 */
#include "lobby/Lobby_leader.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "data/Resource.h"
#include "data/json.h"
#include "data/json_leader.h"
#include "data/json_tech.h"
#include "data/userData.h"
#include "kit/ExpBar.h"
#include "kit/Sound.h"
#include "kit/kit_calls.h"
#include "kit/reset_registry.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "lobby/Lobby.h"
#include "lobby/Lobby_leader_info.h"
#include "lobby/Lobby_map.h"
#include "lobby/Lobby_tech.h"
#include "lobby/Lobby_upgrade_list.h"
#include "lobby/MyResearch.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/res/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "kit/ExpBar.h"
#include "kit/Sound.h"
#include "kit/reset_registry.h"
#include "kit/tool.h"
#include "kit/ui_bind.h"
#include "kit/v.h"

namespace game {
namespace {


eng::GameObject* panel(std::string_view path) {
  eng::GameObject* lobby = Lobby::tr.get();
  return lobby ? lobby->find(path) : nullptr;
}

void set_active(std::string_view path, bool on) { ui::set_active(Lobby::tr.get(), path, on); }

// The ExpBar component is added on first use and found again on later calls, so the image never
// gets a second one from here. Returns null when the bar image is gone.
ExpBar* exp_bar() {
  eng::Image* img = Lobby_leader::img_barExp.get();
  if (!img) return nullptr;
  eng::GameObject& o = img->game_object();
  ExpBar* bar = o.get_component<ExpBar>();
  if (!bar) {
    bar = o.add_component<ExpBar>();
    bar->bar = img;
  }
  return bar;
}

}  // namespace

void Lobby_leader::Pre() {
  eng::GameObject* lobby = Lobby::tr.get();
  t_name = ui::label_ref(lobby, "layout/leader/t_name");
  t_effectLabel = ui::label_ref(lobby, "layout/leader/t_labelEffect");
  t_effect = ui::label_ref(lobby, "layout/leader/t_effect");
  t_age = ui::label_ref(lobby, "layout/leader/t_age");
  t_level = ui::label_ref(lobby, "layout/leader/level/t_level");
  img_barExp = ui::ref<eng::Image>(lobby, "layout/leader/exp/bar");
  img_barIdeaPiece = ui::ref<eng::Image>(lobby, "layout/leader/idea/progress/bar");
  ui::wire(lobby, "layout/leader/idea/btn", &Lobby_leader::Press_idea_piece);
  ui::wire(lobby, "layout/btn_previous", [] { eng::spawn(Press_previous()); });
  ui::wire(lobby, "layout/btn_next", [] { eng::spawn(Press_next()); });
  Lobby_upgrade_list::Pre();
  Lobby_leader_info::Pre();
  Lobby_leader_speech::Pre();
  Hide_tip_ideaPiece();
  // MakePortrait builds whichever leader is focused, so the saved selection is lent to the focus
  // for this one call and the old value put back.
  const int saved = Lobby::focused_leaderId;
  Lobby::focused_leaderId = userData::selectedLeaderId();
  MakePortrait();
  Lobby::focused_leaderId = saved;
}

eng::Task<void> Lobby_leader::SetUI() {
  const int leader = Lobby::focused_leaderId;
  tool::SetLabel(t_name.get(), json_leader::data().contains(tool::StrN(leader)) ? json_leader::name(leader) : "");
  if (Lobby::isOwned(leader)) {
    // Levels are stored from 0 and shown from 1: a stored 0 reads "1", the same text a leader not
    // yet owned gets below.
    tool::SetLabel(t_level.get(), tool::StrN(userData::levelID_leader() + 1));
    const int max = userData::exp_max_leader();
    // The fill is the share of the ceiling, so 50 of 200 gives 0.25. A ceiling of 0 or less gives
    // an empty bar instead of a division by zero.
    if (ExpBar* bar = exp_bar()) bar->SetToValue(max > 0 ? std::clamp(static_cast<float>(Lobby::exp()) / max, 0.0f, 1.0f) : 0.0f);
    co_await SetUI_ideaPiece();
    if (Lobby::focused_leaderId != leader) co_return;  // paged meanwhile: that page draws itself
  } else {
    if (ExpBar* bar = exp_bar()) bar->SetToZero();
    if (eng::Image* bar = img_barIdeaPiece.get()) bar->fill_amount = 0;
    tool::SetLabel(t_level.get(), "1");
  }
  tool::SetLabel(t_effect.get(), json_leader::data().contains(tool::StrN(leader)) ? json_leader::effect(leader) : "");
  tool::SetLabel(t_effectLabel.get(), json::strUI(87));
  Check_dirBtn();
  SetUI_age();
}

eng::Task<void> Lobby_leader::SetUI_ideaPiece() {
  const int pieces = co_await Resource::getValue("IDEA_PIECE");
  // 100 pieces fill the bar: 40 give 0.4, and 250 are held at 1. The float divisor keeps the
  // fraction that integer division would drop.
  if (eng::Image* bar = img_barIdeaPiece.get()) bar->fill_amount = std::clamp(pieces / 100.0f, 0.0f, 1.0f);
}

void Lobby_leader::Press_idea_piece() {
  eng::GameObject* tip = panel("layout/leader/idea/btn/textbox");
  if (tip) {
    tip->set_active(!tip->active_self());
    ui::set_label(tip, "t", json::strUI(175));
  }
  // Hides only the rank bubble. Lobby::Close_tips would also hide the tip that was just switched
  // on.
  Lobby::calls().Hud_Hide_btnRank();
}

void Lobby_leader::Hide_tip_ideaPiece() { set_active("layout/leader/idea/btn/textbox", false); }

eng::Task<void> Lobby_leader::Press_next() {
  if (isPress_next) co_return;
  // Each direction has its own guard, so a press on the other arrow can still run while this page
  // waits. That is why Page compares the leader again after its waits.
  BusyFlag busy(isPress_next);
  co_await Page(+1);
}

eng::Task<void> Lobby_leader::Press_previous() {
  if (isPress_previous) co_return;
  BusyFlag busy(isPress_previous);
  co_await Page(-1);
}

eng::Task<void> Lobby_leader::Page(int step) {
  Sound::Playsfx("click");
  const std::vector<int> owned = userData::myLeaderIds();
  const int count = static_cast<int>(owned.size());
  if (step > 0) {
    // Pages count from 0, so with three leaders the last is 2. A press at the end keeps the page
    // and hides the arrow; arriving at the end hides it through Check_dirBtn once SetUI gets
    // there.
    const bool can = pageId < count - 1;
    if (can) ++pageId;
    set_active("layout/btn_next", can);
  } else {
    const bool can = pageId > 0;
    if (can) --pageId;
    set_active("layout/btn_previous", can);
  }
  // Must come before the clamp, whose upper bound would be -1 for an empty list, below its lower
  // bound.
  if (count == 0) co_return;
  pageId = std::clamp(pageId, 0, count - 1);
  Lobby::focused_leaderId = owned[pageId];
  const int leader = Lobby::focused_leaderId;
  // The portrait and buttons change before any wait, so the new leader appears at once while the
  // slower parts follow.
  ResetPortrait();
  Lobby::SetUI_btns();
  if (step > 0) {
    // Going forward, the panel refreshes alongside the steps below; going back, they wait for it
    // and are dropped if the focus has moved.
    eng::spawn(SetUI());
  } else {
    co_await SetUI();
    if (Lobby::focused_leaderId != leader) co_return;
  }
  Lobby_tech::SetUI();
  Lobby_map::SetUI();
  Hide_tip_ideaPiece();
  if (Lobby::isOwned(leader)) {
    co_await Lobby_upgrade_list::Refresh_items();
    if (Lobby::focused_leaderId != leader) co_return;
    MyResearch::Refresh_items();
  }
}

// Builds the portrait for the focused leader, so the focus must be set first. It does not remove
// an earlier portrait; ResetPortrait does that before calling here.
void Lobby_leader::MakePortrait() {
  eng::GameObject* holder = panel("layout/leader/icon");
  if (!holder) {
    eng::Log::error("Lobby_leader: no portrait holder \"layout/leader/icon\"");
    return;
  }
  eng::GameObject* o = eng::Resources::instantiate(kPortraitTemplate + tool::StrN(Lobby::focused_leaderId), holder);
  o->set_name("character");
  // Behind the speech bubble, which shares the holder.
  o->set_as_first_sibling();
  o->transform().position = v::zero;
  o->transform().scale = v::one;
  auto* b = o->get_component<eng::Button>();
  // The portrait is what opens the speech bubble, so a template without a button is given one.
  if (!b) b = o->add_component<eng::Button>();
  b->on_click.add(&Lobby_leader_speech::Show);
  objPool_leader.push_back(o->ref());
}

void Lobby_leader::ResetPortrait() {
  for (auto& ref : objPool_leader) {
    if (eng::GameObject* o = ref.get()) {
      // Clicks are cleared and the object hidden before it is destroyed, so the old portrait
      // cannot react or show beside the new one, even if it lingers a moment.
      if (auto* b = o->get_component<eng::Button>()) b->on_click.clear();
      o->set_active(false);
      eng::Scene::main().destroy(o);
    }
  }
  objPool_leader.clear();
  MakePortrait();
}

// With three leaders, page 0 shows only "next", page 1 both and page 2 only "previous". An empty
// list shows neither.
void Lobby_leader::Check_dirBtn() {
  const int count = static_cast<int>(userData::myLeaderIds().size());
  set_active("layout/btn_previous", pageId > 0);
  set_active("layout/btn_next", pageId < count - 1);
}

// Turns an era text into a signed year: "BC 3000" becomes "-3000" and "AD 1900" becomes 1900. The
// minus takes the place of "BC", so the era has to stand before the number.
int Lobby_leader::Age(std::string_view text) {
  std::string s(text);
  auto strip = [&](std::string_view what, std::string_view with) {
    if (auto at = s.find(what); at != std::string::npos) s.replace(at, what.size(), with);
    std::erase(s, ' ');
  };
  if (s.find("BC") != std::string::npos) {
    strip("BC", "-");
  } else if (s.find("AD") != std::string::npos) {
    strip("AD", "");
  }
  return tool::ToInt(s);
}

// Averages the five latest ages, or all of them if there are fewer. Ages 1900, 1500, 1000, 500,
// -500 and -3000 leave out the last and give 4400 / 5 = 880. A leader who is not owned or has no
// technology gets -5500.
int Lobby_leader::averageAge() {
  if (!Lobby::isOwned()) return -5500;
  const std::vector<int> ids = userData::myTechIds();
  if (ids.empty()) return -5500;
  std::vector<int> ages;
  for (int id : ids) ages.push_back(Age(json_tech::age(id)));
  std::sort(ages.begin(), ages.end(), std::greater<>());
  const size_t n = std::min<size_t>(ages.size(), 5);
  double sum = 0;
  for (size_t i = 0; i < n; ++i) sum += ages[i];
  // Cuts toward zero, so an average of -7.6 becomes -7, not -8.
  return static_cast<int>(std::trunc(sum / static_cast<double>(n)));
}

void Lobby_leader::SetUI_age() {
  const int age = averageAge();
  const std::vector<int> ids = userData::myTechIds();
  auto has = [&](int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
  // Only the highest band reached is reported: an age of 1950 advances quest 16 and not 15 or 14.
  // The two checks after the chain are separate and can apply as well.
  if (age >= 2100) Quest_Progress(17);
  else if (age >= 1900) Quest_Progress(16);
  else if (age >= 1400) Quest_Progress(15);
  else if (age >= 1000) Quest_Progress(14);
  if (age >= 0 && has(12)) Quest_Progress(13);
  if (age >= -2000 && has(16)) Quest_Progress(12);
  std::string text;
  if (userData::language() == "kr") {
    text = age < 0 ? "기술 수준 : 기원전 " + tool::StrN(-age) + "년대" : "기술 수준 : " + tool::StrN(age) + "년대";
  } else {
    // The sign becomes the era and the number is shown without it, so -3000 reads "BC 3000". Year
    // 0 counts as AD.
    text = (age < 0 ? "BC " : "AD ") + tool::StrN(std::abs(age));
  }
  tool::SetLabel(t_age.get(), text);
}

// Drops the handles and returns to the first page; Pre has to bind the panel again before it can
// be drawn.
void Lobby_leader::Reset() {
  t_name = t_effectLabel = t_effect = t_age = t_level = {};
  img_barExp = img_barIdeaPiece = {};
  pageId = 0;
  isPress_previous = isPress_next = false;
  objPool_leader.clear();
}

void Lobby_leader_speech::Pre() {
  eng::GameObject* bubble = panel("layout/leader/icon/speechbox");
  tr = bubble ? bubble->ref() : eng::Ref<eng::GameObject>{};
  t_speech = ui::label_ref(bubble, "t");
  if (auto* b = bubble ? bubble->get_component<eng::Button>() : nullptr) b->on_click.add(&Lobby_leader_speech::Hide);
  Hide();
}

// The first missing unit decides: without 500 it is tip 3, otherwise without 501 tip 8. With both
// units the current text stays.
void Lobby_leader_speech::Check_first() {
  const std::vector<int> units = userData::myUnitIds();
  auto has = [&](int id) { return std::find(units.begin(), units.end(), id) != units.end(); };
  if (!has(500))
    SetUI(3);
  else if (!has(501))
    SetUI(8);
}

// Remembers the id as well as setting the text, so the next random pick can avoid repeating it.
void Lobby_leader_speech::SetUI(int targetId) {
  selectedId = targetId;
  tool::SetLabel(t_speech.get(), json::strUIs("tip_" + tool::StrN(targetId)));
}

void Lobby_leader_speech::SetUI() {
  // Starts equal to the current tip so that the loop draws at least once, and draws again until
  // the tip differs.
  int n = selectedId;
  while (n == selectedId) n = eng::Random::shared().range(0, 8);
  SetUI(n);
}

void Lobby_leader_speech::Show() {
  if (eng::GameObject* o = tr.get()) o->set_active(true);
  SetUI();
}

void Lobby_leader_speech::Hide() {
  if (eng::GameObject* o = tr.get()) o->set_active(false);
}

void Lobby_leader_speech::Reset() {
  tr = {};
  t_speech = {};
  // -1 matches no tip, so the first random draw after a reset is accepted whatever it is.
  selectedId = -1;
}

}  // namespace game
