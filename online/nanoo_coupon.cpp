/*
 * Redeems a coupon code and converts the answer's items into resource records. Consume sends the
 * code and waits, while its callback runs Records_of on the answer. Nothing here changes a
 * balance: the caller gets the records, and an empty list means a redemption without a usable
 * item, unlike the empty optional of a failure.
 */
#include "online/nanoo_coupon.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "kit/settings.h"
#include "kit/tool.h"
#include "online/nanoo.h"
#include "platform/core/log.h"

namespace game {

std::optional<nanoo_coupon::Records> nanoo_coupon::Records_of(const eng::BackendResult& result) {
  if (!result.ok()) {
    eng::Log::info("Coupon Consume Fail : " + result.error_code);
    return std::nullopt;
  }
  if (!result.has_values() || !result.values.contains("Items") || !result.values["Items"].is_array()) {
    eng::Log::warn("Coupon Consume: the answer holds no item list; nothing is granted");
    return std::nullopt;
  }
  Records out;
  for (const auto& item : result.values["Items"]) {
    if (!item.is_object()) {
      eng::Log::warn("Coupon Consume: an item that is not an object is left out");
      continue;
    }
    const std::string code = item.contains("ItemCode") ? nanoo::value_text(item["ItemCode"]) : "";
    // A missing count becomes JSON null, which logs as "" and fails the number test below.
    const auto count_json = item.contains("ItemCount") ? item["ItemCount"] : nlohmann::ordered_json();
    eng::Log::info(code);
    eng::Log::info(nanoo::value_text(count_json));
    // NaN stands for a count that is not a number, so the isfinite test refuses both cases.
    const double count = count_json.is_number() ? count_json.get<double>() : std::nan("");
    // Drops the fraction before the range test, so 2.9 gives 2. The test has to precede the cast
    // to int, which is undefined for a value out of range.
    const double whole = std::trunc(count);
    if (!std::isfinite(count) || whole < std::numeric_limits<std::int32_t>::min() ||
        whole > std::numeric_limits<std::int32_t>::max()) {
      eng::Log::warn("Coupon Consume: item \"" + code + "\" has a count that is not a 32-bit number; left out");
      continue;
    }
    out.push_back(Record{{"item_type", "resource"}, {"item_id", tool::ToInt(code)},
                         {"amount", static_cast<int>(whole)}});
    eng::Log::info("Coupon Consume Success");
  }
  return out;
}

eng::Task<std::optional<nanoo_coupon::Records>> nanoo_coupon::Consume(std::string couponCode) {
  // The installed client serves when nanoo::Pre has not filled plugin.
  std::shared_ptr<eng::Backend> backend = nanoo::plugin ? nanoo::plugin : eng::Backend::installed();
  if (!backend) {
    eng::Log::warn("Coupon Consume: no game-backend client");
    co_return std::nullopt;
  }
  eng::Completion<std::optional<Records>> answer;
  backend->coupon_use(
      couponCode, [answer](const eng::BackendResult& r) mutable { answer.set(Records_of(r)); },
      {.timeout_seconds = settings::backend_timeout_s});
  co_return co_await answer;
}

}  // namespace game
