/*
 * Prices a stat's next level from its item's default price and its stored level.
 */
#include "lobby/UpgradeStats.h"

#include <cmath>

#include "data/json_upgrade_item.h"
#include "data/userData.h"

namespace game {

std::string UpgradeStats::uKey(int typeId) { return json_upgrade_item::key(typeId); }

int UpgradeStats::Price(int defaultPrice, int level) {
  const float a = static_cast<float>(defaultPrice * 5);
  // Default price 10 at level 4: a is 50, pow(20, 1.3) about 49.1, price 99.
  const float price = std::pow(a * static_cast<float>(level) * 0.1f, 1.3f) + a;
  return static_cast<int>(price);
}

int UpgradeStats::leaderPrice(int typeId) {
  return Price(json_upgrade_item::default_price(typeId), userData::buff("buff_" + uKey(typeId)));
}

}  // namespace game
