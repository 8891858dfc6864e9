// The diamond counters in the preference store: their defaults, and values that outlive a reopen.
#include <gtest/gtest.h>

#include "data/iap.h"
#include "platform/io/prefs.h"
#include "tests/support/temp_dir.h"

namespace {

using game::iap;

TEST(DiamondCounters, UsageStartsAtZeroAcquisitionAtTenAndBothKeepWhatIsSetAcrossAReopen) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string file = dir.file("prefs.json");
  ASSERT_TRUE(eng::prefs().open(file));
  EXPECT_EQ(iap::dia_usage(), 0);
  EXPECT_EQ(iap::dia_acquisition(), 10);

  struct Case {
    int usage, acquisition;
  };
  for (const Case& c : {Case{30, 10}, Case{0, 0}, Case{2147483647, 45}, Case{-1, -20}}) {
    SCOPED_TRACE(std::to_string(c.usage) + " / " + std::to_string(c.acquisition));
    iap::set_dia_usage(c.usage);
    iap::set_dia_acquisition(c.acquisition);
    EXPECT_EQ(iap::dia_usage(), c.usage);
    EXPECT_EQ(iap::dia_acquisition(), c.acquisition);
    ASSERT_TRUE(eng::prefs().flush());
    ASSERT_TRUE(eng::prefs().open(file));
    EXPECT_EQ(iap::dia_usage(), c.usage);
    EXPECT_EQ(iap::dia_acquisition(), c.acquisition);
  }
  // The two live under their own keys: one changes without the other.
  iap::set_dia_usage(7);
  EXPECT_EQ(iap::dia_acquisition(), -20);
  // An unflushed change is gone after a reopen, as after a kill.
  ASSERT_TRUE(eng::prefs().open(file));
  EXPECT_EQ(iap::dia_usage(), -1);
  // A fresh store reads the defaults again.
  ASSERT_TRUE(eng::prefs().open(dir.file("other.json")));
  EXPECT_EQ(iap::dia_usage(), 0);
  EXPECT_EQ(iap::dia_acquisition(), 10);
}

}  // namespace
