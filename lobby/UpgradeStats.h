// Stat upgrade prices and keys.
#pragma once
#include <string>

namespace game {

class UpgradeStats {
 public:
  // The item's stat key ("hp", "ap", ...).
  static std::string uKey(int typeId);
  // The gem price of the item's next level for the focused leader:
  // pow(a * level * 0.1, 1.3) + a with a = default price x 5, in single precision, truncated.
  static int leaderPrice(int typeId);
  // The same price at a given stored level.
  static int Price(int defaultPrice, int level);
};

}  // namespace game
