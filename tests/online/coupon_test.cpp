// Coupons on the embedded backend, filled by the operator's coupon-add, and on malformed answers.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "online/nanoo_coupon.h"
#include "platform/backend/operator_commands.h"
#include "tests/data/currency/currency_world.h"

namespace {

using game::nanoo_coupon;
using Records = nanoo_coupon::Records;

// Runs the operator command on the database file the game uses and prints the command's error text
// on failure. It returns void because a fatal assertion needs that; such a failure ends this
// helper, not the calling test.
void coupon_add(const std::string& db, const std::string& code, const std::string& item, const std::string& count) {
  std::ostringstream out, err;
  ASSERT_EQ(eng::run_backend_command(db, {"coupon-add", code, item, count}, out, err), 0) << err.str();
}

TEST(Coupons, AnOperatorCouponPaysTruncatedCountsOnceAnAccount) {
  test::CurrencyWorld w;
  coupon_add(w.db_path(), "SPRING", "3", "2.9");
  // The same code added again does not replace the first item: the coupon now carries two,
  // returned in the order they were added.
  coupon_add(w.db_path(), "SPRING", "gem", "-1.5");
  const std::optional<Records> got = w.run(nanoo_coupon::Consume("SPRING"));
  ASSERT_TRUE(got.has_value());
  ASSERT_EQ(got->size(), 2u);
  // Counts are cut towards zero, so 2.9 becomes 2 and -1.5 becomes -1, where rounding down would
  // give -2.
  EXPECT_EQ((*got)[0].dump(), R"({"item_type":"resource","item_id":3,"amount":2})");
  EXPECT_EQ((*got)[1].dump(), R"({"item_type":"resource","item_id":0,"amount":-1})") << "a code that is no number";

  // A used coupon and an unknown code look the same to the caller: no value at all.
  EXPECT_FALSE(w.run(nanoo_coupon::Consume("SPRING")).has_value()) << "a used coupon pays once";
  EXPECT_FALSE(w.run(nanoo_coupon::Consume("NOSUCH")).has_value());
}

TEST(Coupons, MalformedAnswersCompleteWithNothingAndBadCountsAreRefused) {
  test::CurrencyWorld w;
  struct Case {
    const char* what;
    eng::FakeReply reply;
    // Separates two outcomes: no value when the answer has the wrong shape, and a list of this
    // size when Items is a list, even an empty one.
    std::optional<size_t> records;
  } cases[] = {
      {"no value map", eng::FakeReply::success({{"Items", nlohmann::ordered_json::array()}}).without_values(), std::nullopt},
      {"no Items", eng::FakeReply::success({{"Other", 1}}), std::nullopt},
      {"Items not a list", eng::FakeReply::success({{"Items", "3x2"}}), std::nullopt},
      {"an empty list", eng::FakeReply::success({{"Items", nlohmann::ordered_json::array()}}), 0},
      {"counts past 32 bits, text and missing",
       eng::FakeReply::success({{"Items",
                                 {{{"ItemCode", "1"}, {"ItemCount", 1e12}},
                                  {{"ItemCode", "2"}, {"ItemCount", "many"}},
                                  {{"ItemCode", "3"}},
                                  {{"ItemCode", "4"}, {"ItemCount", 7.0}}}}}),
       1},
  };
  for (auto& c : cases) {
    // The scripted reply stands in for the store, so the code passed to Consume does not matter
    // here.
    w.fake->script(eng::BackendCall::CouponUse, c.reply);
    // In the last case 1e12 does not fit 32 bits, "many" is text and the third entry has no count.
    // Those three are dropped one by one and the entry with 7.0 stays, giving one record.
    const std::optional<Records> got = w.run(nanoo_coupon::Consume("ANY"));
    EXPECT_EQ(got.has_value(), c.records.has_value()) << c.what;
    if (got && c.records) {
      EXPECT_EQ(got->size(), *c.records) << c.what;
    }
  }
  nlohmann::ordered_json inf = {{"Items", {{{"ItemCode", "5"}, {"ItemCount", 1.0}}}}};
  // Infinity has no JSON spelling, so it is set on the value in memory and given straight to
  // Records_of instead of travelling through a reply.
  inf["Items"][0]["ItemCount"] = std::numeric_limits<double>::infinity();
  const auto records = nanoo_coupon::Records_of(eng::BackendResult::success(inf));
  ASSERT_TRUE(records.has_value());
  EXPECT_TRUE(records->empty()) << "an infinite count is refused";
}

}  // namespace
