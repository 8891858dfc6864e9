// The currency API: balances, idea pieces, spends the balance cannot cover, refusals and the resource bar.
#include <gtest/gtest.h>

#include "data/userData_outgame.h"
#include "kit/states.h"
#include "kit/v.h"
#include "platform/core/scene.h"
#include "platform/ui/label.h"
#include "tests/data/currency/currency_world.h"
#include "tests/support/log_capture.h"

namespace {

using eng::BackendCall;
using eng::FakeReply;
using game::Resource;
using que = game::userData_que_resource;

TEST(Resource, AKeyWithNoWalletEntryAndNothingPendingReadsZero) {
  test::CurrencyWorld w;
  EXPECT_EQ(w.run(Resource::getValue("TIME_TICKET")), 0);
}

TEST(Resource, ABalanceIsTheWalletsPartPlusWhatIsPending) {
  test::CurrencyWorld w;
  w.set_wallet({{"GE", 100}});
  EXPECT_TRUE(w.run(Resource::Increase("GEM", 20)));
  EXPECT_EQ(w.run(Resource::getValue("GEM")), 120);
  // The payment is still in the queue. getValue adds it to the wallet's 100, which has not moved.
  EXPECT_EQ(w.balance("GE"), 100);
}

TEST(Resource, IdeaPiecesTurnIntoIdeasAHundredAtATime) {
  struct Case {
    int pieces_before, paid, ideas_after, pieces_after;
  };
  // 250 pieces make 2 ideas and leave 50. Pieces already there count too: 90 + 30 = 120 gives 1
  // idea and leaves 20. With 99 nothing is converted.
  const Case cases[] = {{0, 250, 2, 50}, {90, 30, 1, 20}, {0, 99, 0, 99}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.pieces_before) + " + " + std::to_string(c.paid));
    test::CurrencyWorld w;
    w.set_wallet({{"IP", c.pieces_before}, {"ID", 0}});
    EXPECT_TRUE(w.run(Resource::Increase("IDEA_PIECE", c.paid)));
    EXPECT_EQ(w.run(Resource::getValue("IDEA")), c.ideas_after);
    EXPECT_EQ(w.run(Resource::getValue("IDEA_PIECE")), c.pieces_after);
  }
}

TEST(Resource, TwoIdeaPiecePaymentsInFlightConvertThePiecesOnce) {
  for (bool first_pushes : {false, true}) {
    SCOPED_TRACE(first_pushes ? "the first waits for its push" : "both wait for the balance");
    test::CurrencyWorld w;
    w.set_wallet({{"IP", 90}, {"ID", 0}});
    if (first_pushes) {
      // A limit of one makes every change push at once, so the first payment is held at its set
      // while the second comes in.
      que::resource_que_max = 1;
      w.fake->script(BackendCall::WalletSet, FakeReply::delegate().after_frames(5));
    } else {
      // Here the delayed full load holds up both payments before either knows how many pieces
      // there are.
      w.fake->script(BackendCall::WalletGetAll, FakeReply::delegate().after_frames(3));
    }
    auto a = Resource::Increase("IDEA_PIECE", 30);
    auto b = Resource::Increase("IDEA_PIECE", 80);
    // Makes sure the two payments really overlap; otherwise the case would prove nothing.
    EXPECT_FALSE(a.done());
    w.run(std::move(a));
    w.run(std::move(b));
    // 90 + 30 + 80 = 200 pieces, which is 2 ideas with none left. If both payments converted the
    // same 200, there would be 4.
    EXPECT_EQ(w.run(Resource::getValue("IDEA")), 2);
    EXPECT_EQ(w.run(Resource::getValue("IDEA_PIECE")), 0);
    // Pushes whatever is still queued, so that the wallet itself can be checked and not just the
    // sum with pending changes.
    w.run(que::Upload());
    EXPECT_EQ(w.balance("ID"), 2);
    EXPECT_EQ(w.balance("IP"), 0);
  }
}

TEST(Resource, IdeaPiecesPaidInTheLobbyRedrawTheLeadersPieceBar) {
  test::CurrencyWorld w;
  int redraws = 0;
  // The leader screen is reached through a hook, which a counter replaces here.
  Resource::calls().Lobby_leader_SetUI_ideaPiece = [&] { ++redraws; };
  game::states::stateScene = "battle";
  w.run(Resource::Increase("IDEA_PIECE", 5));
  // The pieces are paid in battle as well, but the bar is left alone unless stateScene is "lobby".
  EXPECT_EQ(redraws, 0);
  game::states::stateScene = "lobby";
  w.run(Resource::Increase("IDEA_PIECE", 5));
  EXPECT_EQ(redraws, 1);
}

TEST(Resource, ASpendTheBalanceCannotCoverIsRefusedWithALogLineAndNothingQueued) {
  test::CurrencyWorld w;
  test::LogCapture log;
  w.set_wallet({{"GE", 30}});
  EXPECT_FALSE(w.run(Resource::Decrease("GEM", 31)));
  EXPECT_TRUE(log.has({"RESOURCE DECREASE REFUSED", "GEM"})) << log.dump();
  // The refusal comes before the queue is touched, so no negative amount is left pending.
  EXPECT_EQ(que::pending("GEM"), 0);
  // The whole balance may be spent: 31 of 30 is refused, 30 of 30 is not.
  EXPECT_TRUE(w.run(Resource::Decrease("GEM", 30)));
  EXPECT_EQ(w.run(Resource::getValue("GEM")), 0);
}

TEST(Resource, TwoSpendsInFlightNeverTakeTheBalanceBelowZero) {
  test::CurrencyWorld w;
  w.set_wallet({{"GE", 50}});
  // Holds the balance back for three frames, so both spends are under way before either can be
  // checked against it.
  w.fake->script(BackendCall::WalletGetAll, FakeReply::delegate().after_frames(3));
  auto a = Resource::Decrease("GEM", 40);
  auto b = Resource::Decrease("GEM", 40);
  bool ra = w.run(std::move(a));
  bool rb = w.run(std::move(b));
  // Exactly one succeeds, and the test leaves open which. If both were checked against the same
  // 50, the balance would end at -30.
  EXPECT_NE(ra, rb);
  EXPECT_EQ(w.run(Resource::getValue("GEM")), 10);
}

TEST(Resource, WhileTheWalletCannotBeReadOnlyWhatIsPendingCanBeSpent) {
  test::CurrencyWorld w;
  w.set_wallet({{"GE", 500}});
  w.fake->set_reply(BackendCall::WalletGetAll, FakeReply::failure("INJECTED"));
  // The single read has to fail as well, since it is tried when the full load gives no balance.
  w.fake->set_reply(BackendCall::WalletGet, FakeReply::failure("INJECTED"));
  w.run(Resource::Increase("GEM", 20));
  EXPECT_EQ(w.run(Resource::getValue("GEM")), 20);
  // The wallet holds 500, but that cannot be confirmed now, so the 20 pending gems are the limit.
  EXPECT_FALSE(w.run(Resource::Decrease("GEM", 21)));
  EXPECT_TRUE(w.run(Resource::Decrease("GEM", 20)));
  w.fake->clear_reply(BackendCall::WalletGetAll);
  w.fake->clear_reply(BackendCall::WalletGet);
  // 20 paid and 20 spent cancel out, so the wallet's 500 is shown unchanged once it can be read.
  EXPECT_EQ(w.run(Resource::getValue("GEM")), 500);
}

TEST(Resource, SpentIdeasCountTowardTheFundAndSaveTheModelButSpentGemsDoNot) {
  test::CurrencyWorld w;
  w.set_wallet({{"ID", 100}, {"GE", 100}});
  int saves = 0, checks = 0;
  // The comma expression counts the save and then returns true, the result the hook has to give.
  Resource::calls().userData_Save = [&] { return ++saves, true; };
  Resource::calls().Fund_Check_new = [&] { ++checks; };
  game::userData_outgame::set_fund_amount(5);
  EXPECT_TRUE(w.run(Resource::Decrease("IDEA", 40)));
  // 5 + 40 = 45: the spent ideas are added to the amount already counted.
  EXPECT_EQ(game::userData_outgame::fund_amount(), 45);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(checks, 1);
  EXPECT_TRUE(w.run(Resource::Decrease("GEM", 40)));
  EXPECT_EQ(game::userData_outgame::fund_amount(), 45);
  EXPECT_EQ(saves, 1);
  // Pieces turned into ideas are not ideas spent.
  EXPECT_TRUE(w.run(Resource::Increase("IDEA_PIECE", 300)));
  EXPECT_EQ(game::userData_outgame::fund_amount(), 45);
}

TEST(Resource, AnUnknownKeyOrANegativeAmountIsRefusedWithALogLineAndNeverSent) {
  test::CurrencyWorld w;
  test::LogCapture log;
  // CS_DIAMOND is refused here although the wallet has a code for it: the currency API does not
  // offer the credit as a currency.
  for (const char* key : {"FUND", "CS_DIAMOND", "gem", ""}) {
    EXPECT_FALSE(w.run(Resource::Increase(key, 5))) << key;
    EXPECT_FALSE(w.run(Resource::Decrease(key, 5))) << key;
    EXPECT_EQ(w.run(Resource::getValue(key)), 0) << key;
  }
  EXPECT_FALSE(w.run(Resource::Increase("GEM", -5)));
  EXPECT_FALSE(w.run(Resource::Decrease("GEM", -5)));
  // Four keys with three calls each, and each call logs once. Reading an unknown key is logged
  // too, although it returns a plain 0.
  EXPECT_EQ(log.count({"unknown currency key"}), 12) << log.dump();
  EXPECT_EQ(log.count({"negative amount"}), 2) << log.dump();
  EXPECT_TRUE(que::que_resource.empty());
  EXPECT_TRUE(w.fake->calls().empty());
}

TEST(Resource, TheKFormatShowsThousandsWithOneDecimalCutDown) {
  // The decimal is cut, not rounded: 1999 gives 1.9K and not 2.0K. Below 1000 the number is shown
  // as it is.
  const std::pair<int, const char*> table[] = {{999, "999"}, {1000, "1.0K"}, {1999, "1.9K"}, {12345, "12.3K"}, {0, "0"}};
  for (const auto& [value, text] : table) EXPECT_EQ(Resource::StrK(value), text) << value;
}

// The resource bar and the shop's counters, as the HUD and the shop will carry them.
class ResourceBar : public testing::Test {
 protected:
  // Builds the labels first and calls Pre last, so they are in place when it runs. The world
  // member is constructed before SetUp, so its fresh game cannot clear these nodes. The shop has
  // no coin or population counter.
  void SetUp() override {
    eng::GameObject* ui = node("canvas/ui", nullptr);
    for (const char* part : {"gem", "coin", "diamond", "idea", "population", "timeTicket"})
      labels[std::string("hud/") + part] = label(ui, std::string("window/hud/resource/") + part + "/t");
    for (const char* part : {"gem", "diamond", "timeTicket", "idea"})
      labels[std::string("shop/") + part] = label(ui, std::string("window/shop/layout/resource/") + part + "/t");
    Resource::Pre();
  }

  // Walks the path part by part, reusing a child that exists and creating one that does not, so
  // "window/hud/resource" is shared by the HUD's labels. With a null `from` the first part is
  // created without a lookup, so a second such call would make another root of the same name.
  eng::GameObject* node(const std::string& path, eng::GameObject* from) {
    eng::GameObject* at = from;
    size_t start = 0;
    while (start < path.size()) {
      size_t slash = path.find('/', start);
      std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      eng::GameObject* next = at ? at->find(name) : nullptr;
      if (!next) {
        next = eng::Scene::main().create(name, at);
        next->ensure_rect();
      }
      at = next;
      // After the last part the start is set to the end of the path, which ends the loop.
      start = slash == std::string::npos ? path.size() : slash + 1;
    }
    return at;
  }
  // Adds a new label on each call, so a path should be passed once.
  eng::Label* label(eng::GameObject* ui, const std::string& path) { return node(path, ui)->add_component<eng::Label>(); }
  bool active(const char* part) {
    // Asks the part's own node, the parent of its "t" label, and reads that node's own flag
    // whatever its parents are set to.
    return game::v::trUI()->find(std::string("window/hud/resource/") + part)->active_self();
  }
  // Uses at(), so a misspelled name throws; operator[] would add a null label and then follow it.
  std::string text(const std::string& which) { return labels.at(which)->text(); }

  test::CurrencyWorld w;
  // Plain pointers for lookup: the labels belong to their scene objects, not to this map.
  std::map<std::string, eng::Label*> labels;
};

TEST_F(ResourceBar, InTheLobbyItShowsGemsDiamondsIdeasAndTimeTicketsWithTheirBalances) {
  w.set_wallet({{"GE", 12345}, {"DI", 1500}, {"ID", 7}, {"TT", 3}});
  // The open windows decide which counters are shown: with "lobby" the lobby set, with none the
  // battle set of the next test.
  game::states::openedWindows = {"lobby"};
  w.run(Resource::SetUI());
  EXPECT_TRUE(active("diamond"));
  EXPECT_TRUE(active("idea"));
  EXPECT_TRUE(active("timeTicket"));
  EXPECT_FALSE(active("coin"));
  EXPECT_FALSE(active("population"));
  EXPECT_EQ(text("hud/gem"), "12.3K");
  EXPECT_EQ(text("shop/gem"), "12.3K");
  // Diamonds are written in full, while gems go through the K format: 12345 becomes 12.3K but 1500
  // stays 1500.
  EXPECT_EQ(text("hud/diamond"), "1500");
  EXPECT_EQ(text("shop/diamond"), "1500");
  EXPECT_EQ(text("hud/idea"), "7");
  EXPECT_EQ(text("shop/idea"), "7");
  EXPECT_EQ(text("hud/timeTicket"), "3");
  EXPECT_EQ(text("shop/timeTicket"), "3");
}

TEST_F(ResourceBar, InBattleItShowsGemsCoinsAndPopulation) {
  game::states::openedWindows = {};
  Resource::calls().StageManager_coin = [] { return 1999; };
  w.run(Resource::SetUI());
  // The coin counter has its own update, which takes the number from the stage hook and shows 1999
  // as 1.9K.
  Resource::SetUI_coin();
  EXPECT_FALSE(active("diamond"));
  EXPECT_FALSE(active("idea"));
  EXPECT_FALSE(active("timeTicket"));
  EXPECT_TRUE(active("coin"));
  EXPECT_TRUE(active("population"));
  EXPECT_EQ(text("hud/coin"), "1.9K");
}

TEST_F(ResourceBar, APopulationAtItsCapIsDrawnRedAndBelowItWhite) {
  Resource::calls().StageManager_population_cap = [] { return 20; };
  // One below the cap and exactly at it: reaching the cap is enough for the change of colour.
  for (int pop : {19, 20}) {
    Resource::calls().StageManager_population = [pop] { return pop; };
    Resource::SetUI_population();
    EXPECT_EQ(text("hud/population"), std::to_string(pop) + "<size=20> / </size>20");
    eng::Color c = labels.at("hud/population")->color;
    // White and red both have full red, so the green part is what tells them apart.
    EXPECT_EQ(c.g, pop < 20 ? 1.0f : 0.0f) << pop;
    EXPECT_EQ(c.r, 1.0f);
  }
}

TEST_F(ResourceBar, APaymentRefreshesTheCounters) {
  game::states::openedWindows = {"lobby"};
  // SetUI is not called here; the payment has to refresh the counters itself.
  w.run(Resource::Increase("DIAMOND", 4));
  EXPECT_EQ(text("hud/diamond"), "4");
  w.run(Resource::Increase("GEM", 1000));
  EXPECT_EQ(text("hud/gem"), "1.0K");
}

TEST_F(ResourceBar, AGemDropRewritesTheGemCountersOnItsOwn) {
  w.set_wallet({{"GE", 2500}});
  Resource::SetUI_gem_current();
  // The call above hands back nothing to wait for, so frames are pumped until the balance has been
  // read and the label written.
  w.fake->pump_until([&] { return text("hud/gem") == "2.5K"; });
  EXPECT_EQ(text("hud/gem"), "2.5K");
  EXPECT_EQ(text("shop/gem"), "2.5K");
  // Still as SetUp left it, which shows that the diamond counter was not redrawn along with the
  // gems.
  EXPECT_EQ(text("hud/diamond"), "");
}

}  // namespace
