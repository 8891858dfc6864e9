// The storage and wallet calls wait for an answer as long as the backend time-out setting says,
// and no longer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/nanoo_resource.h"
#include "kit/settings.h"
#include "tests/data/save/save_harness.h"
#include "tests/support/log_capture.h"

using namespace game;
using save_test::SaveTest;

namespace {

class BackendTimeout : public SaveTest {
 protected:
  void TearDown() override {
    settings::Reset();
    SaveTest::TearDown();
  }
};

TEST_F(BackendTimeout, EveryStorageAndWalletCallGivesUpAfterTheSettingsTimeOut) {
  struct Case {
    const char* what;
    std::vector<eng::BackendCall> calls;  // the calls that go unanswered
    // Starts the call; true once it has ended, failed.
    std::function<std::function<bool()>()> start;
  } cases[] = {
      {"the save slot's download", {eng::BackendCall::StorageLoad},
       [] {
         auto t = std::make_shared<eng::Task<SlotRead>>(nanoo_data::Download());
         return std::function<bool()>([t] { return t->done() && !t->result().ok; });
       }},
      {"the save's upload", {eng::BackendCall::StorageSave},
       [] {
         save_test::SaveTest::small_model("local");
         userData::set_loaded(true);
         auto t = std::make_shared<eng::Task<bool>>(nanoo_data::Upload());
         return std::function<bool()>([t] { return t->done() && !t->result(); });
       }},
      // The balance is read from all balances, then alone.
      {"a wallet balance", {eng::BackendCall::WalletGetAll, eng::BackendCall::WalletGet},
       [] {
         auto t = std::make_shared<eng::Task<std::optional<int>>>(nanoo_resource::getResource_known("GEM"));
         return std::function<bool()>([t] { return t->done() && !t->result().has_value(); });
       }},
      {"a wallet push", {eng::BackendCall::WalletSet},
       [] {
         auto t = std::make_shared<eng::Task<bool>>(nanoo_resource::PutAll({{"GEM", 5}}));
         return std::function<bool()>([t] { return t->done() && !t->result(); });
       }},
  };
  int n = 0;
  for (const auto& c : cases) {
    for (double timeout : {2.0, 7.0}) {
      SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(timeout) + " s");
      begin_world(dir.file("case-" + std::to_string(n++)));
      settings::backend_timeout_s = timeout;
      for (eng::BackendCall call : c.calls) fake->set_reply(call, eng::FakeReply::never());
      test::LogCapture log;
      const double began = fake->now();
      std::function<bool()> failed = c.start();
      // Each unanswered call waits the time-out: not given up a tenth of a second early, given up
      // by a tenth of a second late.
      const double wait = timeout * static_cast<double>(c.calls.size());
      frames(static_cast<int>((wait - 0.1) / 0.05), 0.05);
      EXPECT_FALSE(failed()) << "gave up " << fake->now() - began << " s after the call";
      frames(4, 0.05);
      EXPECT_TRUE(failed()) << "still waiting " << fake->now() - began << " s after the call";
      EXPECT_TRUE(log.has({"no answer within " + std::to_string(timeout) + " s"})) << log.dump();
    }
  }
}

}  // namespace
