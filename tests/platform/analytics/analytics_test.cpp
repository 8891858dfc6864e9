// The analytics SDK layer: a shared instance by default, one a test installs, and a key never in clear.
#include "platform/analytics/analytics.h"

#include <gtest/gtest.h>

#include "tests/support/log_capture.h"

namespace eng {
namespace {

TEST(AnalyticsTest, TheSharedInstanceIsTheEmbeddedOneUntilAnotherIsInstalled) {
  // Installing null drops whatever an earlier test left in the slot, so the checks below start
  // from the default instance.
  Analytics::install(nullptr);
  auto first = Analytics::shared();
  ASSERT_NE(first, nullptr);
  EXPECT_NE(dynamic_cast<EmbeddedAnalytics*>(first.get()), nullptr);
  EXPECT_EQ(Analytics::shared(), first);
  auto mine = std::make_shared<EmbeddedAnalytics>();
  Analytics::install(mine);
  EXPECT_EQ(Analytics::shared(), mine);
  // `mine` is still held here, so a fresh default cannot reuse its address and the inequality
  // means a different object.
  Analytics::install(nullptr);
  EXPECT_NE(Analytics::shared(), mine);
}

TEST(AnalyticsTest, TheEmbeddedSdkLogsItsStartAndUserIdWithTheKeyRedacted) {
  test::LogCapture log;
  EmbeddedAnalytics sdk;
  EXPECT_FALSE(sdk.started());
  sdk.init("5d1f0c3a9b7e42c68a0f3e9d2b4c7a61");
  sdk.set_user_id("G-5f2c91");
  EXPECT_TRUE(sdk.started_with("5d1f0c3a9b7e42c68a0f3e9d2b4c7a61"));
  EXPECT_FALSE(sdk.started_with("other"));
  EXPECT_EQ(sdk.user_id(), "G-5f2c91");
  EXPECT_TRUE(log.has({"analytics: started with project key [redacted, 32 characters]"})) << log.dump();
  EXPECT_TRUE(log.has({"analytics: user id G-5f2c91"}));
  // The first eight and last four characters of the key are looked for apart, so a log that masked
  // only the middle would fail too.
  EXPECT_FALSE(log.has({"5d1f0c3a"}));
  EXPECT_FALSE(log.has({"7a61"}));
  EXPECT_EQ(redacted_key(""), "[none]");
}

}  // namespace
}  // namespace eng
