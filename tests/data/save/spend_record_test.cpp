// What a start makes of a spend a kill left between the save and the currency queue, through the
// real files: applied when the queue took it, dropped when it never did, paid back when the save
// no longer fits it, and a queue mark without a record left as spent.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/Resource.h"
#include "data/nanoo_resource.h"
#include "data/userData_que_resource.h"
#include "data/userData_spend.h"
#include "tests/data/save/save_harness.h"

using namespace game;
using save_test::SaveTest;

namespace {

using que = userData_que_resource;

class SpendRecords : public SaveTest {
 protected:
  eng::Task<void> start() {
    userData::Load_sys();
    return userData::Load();
  }
  int value(const char* key) {
    auto t = Resource::getValue(key);
    EXPECT_TRUE(run(t, 600, 0.1));
    return t.done() ? t.result() : -1;
  }
  static Spend upgrade() {
    return Spend{.leader = "0",
                 .key = "GEM",
                 .amount = 30,
                 .rewards = {{"IDEA_PIECE", 10}},
                 .effect = {{.key = "buff_ap", .before = "0", .after = "1"}}};
  }
  // The currency state of the process goes with it; the files and the wallet stay.
  static void forget_currency() {
    que::Reset();
    nanoo_resource::Reset();
  }
  static bool queue(const std::string& id) { return que::Queue_together({{"GEM", -30}, {"IDEA_PIECE", 10}}, id); }
};

TEST_F(SpendRecords, TheNextStartAppliesDropsOrPaysBackWhatAKillLeftAndKeepsNoRecordOrMark) {
  struct Case {
    const char* what;
    // Leaves the save and the queue as a kill would.
    std::function<void()> leave;
    const char* buff_ap;
    int gems, pieces;
    const char* line;
  } cases[] = {
      {"recorded and queued", [] { ASSERT_TRUE(queue(userData_spend::Record(upgrade()))); }, "1", 70, 10,
       "SPEND COMPLETED"},
      {"recorded, never queued", [] { ASSERT_FALSE(userData_spend::Record(upgrade()).empty()); }, "0", 100, 0,
       "SPEND DROPPED"},
      {"recorded and queued, the save moved on",
       [] {
         ASSERT_TRUE(queue(userData_spend::Record(upgrade())));
         userData::data_ingame["0"]["buff_ap"] = "2";
         ASSERT_TRUE(userData::Save());
       },
       "2", 100, 0, "SPEND PAID BACK"},
      {"applied and saved, its mark left",
       [] {
         ASSERT_TRUE(queue("a spend settled before the kill"));
         userData::data_ingame["0"]["buff_ap"] = "1";
         ASSERT_TRUE(userData::Save());
       },
       "1", 70, 10, nullptr},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    begin_world(dir.file("case-" + std::to_string(n++)));
    forget_currency();
    auto r = eng::run_backend_call([&](eng::BackendCallback cb) { real->wallet_set({{"GE", 100}}, cb); });
    ASSERT_TRUE(r && r->ok());
    small_model("local");
    userData::set_loaded(true);
    ASSERT_TRUE(userData::Save());
    c.leave();

    restart();
    forget_currency();
    auto load = start();
    ASSERT_TRUE(run(load, 600, 0.1));
    EXPECT_EQ(userData::data_ingame["0"].at("buff_ap"), c.buff_ap);
    EXPECT_EQ(value("GEM"), c.gems);
    EXPECT_EQ(value("IDEA") * 100 + value("IDEA_PIECE"), c.pieces);
    EXPECT_FALSE(userData::data_outgame.contains(userData_spend::KEY));
    EXPECT_TRUE(que::marks().empty());
    if (c.line) {
      EXPECT_TRUE(eng::Log::seen(c.line)) << c.line;
    }

    // The start after it finds nothing left to settle.
    eng::Log::clear_history();
    restart();
    forget_currency();
    auto again = start();
    ASSERT_TRUE(run(again, 600, 0.1));
    EXPECT_EQ(userData::data_ingame["0"].at("buff_ap"), c.buff_ap);
    EXPECT_EQ(value("GEM"), c.gems);
    EXPECT_FALSE(eng::Log::seen("SPEND "));
  }
}

}  // namespace
