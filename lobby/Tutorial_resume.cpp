#include "lobby/Tutorial_resume.h"

#include "data/json_upgrade_item.h"
#include "data/userData.h"
#include "lobby/Lobby.h"
#include "lobby/UpgradeStats.h"
#include "lobby/tech_slot.h"

namespace game {

int Tutorial_resume::Step() {
  LeaderScope scope(Lobby::focused_leaderId);
  if (!userData_ingame::focused()) return 0;
  for (int id : userData::unlocked_upgrade_itemIds()) {
    const Record* row = json_upgrade_item::data().find(id);
    if (row && !row->text("leader").empty() && userData::buff("buff_" + UpgradeStats::uKey(id)) > 0) return 9;
  }
  bool running = false;
  for (int slot = 0; slot <= 2; ++slot) {
    const TechSlot::State state = TechSlot::read(slot).state;
    if (state == TechSlot::State::Finished) return 4;
    running = running || state == TechSlot::State::Running;
  }
  if (running) return 3;
  return userData::myTechIds().empty() ? 0 : 5;
}

}  // namespace game
