/*
 * Picks the tutorial step by testing saved progress in a fixed order: a bought stat first, then
 * the three research slots, then the collected researches. The first match wins, so a slot still
 * in use outranks research collected earlier.
 */
#include "lobby/Tutorial_resume.h"

#include "data/json_leader.h"
#include "data/json_upgrade_item.h"
#include "data/userData.h"
#include "kit/tool.h"
#include "lobby/Lobby.h"
#include "lobby/UpgradeStats.h"
#include "lobby/tech_slot.h"

namespace game {

int Tutorial_resume::Step() {
  LeaderScope scope(Lobby::focused_leaderId);
  if (!userData_ingame::focused()) return 0;
  // A leader starts with the stats of its row; only a level above them was bought.
  const Record* leader = json_leader::data().find(tool::StrN(Lobby::focused_leaderId));
  for (int id : userData::unlocked_upgrade_itemIds()) {
    const Record* row = json_upgrade_item::data().find(id);
    const std::string key = "buff_" + UpgradeStats::uKey(id);
    const int base = leader ? tool::ToInt(leader->text(key)) : 0;
    if (row && !row->text("leader").empty() && userData::buff(key) > base) return 9;
  }
  bool running = false;
  // A finished slot returns at once but a running one is only noted: slot 0 running with slot 2
  // finished gives 4.
  for (int slot = 0; slot <= 2; ++slot) {
    const TechSlot::State state = TechSlot::read(slot).state;
    if (state == TechSlot::State::Finished) return 4;
    running = running || state == TechSlot::State::Running;
  }
  if (running) return 3;
  return userData::myTechIds().empty() ? 0 : 5;
}

}  // namespace game
