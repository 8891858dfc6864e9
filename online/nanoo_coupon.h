// Coupons: redeems a code with the game-backend service and turns the granted items into reward
// records. No screen offers a coupon entry yet.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/backend/backend.h"
#include "platform/core/task.h"

namespace game {

class nanoo_coupon {
 public:
  // {"item_type": "resource", "item_id": int, "amount": int}
  using Record = nlohmann::ordered_json;
  using Records = std::vector<Record>;

  // The records of a redeemed coupon; nothing when the redemption failed. An answer without an
  // "Items" array completes with nothing too, and an item whose count is not a finite number
  // that fits 32 bits is refused (logged, left out).
  static eng::Task<std::optional<Records>> Consume(std::string couponCode);

  // The records of one answer, as Consume builds them.
  static std::optional<Records> Records_of(const eng::BackendResult& result);
};

}  // namespace game
