// The backend wallet: codes, the balance cache, call counting, refusals and answers out of order.
#include <gtest/gtest.h>

#include "tests/data/currency/currency_world.h"
#include "tests/support/log_capture.h"

namespace {

using eng::BackendCall;
using eng::FakeReply;
using game::nanoo_resource;

TEST(nanoo_resource, EveryCurrencyKeyHasItsTwoLetterCodeAndAnyOtherKeyNone) {
  // A row with an empty code is a key the wallet does not know. Lower-case "gem" is among them, so
  // the lookup is case-sensitive.
  const std::pair<const char*, const char*> table[] = {
      {"GEM", "GE"},   {"GEM_BANK", "GD"},   {"DIAMOND", "DI"},     {"CS_DIAMOND", "DD"}, {"IDEA", "ID"},
      {"IDEA_PIECE", "IP"}, {"TIME_TICKET", "TT"}, {"FUND", ""}, {"gem", ""}, {"", ""}};
  for (const auto& [key, code] : table) {
    EXPECT_EQ(nanoo_resource::code(key), code) << key;
    // The way back is checked for rows with a code only, since three rows share the empty one.
    if (*code) { EXPECT_EQ(nanoo_resource::resource_key(code), key); }
  }
  EXPECT_EQ(nanoo_resource::resource_key("XX"), "");
}

TEST(nanoo_resource, AReadWithAnEmptyCacheLoadsTheWholeWalletOnceAndTheNextIsAnsweredFromTheCache) {
  test::CurrencyWorld w;
  // Written straight to the store behind the double, so this does not show up in the double's call
  // list.
  w.set_wallet({{"GE", 120}});
  EXPECT_EQ(w.run(nanoo_resource::getResource("GEM")), 120);
  EXPECT_EQ(w.fake->count(BackendCall::WalletGetAll), 1);
  EXPECT_EQ(w.run(nanoo_resource::getResource("GEM")), 120);
  // The list still has a single entry after two reads, so the second read made no call of any
  // kind.
  EXPECT_EQ(w.fake->calls().size(), 1u);
}

TEST(nanoo_resource, ACurrencyTheFullLoadLacksIsReadAloneAndReadsZeroWhenThatFailsToo) {
  test::CurrencyWorld w;
  // The wallet holds GE alone. The full load succeeds but has nothing for TT, and that gap is what
  // leads to the single read checked below.
  w.set_wallet({{"GE", 120}});
  w.fake->script(BackendCall::WalletGet, FakeReply::failure("INJECTED"));
  EXPECT_EQ(w.run(nanoo_resource::getResource("TIME_TICKET")), 0);
  ASSERT_EQ(w.fake->calls().size(), 2u);
  EXPECT_EQ(w.fake->calls()[0].call, BackendCall::WalletGetAll);
  EXPECT_EQ(w.fake->calls()[1].call, BackendCall::WalletGet);
  EXPECT_EQ(w.fake->calls()[1].args["currency_code"], "TT");
  // The failure is not a balance of 0.
  w.fake->script(BackendCall::WalletGet, FakeReply::failure("INJECTED"));
  // getResource turns an unreadable balance into 0, while getResource_known keeps the difference
  // and returns nullopt. Code that must not mistake a failure for an empty wallet needs the second
  // one.
  EXPECT_EQ(w.run(nanoo_resource::getResource_known("TIME_TICKET")), std::nullopt);
}

TEST(nanoo_resource, PutAllSendsTheItemsInOrderAndCachesWhatWasStored) {
  test::CurrencyWorld w;
  EXPECT_TRUE(w.run(nanoo_resource::PutAll({{"GEM", 120}, {"DIAMOND", 60}})));
  auto items = w.fake->last(BackendCall::WalletSet).args["items"];
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]["currency_code"], "GE");
  EXPECT_EQ(items[0]["currency_amount"], 120);
  EXPECT_EQ(items[1]["currency_code"], "DI");
  EXPECT_EQ(items[1]["currency_amount"], 60);
  EXPECT_EQ(nanoo_resource::cached("GEM"), 120);
  EXPECT_EQ(nanoo_resource::cached("DIAMOND"), 60);
  EXPECT_EQ(w.balance("GE"), 120);
}

TEST(nanoo_resource, ASetWhoseAnswerListsNoItemsStillCachesTheTotalsThatWereStored) {
  test::CurrencyWorld w;
  // The wallet performs the set, but its answer comes back without the list. The 75 in the cache
  // can then only come from the request itself.
  w.fake->script(BackendCall::WalletSet, FakeReply::delegate().without_member("Items"));
  EXPECT_TRUE(w.run(nanoo_resource::PutAll({{"GEM", 75}})));
  EXPECT_EQ(nanoo_resource::cached("GEM"), 75);
}

TEST(nanoo_resource, AFailedSetLeavesTheBalancesUnknownUntilTheyAreReadAgain) {
  test::CurrencyWorld w;
  w.set_wallet({{"GE", 100}});
  EXPECT_EQ(w.run(nanoo_resource::getResource("GEM")), 100);
  // Stored by the wallet, but the answer is lost: the cached 100 is no longer the balance.
  w.fake->script(BackendCall::WalletSet, FakeReply::delegate().after_seconds(45));
  auto put = nanoo_resource::PutAll({{"GEM", 130}});
  // Steps of one second, so at most 100 simulated seconds pass. The put gives up before the answer
  // due after 45 seconds and reports false, although the wallet already holds 130.
  ASSERT_TRUE(w.fake->pump_until([&] { return put.done(); }, 100, 1.0));
  EXPECT_FALSE(put.result());
  // Forgetting the balance is what makes the next read go to the wallet and find 130; a kept 100
  // would be served from the cache.
  EXPECT_EQ(nanoo_resource::cached("GEM"), std::nullopt);
  EXPECT_EQ(w.run(nanoo_resource::getResource("GEM")), 130);
}

TEST(nanoo_resource, PutSendsItsItemAndEndsBeforeTheAnswerArrives) {
  test::CurrencyWorld w;
  w.set_wallet({{"DD", 50}});
  w.fake->script(BackendCall::WalletSet, FakeReply::delegate().after_frames(5));
  auto put = nanoo_resource::Put("CS_DIAMOND", 0);
  // Done without a single pump: the call goes out inside Put itself, and nobody waits for its
  // answer.
  EXPECT_TRUE(put.done());
  auto items = w.fake->last(BackendCall::WalletSet).args["items"];
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]["currency_code"], "DD");
  EXPECT_EQ(items[0]["currency_amount"], 0);
  // The total is not cached when it is sent. It appears once the answer has come, which the six
  // frames below leave time for.
  EXPECT_EQ(nanoo_resource::cached("CS_DIAMOND"), std::nullopt);
  w.fake->pump(6);
  EXPECT_EQ(nanoo_resource::cached("CS_DIAMOND"), 0);
}

TEST(nanoo_resource, EveryWalletCallCountsOneBackendCallAndACachedReadNone) {
  test::CurrencyWorld w;
  // The counter is kept as text among the outgame data. Starting at 41 shows that calls are added
  // to the stored count.
  game::userData::data_outgame["COUNT_CALL_NANOO"] = "41";
  w.set_wallet({{"GE", 5}});
  w.run(nanoo_resource::getResource("GEM"));
  EXPECT_EQ(game::userData::get_callNanoo(), 42);
  w.run(nanoo_resource::getResource("GEM"));
  EXPECT_EQ(game::userData::get_callNanoo(), 42);
  w.run(nanoo_resource::getResource_directly("GEM"));
  w.run(nanoo_resource::PutAll({{"GEM", 6}}));
  w.run(nanoo_resource::IncreaseResource("GEM", 1));
  w.run(nanoo_resource::DecreaseResource("GEM", 1));
  w.run(nanoo_resource::Init());
  // 42 plus one each for the direct read, the set, the increase, the decrease and Init. The double
  // has seen six calls, as the first read came before these five.
  EXPECT_EQ(game::userData::get_callNanoo(), 47);
  EXPECT_EQ(static_cast<int>(w.fake->calls().size()), 6);
}

TEST(nanoo_resource, AnUnknownKeyIsRefusedWithALogLineAndNeverReachesTheBackend) {
  test::CurrencyWorld w;
  test::LogCapture log;
  EXPECT_EQ(w.run(nanoo_resource::getResource("FUND")), 0);
  EXPECT_EQ(w.run(nanoo_resource::getResource_directly("")), 0);
  // One bad key refuses the whole batch: GEM is valid, yet it is not sent either.
  EXPECT_FALSE(w.run(nanoo_resource::PutAll({{"GEM", 1}, {"PASS", 2}})));
  w.run(nanoo_resource::Put("FUND", 3));
  EXPECT_TRUE(w.run(nanoo_resource::IncreaseResource("FUND", 3)).contains("ERROR_CODE"));
  EXPECT_TRUE(w.fake->calls().empty());
  EXPECT_EQ(log.count({"unknown currency key"}), 5) << log.dump();
}

TEST(nanoo_resource, AnAnswerOvertakenByTheAnswerOfALaterSetLeavesTheStoredBalanceInTheCache) {
  test::CurrencyWorld w;
  w.set_wallet({{"GE", 100}});
  // The full load is made first and answers last, with the balance from before the set.
  w.fake->script(BackendCall::WalletGetAll, FakeReply::delegate().after_frames(10));
  auto read = nanoo_resource::getResource_known("GEM");
  EXPECT_TRUE(w.run(nanoo_resource::PutAll({{"GEM", 150}})));
  EXPECT_FALSE(read.done());
  // The set is answered first, then the load brings the older 100. Both the waiting reader and the
  // cache must end with 150, so a late answer may not replace a newer total.
  EXPECT_EQ(w.run(std::move(read)), 150);
  EXPECT_EQ(nanoo_resource::cached("GEM"), 150);
}

TEST(nanoo_resource, AFailedChargeLeavesTheCachedBalanceAsTheWalletLastReportedIt) {
  test::CurrencyWorld w;
  w.set_wallet({{"GE", 10}});
  EXPECT_EQ(w.run(nanoo_resource::getResource("GEM")), 10);
  w.fake->script(BackendCall::WalletCharge, FakeReply::failure("INJECTED"));
  auto answer = w.run(nanoo_resource::IncreaseResource("GEM", 5));
  EXPECT_EQ(answer["ERROR_CODE"], "INJECTED");
  // Either the old 10 or an emptied cache passes here. What is ruled out is 10 + 5, a payment
  // credited before the wallet confirmed it.
  EXPECT_NE(nanoo_resource::cached("GEM"), 15);
  EXPECT_EQ(w.run(nanoo_resource::getResource("GEM")), 10);
  // The scripted failure served one call, so this charge reaches the wallet and gives 10 + 5 = 15.
  answer = w.run(nanoo_resource::IncreaseResource("GEM", 5));
  EXPECT_EQ(answer["IS_SUCCESS"], true);
  EXPECT_EQ(nanoo_resource::cached("GEM"), 15);
}

TEST(nanoo_resource, ASubtractTheWalletRefusesSaysWhy) {
  test::CurrencyWorld w;
  w.set_wallet({{"GE", 3}});
  auto r = w.run(nanoo_resource::Subtract("GEM", 4));
  EXPECT_EQ(r.error_code, eng::backend_error::kBalanceNegative);
  // The refused subtract takes nothing, not even the 3 that were there.
  EXPECT_EQ(w.balance("GE"), 3);
  // Spending down to exactly 0 is allowed. The success member is spelled isSuccess in this answer
  // and IS_SUCCESS in the one from IncreaseResource.
  EXPECT_EQ(w.run(nanoo_resource::DecreaseResource("GEM", 3))["isSuccess"], true);
  EXPECT_EQ(nanoo_resource::cached("GEM"), 0);
}

}  // namespace
