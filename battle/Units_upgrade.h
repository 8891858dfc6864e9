// In-battle upgrades: the leader's stats raised for the running battle only, bought with battle
// coins at rising prices in the upgrade window.
#pragma once
#include <map>

#include "platform/core/object.h"

namespace eng {
class Animator;
}

namespace game {

class Units_upgrade {
 public:
  static inline eng::Ref<eng::GameObject> tr, trContent;
  static inline eng::Ref<eng::Animator> anim;
  // Battle levels bought per upgrade item id; forgotten when the battle is torn down.
  static inline std::map<int, int> upgradeCount;
  static inline bool isNew = false;

  static void Pre();
  static void Show();
  static void OnHide();
  static void Hide() { OnHide(); }
  static void Press_close();
  // 0 for an id the upgrade item table lacks; otherwise this battle's count (entered as 0).
  static int getUpgradeCount(int upgradeItemId);
  // The coin price of the next battle level: a = p * n * 0.1, price = (int)(a * a + p).
  static int ingameUpgradePrice(int upgradeItemId);
  // The same price for a default price `p` and `n` levels bought.
  static int ingameUpgradePrice(float p, int n);
  static void RefreshUI();
  static void Set_isNew();
  static void SetPivot();
  // One more battle level; the cached unit stats are dropped so the level counts at once.
  static void Add_upgradeCount(int upgradeItemId);
  // Battle levels last exactly one battle.
  static void End();
  static void Init() { upgradeCount.clear(); }
  static int keyId(const std::string& key);
  static void Reset();
};

}  // namespace game
