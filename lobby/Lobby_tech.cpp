/*
 * Runs a leader's three research slots, whose state is kept as text in the user data and parsed
 * into a TechSlot. UnlockSlot takes a slot from locked to free, Research or Buy from free to
 * running, and Complete from running to finished, which also opens the researches that depended on
 * the finished one. Research and Complete write the data and save it themselves, whereas Buy and
 * UnlockSlot describe their changes in a Spend and leave them to Resource::Spend. The overloads
 * without a leader id take the focused leader. Pre needs Lobby::tr bound first, and SetUI redraws
 * the slots after each change.
 */
#include "lobby/Lobby_tech.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "data/Resource.h"
#include "data/json_config.h"
#include "data/json_tech.h"
#include "data/json_unit.h"
#include "data/userData.h"
#include "data/userData_spend.h"
#include "kit/FxQueueManager.h"
#include "kit/Tutorial.h"
#include "kit/debug.h"
#include "kit/kit_calls.h"
#include "kit/reset_registry.h"
#include "kit/time.h"
#include "kit/ui_bind.h"
#include "lobby/Fx_rewardResearch.h"
#include "lobby/Lobby.h"
#include "lobby/Lobby_leader.h"
#include "lobby/Lobby_tech_item.h"
#include "lobby/Lobby_tech_list.h"
#include "lobby/MyResearch.h"
#include "platform/core/log.h"

namespace game {
namespace {


// Researches whose completion advances a quest of their own.
int quest_of(int researchId) {
  // Pairs of research id and quest id: finishing research 125 advances quest 26. Researches not
  // listed give -1, which Complete takes as no quest.
  static const std::pair<int, int> kQuests[] = {{125, 26}, {117, 27}, {104, 28}, {101, 29}, {68, 30}, {66, 31},
                                                {56, 32},  {69, 33},  {45, 34},  {46, 35},  {137, 36}};
  for (auto [r, q] : kQuests)
    if (r == researchId) return q;
  return -1;
}

using ui::contains;

// The stored text of `key` in leader `leader`'s section; "" when it has none.
std::string stored(const std::string& leader, const std::string& key) {
  // Looks the section up by leader id, so it doesn't depend on which leader is in scope. Using
  // find keeps a mere read from creating an empty section or entry.
  auto section = userData::data_ingame.find(leader);
  if (section == userData::data_ingame.end()) return "";
  auto it = section->second.find(key);
  return it == section->second.end() ? std::string() : it->second;
}

// Logs a research id the table lacks once per id.
bool known_research(int id) {
  if (json_tech::data().contains(tool::StrN(id))) return true;
  static std::set<int> reported;
  if (reported.insert(id).second) eng::Log::error("Lobby_tech: research " + tool::StrN(id) + " has no row in the research table");
  return false;
}

}  // namespace

// The first matching word wins, so the order of the tests matters: an effect that contains both
// "unit" and "research" gets the unit colour, and one with "gem" gets the resource colour whatever
// else it contains.
std::string Lobby_tech::Background(std::string_view effect) {
  auto has = [&](const char* w) { return effect.find(w) != std::string_view::npos; };
  if (has("gem") || has("idea") || has("diamond")) return "icon/tech/color_resource";
  if (has("base")) return "icon/tech/color_base";
  if (has("unit")) return "icon/tech/color_unit";
  if (has("research")) return "icon/tech/color_research";
  return "icon/tech/color_default";
}

// Each research speed level takes 0.25% off the base time, always counted from that base. A time
// of 600 seconds at level 40 loses 10% and becomes 540; at level 400 nothing would be left.
float Lobby_tech::TargetTime(int researchId) {
  const float t = tool::ToFloat(json_tech::time(researchId));
  const float level = static_cast<float>(userData::buff_research_speed());
  const float target = t + t * -0.0025f * level;
  // A time of 0, or a speed level that drives it to 0 or below, completes at once.
  return target > 0 ? target : 0.0f;
}

// Gives 0 for a slot that isn't running and a negative number for one that is overdue. A 90 second
// research started 30 seconds ago has 60 left; started 100 seconds ago it gives -10.
double Lobby_tech::RemainingSeconds(int slotId) {
  const std::string value = userData::tech(slotId);
  const TechSlot slot = TechSlot::parse(value);
  if (slot.state != SlotState::Running) return 0;
  std::optional<DateTime> start = slot.start_time();
  if (!start) {
    // Read as now on every read, the research would never come due; it restarts from now once.
    const DateTime now = time::now();
    debug::show("# -------------------- error str time : " + value + " (slot " + tool::StrN(slotId) +
                " restarts from now)");
    // The new start is written and saved at once, so the next read finds a valid time and the
    // countdown moves on.
    TechSlot::running(slot.researchId, now).write(slotId);
    userData::Save();
    start = now;
  }
  const double target = TargetTime(slot.researchId);
  // The target is turned into whole microseconds before it is added to the start, which keeps
  // fractions of a second that the speed bonus produces.
  const auto left = *start + std::chrono::microseconds(static_cast<int64_t>(std::llround(target * 1e6))) - time::now();
  return std::chrono::duration<double>(left).count();
}

void Lobby_tech::Pre() {
  eng::GameObject* lobby = Lobby::tr.get();
  eng::GameObject* node = lobby ? lobby->find("layout/tech") : nullptr;
  if (!node) eng::Log::error("Lobby_tech: no \"layout/tech\" under the lobby window");
  tr = node ? node->ref() : eng::Ref<eng::GameObject>{};
  for (int n = 0; n < 3; ++n) {
    eng::GameObject* b = node ? node->find("btnTech_" + tool::StrN(n)) : nullptr;
    if (!b) {
      if (node) eng::Log::error("Lobby_tech: no slot button \"btnTech_" + tool::StrN(n) + "\"");
      continue;
    }
    // The item is set up only when the component is new, so running Pre again on the same buttons
    // doesn't set them up twice.
    if (!b->get_component<Lobby_tech_item>()) b->add_component<Lobby_tech_item>()->Pre(n);
  }
  Lobby_tech_list::Pre();
}

// Null when the panel, the button or its component is missing; the callers skip such a slot.
Lobby_tech_item* Lobby_tech::Item(int slotId) {
  eng::GameObject* node = tr.get();
  eng::GameObject* b = node ? node->find("btnTech_" + tool::StrN(slotId)) : nullptr;
  return b ? b->get_component<Lobby_tech_item>() : nullptr;
}

void Lobby_tech::SetUI() {
  for (int n = 0; n < 3; ++n)
    if (Lobby_tech_item* item = Item(n)) item->Resume();
  // Tutorial step 3 waits for the first research; its next button leads to "the research is done",
  // so it is there only once no slot is researching any more.
  if (!Tutorial::isTutorialClear()) {
    bool running = false;
    for (int n = 0; n < 3; ++n) running = running || TechSlot::read(n).state == SlotState::Running;
    ui::set_active(Tutorial::panel(3), "mask/textbox/btn_next", !running);
  }
}

void Lobby_tech::Pause() {
  for (int n = 0; n < 3; ++n)
    if (Lobby_tech_item* item = Item(n)) item->isProgress = false;
}

// Leader and slot are read here and passed on as values, so changing the focus or the selection
// during the wait doesn't redirect this research.
eng::Task<void> Lobby_tech::Research(int techId) {
  co_await Research(Lobby::focused_leaderId, Lobby_tech_list::selectedSlotId, techId);
}

// Starts a research without charging a price; Buy is the paid way. The task is declared outside
// the block so that the leader scope ends before the wait, while the piece reward is still
// requested under that leader.
eng::Task<void> Lobby_tech::Research(int leaderId, int slotId, int techId) {
  eng::Task<bool> pieces;
  {
    LeaderScope scope(leaderId);
    const std::string value = userData::tech(slotId);
    // A slot that is locked, running or finished is refused, so a research already in it can't be
    // overwritten.
    if (slotId < 0 || slotId > 2 || State(value) != SlotState::Free) {
      eng::Log::error("Lobby_tech.Research: slot " + tool::StrN(slotId) + " of leader " + tool::StrN(leaderId) +
                      " is not free (\"" + value + "\"); research " + tool::StrN(techId) + " not started");
      co_return;
    }
    TechSlot::running(techId, time::now()).write(slotId);
    std::vector<int> open = userData::unlockedTechIds();
    // A research under way must no longer be offered. When the id isn't in the open list, the list
    // is left unwritten.
    if (auto it = std::find(open.begin(), open.end(), techId); it != open.end()) {
      open.erase(it);
      userData::set_unlockedTechIds(open);
    }
    // Queued only after the save: a kill between the two files loses the pieces at worst.
    userData::Save();
    pieces = Resource::Increase("IDEA_PIECE", tool::ToInt(json_config::value("increase_ideapiece_research_start")));
  }
  co_await pieces;
  SetUI();
  debug::show("+++++++++++++++++++++++++++++++++++++++++ 2 . idea : " + tool::StrN(co_await Resource::getValue("IDEA")));
}

// Nothing is written to the slot here. The price, the piece reward and the new slot text travel
// together in one Spend, and false comes back when the slot isn't free or the spend doesn't go
// through.
eng::Task<bool> Lobby_tech::Buy(int leaderId, int slotId, int techId, int price) {
  const std::string leader = tool::StrN(leaderId);
  const std::string key = "tech_" + tool::StrN(slotId);
  const std::string value = stored(leader, key);
  // The section is checked separately because stored returns "" both for an unknown leader and for
  // a missing entry.
  if (slotId < 0 || slotId > 2 || !userData::data_ingame.contains(leader) || State(value) != SlotState::Free) {
    eng::Log::error("Lobby_tech.Buy: slot " + tool::StrN(slotId) + " of leader " + leader + " is not free (\"" +
                    value + "\"); research " + tool::StrN(techId) + " not started");
    co_return false;
  }
  Spend spend{.leader = leader,
              .key = "IDEA",
              .amount = price,
              .rewards = {{"IDEA_PIECE", tool::ToInt(json_config::value("increase_ideapiece_research_start"))}},
              .effect = {{.key = key, .before = value, .after = TechSlot::running(techId, time::now()).format()}}};
  {
    // The open list is read through the scoped leader, while the text before the change is taken
    // raw from the section. Buying 7 from "5.7.9" records "5.9" as the new text; an id that isn't
    // open adds no second change.
    LeaderScope scope(leaderId);
    std::vector<int> open = userData::unlockedTechIds();
    if (auto it = std::find(open.begin(), open.end(), techId); it != open.end()) {
      open.erase(it);
      spend.effect.push_back(
          {.key = "unlockedTechIds", .before = stored(leader, "unlockedTechIds"), .after = userData::JoinInts(open, '.')});
    }
  }
  if (!co_await Resource::Spend(std::move(spend))) co_return false;
  SetUI();
  debug::show("+++++++++++++++++++++++++++++++++++++++++ 2 . idea : " + tool::StrN(co_await Resource::getValue("IDEA")));
  co_return true;
}

eng::Task<bool> Lobby_tech::Complete(int slotId, int researchId) {
  co_return co_await Complete(Lobby::focused_leaderId, slotId, researchId);
}

// Returns true just for the call that moves the slot from running to finished. The slot must also
// still hold the expected research, so a late call for an earlier one changes nothing.
eng::Task<bool> Lobby_tech::Complete(int leaderId, int slotId, int researchId) {
  eng::Task<bool> pieces;
  {
    LeaderScope scope(leaderId);
    const TechSlot slot = TechSlot::read(slotId);
    // Marked finished before any wait: a second caller (the timer, a speed-up finish, the next
    // frame) finds the slot no longer running and completes nothing.
    if (slot.state != SlotState::Running || slot.researchId != researchId) co_return false;
    TechSlot::finished(researchId).write(slotId);
    // The lists are changed before the one save, so the finished slot, the owned research and the
    // newly opened ones are stored together. The piece reward is requested after it, as in
    // Research.
    RemoveId_fromUnlockedIds(researchId);
    AddId_toMyResearch(researchId);
    Unlock_research(researchId);
    userData::Save();
    pieces = Resource::Increase("IDEA_PIECE", tool::ToInt(json_config::value("increase_ideapiece_research_complete")));
  }
  SetUI();
  Lobby_leader::SetUI_age();
  MyResearch::SetUI_tap();
  Quest_Progress(0);
  Quest_Progress(9);
  if (int q = quest_of(researchId); q >= 0) Quest_Progress(q);
  co_await pieces;
  // Quest 7 counts units: it advances when the id is at most 999 and has a row in the unit table.
  if (researchId <= 999 && json_unit::data().contains(tool::StrN(researchId))) Quest_Progress(7);
  MyResearch::Check_new();
  debug::show("+++++++++++++++++++++++++++++++++++++++++ 3 . idea : " + tool::StrN(co_await Resource::getValue("IDEA")));
  co_return true;
}

// An id is stored once however often it is added, but its item is marked complete on every call.
void Lobby_tech::AddId_toMyResearch(int researchId) {
  std::vector<int> mine = userData::myTechIds();
  if (!contains(mine, researchId)) {
    mine.push_back(researchId);
    userData::set_myTechIds(mine);
  }
  MyResearch::SetItem_complete(researchId);
}

// Research and Buy normally take the id off the open list at the start, so here it is often absent
// already and nothing is written.
void Lobby_tech::RemoveId_fromUnlockedIds(int researchId) {
  std::vector<int> open = userData::unlockedTechIds();
  auto it = std::find(open.begin(), open.end(), researchId);
  if (it == open.end()) return;
  open.erase(it);
  userData::set_unlockedTechIds(open);
}

// Looks at the researches directly below the finished one and opens those whose prerequisites are
// now met. The new ones are gathered first, then stored in one write and shown in one reward
// effect, which is skipped when there are none.
void Lobby_tech::Unlock_research(int researchId) {
  const std::vector<int> down = json_tech::down(researchId);
  if (down.empty()) return;
  const std::vector<int> mine = userData::myTechIds();
  std::vector<int> open = userData::unlockedTechIds();
  std::vector<int> added;
  for (int d : down) {
    if (!known_research(d)) continue;
    bool ready = true;
    // Every prerequisite must be owned or be the one just finished. If a research needs 10 and 12,
    // finishing 12 opens it when 10 is owned and leaves it closed otherwise.
    for (int u : json_tech::up(d)) ready = ready && (u == researchId || contains(mine, u));
    // Researches already open or owned are passed over, so they are neither stored twice nor
    // announced again.
    if (!ready || contains(open, d) || contains(mine, d)) continue;
    // The row can't be null here, since known_research has already skipped ids without one.
    const Record* row = json_tech::data().find(tool::StrN(d));
    // A limited research names its leader in the form "leader_2": the part before the first "_"
    // must be "leader" and the number after it must be the focused leader's id. A text of another
    // form keeps the research closed.
    if (row->text("category") == "limited") {
      const std::string limit(row->text("limit"));
      const size_t cut = limit.find('_');
      const std::string who = limit.substr(0, cut);
      const int leader = cut == std::string::npos ? 0 : tool::ToInt(std::string_view(limit).substr(cut + 1));
      if (who != "leader" || cut == std::string::npos || leader != Lobby::focused_leaderId) continue;
    }
    open.push_back(d);
    added.push_back(d);
    MyResearch::SetItem_unlock(d);
  }
  userData::set_unlockedTechIds(open);
  if (!added.empty()) Fx::Show_rewardResearch(added);
}

eng::Task<bool> Lobby_tech::UnlockSlot(int slotId, int price) {
  co_return co_await UnlockSlot(Lobby::focused_leaderId, slotId, price);
}

// Works on a locked slot only, so a second request for an opened slot returns false before
// anything is charged.
eng::Task<bool> Lobby_tech::UnlockSlot(int leaderId, int slotId, int price) {
  if (slotId < 0 || slotId > 2) co_return false;
  const std::string leader = tool::StrN(leaderId);
  const std::string key = "tech_" + tool::StrN(slotId);
  if (!userData::data_ingame.contains(leader) || State(stored(leader, key)) != SlotState::Locked) co_return false;
  // The opening is recorded with the slot, so a load tells an opened slot from a locked one.
  const std::string was = stored(leader, userData_ingame::KEY_UNLOCKED_TECH_SLOTS);
  std::vector<int> opened = userData::IntsLoose(was, '.', true);
  // The list is kept free of duplicates and in ascending order: with "2" stored, opening slot 1
  // gives "1.2".
  if (!contains(opened, slotId)) opened.push_back(slotId);
  std::sort(opened.begin(), opened.end());
  // The slot text and the list of opened slots are two effects of the same payment, so neither is
  // handed over without the other.
  Spend spend{.leader = leader,
              .key = "GEM",
              .amount = price,
              .rewards = {},
              .effect = {{.key = key, .before = "lock", .after = TechSlot{}.format()},
                         {.key = userData_ingame::KEY_UNLOCKED_TECH_SLOTS,
                          .before = was,
                          .after = userData::JoinInts(opened, '.')}}};
  if (!co_await Resource::Spend(std::move(spend))) co_return false;
  SetUI();
  co_return true;
}

std::vector<int> Lobby_tech::researchingTechIds() {
  std::vector<int> ids;
  for (int n = 0; n < 3; ++n) {
    const TechSlot slot = TechSlot::read(n);
    if (slot.state != SlotState::Free) ids.push_back(slot.researchId);
  }
  return ids;
}

// A finished research still occupies its slot, and Research and Buy refuse the slot until it is
// free again.
bool Lobby_tech::isUsingSlot(int slotId) {
  const SlotState s = TechSlot::read(slotId).state;
  return s == SlotState::Running || s == SlotState::Finished;
}

// With the handle empty, Item returns null for each slot, so SetUI and Pause touch no buttons
// until Pre binds the panel again.
void Lobby_tech::Reset() { tr = {}; }

}  // namespace game
