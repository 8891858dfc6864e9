// Two owned leaders and a wallet that answers late: the player pages the leader panel while a
// completion, a collection, a level-up or a stat purchase waits, and every write still lands on
// the leader it was meant for.
#include <gtest/gtest.h>

#include <functional>

#include "data/userData_defaultValues.h"
#include "lobby/Lobby_leader.h"
#include "lobby/Lobby_tech.h"
#include "lobby/Lobby_tech_item.h"
#include "lobby/Lobby_upgrade_list.h"
#include "platform/core/scene.h"
#include "tests/lobby/lobby_world.h"

namespace {

using eng::BackendCall;
using eng::FakeReply;
using game::Lobby;
using game::Lobby_leader;
using game::Lobby_tech;
using game::tool;
using game::userData;
using lobby_test::LobbyWorld;

class FocusTest : public testing::Test {
 protected:
  void SetUp() override {
    userData::data_ingame["1"] = game::userData_defaultValues::getLeaderDefaultData();
    userData::Set_leaderSpec("1");
    userData::set_myLeaderIds({0, 1});
    w.run(Lobby::SetUI());
    ASSERT_EQ(Lobby::focused_leaderId, 0);
  }
  // Every balance read from now on answers 20 frames late.
  void slow_wallet() {
    w.fake->set_reply(BackendCall::WalletGet, FakeReply::delegate().after_frames(20));
    w.fake->set_reply(BackendCall::WalletGetAll, FakeReply::delegate().after_frames(20));
  }
  // Pages to leader 1 while `task` still waits; then lets it end.
  void page_during(eng::Task<void> task) {
    w.frames(3);
    ASSERT_FALSE(task.done()) << "the action did not wait for the wallet";
    auto paging = Lobby_leader::Press_next();
    w.run(std::move(paging), 4000);
    ASSERT_EQ(Lobby::focused_leaderId, 1);
    w.run(std::move(task), 4000);
  }
  static std::string of(int leader, const std::string& key) { return LobbyWorld::leader_value(leader, key); }

  LobbyWorld w;
};

TEST_F(FocusTest, ACompletionWaitingOnTheWalletLandsOnItsLeader) {
  userData::set_tech_0("0." + tool::DateTimeToStr(game::time::now()));
  Lobby_tech::SetUI();
  LobbyWorld::advance_clock(10);
  slow_wallet();
  auto* item = Lobby_tech::Item(0);
  ASSERT_NE(item, nullptr);
  page_during(item->Complete());
  EXPECT_EQ(of(0, "tech_0"), "reward.0");
  EXPECT_EQ(of(0, "myTechIds"), "0");
  EXPECT_EQ(of(0, "unlockedTechIds"), "1.2.500");
  EXPECT_EQ(of(1, "tech_0"), "");
  EXPECT_EQ(of(1, "myTechIds"), "");
  EXPECT_EQ(of(1, "unlockedTechIds"), "0");
}

TEST_F(FocusTest, ACollectionWaitingOnTheLevelUpLandsOnItsLeader) {
  userData::set_tech_0("reward.2");  // "hp.1", 4 experience: 2 for the collection
  Lobby::set_exp(9);                 // so it levels leader 0 up
  slow_wallet();
  auto* item = Lobby_tech::Item(0);
  page_during(item->Reward());
  EXPECT_EQ(of(0, "tech_0"), "");
  EXPECT_EQ(of(0, "buff_hp"), "2");  // its leader spec "1", plus the research
  EXPECT_EQ(of(0, "levelId"), "1");
  EXPECT_EQ(of(0, "exp"), "1");
  EXPECT_EQ(of(0, "unlocked_upgrade_itemIds"), "0.3.11");
  EXPECT_EQ(of(1, "tech_0"), "");
  EXPECT_EQ(of(1, "levelId"), "0");
  EXPECT_EQ(of(1, "exp"), "0");
  EXPECT_EQ(of(1, "unlocked_upgrade_itemIds"), "0.3");
}

TEST_F(FocusTest, AStatPurchaseWaitingOnTheWalletLandsOnItsLeaderAndKeepsItsRow) {
  w.set_balance("GEM", 100);
  w.run(game::Lobby_upgrade_list::Show());
  eng::GameObject* row = game::Lobby_upgrade_list::trsPool[3].get();  // "ap", 75 gems
  ASSERT_NE(row, nullptr);
  auto* item = row->get_component<game::Lobby_upgrade_list_item>();
  slow_wallet();
  page_during(item->Press());
  EXPECT_EQ(of(0, "buff_ap"), "1");
  EXPECT_EQ(of(1, "buff_ap"), "2");  // leader 1's own spec, untouched
  EXPECT_EQ(w.value("GEM"), 25);
  // The row whose purchase was in flight was not destroyed by the page.
  EXPECT_EQ(game::Lobby_upgrade_list::trsPool[3].get(), row);
}

// The lobby window is destroyed while each of these waits on the wallet; when the wait ends the
// task finishes its data work and touches nothing of the window.
TEST(LobbyWindowGone, AWaitThatResumesAfterTheWindowIsDestroyedFinishesWithoutTouchingIt) {
  auto of = [](int leader, const std::string& key) { return LobbyWorld::leader_value(leader, key); };
  struct Case {
    const char* name;
    std::function<eng::Task<void>()> start;
    std::function<void()> check;  // what the task still did
  };
  const Case cases[] = {
      {"the leader panel refresh", [] { return Lobby_leader::SetUI(); },
       [] { EXPECT_EQ(Lobby::focused_leaderId, 0); }},
      {"a page back to the first leader",
       [] {
         Lobby_leader::pageId = 1;
         Lobby::focused_leaderId = 1;
         return Lobby_leader::Press_previous();
       },
       [] {
         EXPECT_EQ(Lobby_leader::pageId, 0);
         EXPECT_EQ(Lobby::focused_leaderId, 0);
       }},
      {"the level-up check",
       [] {
         Lobby::set_exp(10);
         return Lobby::Check_levelup();
       },
       [&] {
         EXPECT_EQ(of(0, "levelId"), "1");
         EXPECT_EQ(of(0, "exp"), "0");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LobbyWorld world;
    userData::data_ingame["1"] = game::userData_defaultValues::getLeaderDefaultData();
    userData::set_myLeaderIds({0, 1});
    world.run(Lobby::SetUI());
    world.fake->set_reply(BackendCall::WalletGet, FakeReply::delegate().after_frames(20));
    world.fake->set_reply(BackendCall::WalletGetAll, FakeReply::delegate().after_frames(20));
    eng::Task<void> task = c.start();
    world.frames(3);
    ASSERT_FALSE(task.done()) << "it did not wait for the wallet";
    eng::Scene::main().destroy(Lobby::tr.get());
    world.frame();
    ASSERT_FALSE(Lobby::tr) << "the window is still there";
    world.run(std::move(task), 4000);
    c.check();
    world.frames(30);
  }
}

}  // namespace
