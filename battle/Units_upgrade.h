// Stand-in for the in-battle upgrade window until it is built: the window does nothing; the battle
// levels are kept so the stats can read them.
#pragma once
#include <map>

namespace game {

class Units_upgrade {
 public:
  // Upgrade item id -> levels bought in this battle.
  static inline std::map<int, int> upgradeCount;

  static void Pre() {}
  static void OnHide() {}
  static void Set_isNew() {}
  // 0 for an id the upgrade item table lacks; otherwise the battle count, entered as 0 when new.
  static int getUpgradeCount(int upgradeItemId);
  // One more battle level; the cached unit stats are dropped so the level counts at once.
  static void Add_upgradeCount(int upgradeItemId);
  // The battle levels last exactly one battle.
  static void End();
};

}  // namespace game
