// The pending currency queue: merging, its file, when it pushes, and what a push keeps and drops.
#include <gtest/gtest.h>

#include "tests/data/currency/currency_world.h"
#include "tests/support/log_capture.h"

namespace {

using eng::BackendCall;
using eng::FakeReply;
using Entry = game::userData_que_resource::Entry;
using que = game::userData_que_resource;

// A copy in queue order, so the comparisons below check the order of the entries as well as their
// amounts.
std::vector<Entry> queue() { return {que::que_resource.begin(), que::que_resource.end()}; }

// A new process over the same folder: what is in memory is gone, the files and the wallet stay.
void restart() {
  que::Reset();
  // The balance cache has to go too, or a read after the restart could be answered from the old
  // process's memory.
  game::nanoo_resource::Reset();
}

TEST(userData_que_resource, ChangesMergePerKeyInTheOrderKeysFirstAppearedAndTheFileMirrorsThem) {
  test::CurrencyWorld w;
  w.run(que::Increase_resource("GEM", 5));
  w.run(que::Increase_resource("IDEA", 3));
  w.run(que::Decrease_resource("GEM", 2));
  // 5 - 2 = 3 for GEM, which keeps its first place although it was changed last.
  EXPECT_EQ(queue(), (std::vector<Entry>{{"GEM", 3}, {"IDEA", 3}}));
  EXPECT_EQ(w.queue_text(), R"([{"Key":"GEM","Value":3},{"Key":"IDEA","Value":3}])");
  EXPECT_TRUE(w.fake->calls().empty());
}

TEST(userData_que_resource, ChangesThatCancelOutEmptyTheQueueAndDeleteTheFile) {
  test::CurrencyWorld w;
  w.run(que::Increase_resource("GEM", 5));
  ASSERT_TRUE(w.queue_text());
  w.run(que::Decrease_resource("GEM", 5));
  EXPECT_TRUE(queue().empty());
  // An emptied queue removes its file; it does not leave an empty list behind.
  EXPECT_FALSE(eng::fs::exists(w.queue_file()));
  // Nothing is pushed again at the next start.
  restart();
  w.run(que::Load());
  // With no file left, Load makes no backend call, not even a wallet load. An existing file of
  // zero length behaves differently, as a later test shows.
  EXPECT_TRUE(w.fake->calls().empty());
}

TEST(userData_que_resource, TheThirtiethChangeSinceTheLastPushPushesWhetherItPaysOrSpends) {
  for (bool spend : {false, true}) {
    SCOPED_TRACE(spend ? "spend" : "pay");
    test::CurrencyWorld w;
    w.set_wallet({{"GE", 100}});
    // 29 changes stay below the limit, so they are merged in the queue without a push.
    for (int i = 0; i < 29; ++i) w.run(que::Increase_resource("GEM", 1));
    EXPECT_EQ(w.fake->count(BackendCall::WalletSet), 0);
    w.run(spend ? que::Decrease_resource("GEM", 1) : que::Increase_resource("GEM", 1));
    EXPECT_EQ(w.fake->count(BackendCall::WalletSet), 1);
    // 100 + 29 - 1 = 128 for the spend and 100 + 30 = 130 for the payment. The limit counts
    // changes, not their amounts or direction.
    EXPECT_EQ(w.balance("GE"), spend ? 128 : 130);
    // The push starts the count again, so the next one by count is another thirty changes away.
    EXPECT_EQ(que::count_call, 0);
  }
}

TEST(userData_que_resource, PayingDiamondsPushesAtOnceAndPayingGemsOnlyWritesTheFile) {
  test::CurrencyWorld w;
  w.run(que::Increase_resource("GEM", 5));
  EXPECT_EQ(w.fake->count(BackendCall::WalletSet), 0);
  EXPECT_TRUE(w.queue_text());
  w.run(que::Increase_resource("DIAMOND", 2));
  EXPECT_EQ(w.fake->count(BackendCall::WalletSet), 1);
  // The push set off by the diamonds takes the whole queue along, so the 5 gems that were waiting
  // arrive in the same single set.
  EXPECT_EQ(w.balance("GE"), 5);
  EXPECT_EQ(w.balance("DI"), 2);
}

TEST(userData_que_resource, AChangeThatStartsAPushIsOnDiskBeforeThePushGoesOut) {
  // A push can hang while it reads the balance or while it sends the totals. The change must be in
  // the file at both points.
  for (BackendCall stuck : {BackendCall::WalletGet, BackendCall::WalletSet}) {
    SCOPED_TRACE(eng::backend_call_name(stuck));
    test::CurrencyWorld w;
    w.set_wallet({{"DI", 1}});
    // The push never gets this answer, as when the app dies while it waits.
    w.fake->set_reply(stuck, FakeReply::never());
    auto pay = que::Increase_resource("DIAMOND", 7);
    ASSERT_TRUE(w.fake->pump_until([&] { return w.fake->count(stuck) == 1; }));
    auto text = w.queue_text();
    ASSERT_TRUE(text);
    // The searched text stops before the closing brace, because an entry whose push is under way
    // has further members after Value.
    EXPECT_NE(text->find(R"({"Key":"DIAMOND","Value":7)"), std::string::npos) << *text;
    // The totals it sends are on disk too, so a restart sends the same ones.
    if (stuck == BackendCall::WalletSet) { EXPECT_NE(text->find(R"("Pushed":8)"), std::string::npos) << *text; }
    // The reply never comes, so the task cannot end by itself and is cancelled before its world is
    // torn down.
    pay.cancel();
  }
}

TEST(userData_que_resource, APushSendsTheWalletBalancePlusThePendingAmountAndASuccessDeletesTheFile) {
  test::CurrencyWorld w;
  w.set_wallet({{"GE", 100}});
  w.run(que::Increase_resource("GEM", 20));
  w.run(que::Upload());
  auto items = w.fake->last(BackendCall::WalletSet).args["items"];
  ASSERT_EQ(items.size(), 1u);
  // The set carries a total, not a difference: 100 + 20 = 120. This is why a push has to know the
  // wallet's balance first.
  EXPECT_EQ(items[0]["currency_amount"], 120);
  EXPECT_EQ(w.balance("GE"), 120);
  EXPECT_TRUE(queue().empty());
  EXPECT_FALSE(eng::fs::exists(w.queue_file()));
}

TEST(userData_que_resource, ChangesMadeWhileAPushWaitsStayQueuedAndOnlyWhatThePushCarriedLeaves) {
  test::CurrencyWorld w;
  w.set_wallet({{"GE", 100}, {"ID", 10}});
  w.run(que::Increase_resource("GEM", 20));
  w.fake->script(BackendCall::WalletSet, FakeReply::delegate().after_frames(5));
  auto push = que::Upload();
  // Waits until the set is on its way. The changes below then come after its totals were fixed and
  // cannot be part of it.
  ASSERT_TRUE(w.fake->pump_until([&] { return w.fake->count(BackendCall::WalletSet) == 1; }));
  w.run(que::Increase_resource("GEM", 7));
  w.run(que::Decrease_resource("IDEA", 4));
  w.run(std::move(push));
  EXPECT_EQ(w.balance("GE"), 120);
  // The answer takes off the 20 that was carried, not the whole entry: 20 + 7 - 20 = 7. IDEA was
  // not in the push and keeps its -4.
  EXPECT_EQ(queue(), (std::vector<Entry>{{"GEM", 7}, {"IDEA", -4}}));
  EXPECT_EQ(w.queue_text(), R"([{"Key":"GEM","Value":7},{"Key":"IDEA","Value":-4}])");
  // The wallet's new 120 plus the 7 still pending.
  EXPECT_EQ(w.run(que::balance("GEM")).value, 127);
  w.run(que::Upload());
  EXPECT_EQ(w.balance("GE"), 127);
  // 10 - 4 = 6: a negative pending amount is pushed as a lower total.
  EXPECT_EQ(w.balance("ID"), 6);
}

TEST(userData_que_resource, AWalletBalanceThatCouldNotBeReadIsNeverPushed) {
  struct Case {
    const char* name;
    // One reply for the full load and one for the single read. Both have to fail, or the balance
    // could still be learned by the other way.
    FakeReply all, one;
  };
  // The malformed answers come from a working wallet, but the list is the number 7 and the single
  // read has no amount. They must count as unreadable, not as a balance of 0.
  const Case cases[] = {
      {"failed", FakeReply::failure("INJECTED"), FakeReply::failure("INJECTED")},
      {"timed out", FakeReply::never(), FakeReply::never()},
      {"malformed", FakeReply::delegate().with_member("items", 7), FakeReply::delegate().without_member("amount")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::CurrencyWorld w;
    test::LogCapture log;
    w.set_wallet({{"GE", 100}});
    w.run(que::Increase_resource("GEM", 20));
    w.fake->set_reply(BackendCall::WalletGetAll, c.all);
    w.fake->set_reply(BackendCall::WalletGet, c.one);
    auto push = que::Upload();
    // 200 steps of one second, enough for the reads that are never answered to time out and the
    // push to end.
    ASSERT_TRUE(w.fake->pump_until([&] { return push.done(); }, 200, 1.0));
    // Taking the unreadable balance as 0 would send a total of 0 + 20 and wipe out the 100 on the
    // wallet.
    EXPECT_EQ(w.fake->count(BackendCall::WalletSet), 0);
    EXPECT_EQ(w.balance("GE"), 100);
    EXPECT_EQ(queue(), (std::vector<Entry>{{"GEM", 20}}));
    EXPECT_TRUE(log.has({"UPLOAD FAIL", "GEM", "could not be read"})) << log.dump();
    // Shown meanwhile: what is pending, never more.
    EXPECT_EQ(w.run(que::balance("GEM"), 200, 1.0).value, 20);
    w.fake->clear_reply(BackendCall::WalletGetAll);
    w.fake->clear_reply(BackendCall::WalletGet);
    w.run(que::Upload());
    // The queue kept its 20 through the failure, so the first push that can read the wallet stores
    // 100 + 20.
    EXPECT_EQ(w.balance("GE"), 120);
  }
}

TEST(userData_que_resource, APushStoredByTheWalletButUnansweredIsNotCountedAgainNorAfterARestart) {
  test::CurrencyWorld w;
  w.set_wallet({{"GE", 100}});
  w.run(que::Increase_resource("GEM", 20));
  w.fake->script(BackendCall::WalletSet, FakeReply::delegate().after_seconds(45));
  auto push = que::Upload();
  ASSERT_TRUE(w.fake->pump_until([&] { return push.done(); }, 100, 1.0));
  // The push has given up, yet its total is already stored. From here the 20 is in the wallet
  // while the queue has no confirmation of it.
  ASSERT_EQ(w.balance("GE"), 120);
  // 120, not 140: the unconfirmed 20 must not be added on top of a wallet balance that already
  // contains it.
  EXPECT_EQ(w.run(que::balance("GEM")).value, 120);
  w.run(que::Increase_resource("GEM", 5));

  restart();
  w.run(que::Load());
  // Load pushes what the file holds. The stored 120 plus the later 5 is 125, while counting the
  // first 20 again would give 145.
  EXPECT_EQ(w.balance("GE"), 125);
  EXPECT_FALSE(que::hasPending());
  EXPECT_FALSE(eng::fs::exists(w.queue_file()));
}

TEST(userData_que_resource, AnOperatorCreditIsFoldedIntoDiamondsOnceAndTheCreditEmptied) {
  test::CurrencyWorld w;
  w.set_wallet({{"DI", 10}, {"DD", 50}});
  // The queue is empty here, so the fold does not depend on pending changes: 10 + 50 = 60.
  w.run(que::Upload());
  EXPECT_EQ(w.balance("DI"), 60);
  EXPECT_EQ(w.balance("DD"), 0);
  // The credit is now 0, and a second push finds nothing to add.
  w.run(que::Upload());
  EXPECT_EQ(w.balance("DI"), 60);
}

TEST(userData_que_resource, ACreditWhoseFoldFailsStaysOnTheWalletForTheNextPush) {
  // The first reply refuses the charge and stores nothing. The second stores it, but the answer
  // comes too late to be heard.
  for (auto reply : {FakeReply::failure("INJECTED"), FakeReply::delegate().after_seconds(45)}) {
    test::CurrencyWorld w;
    w.set_wallet({{"DI", 10}, {"DD", 50}});
    w.run(que::Increase_resource("GEM", 1));
    w.fake->script(BackendCall::WalletCharge, reply);
    auto push = que::Upload();
    ASSERT_TRUE(w.fake->pump_until([&] { return push.done(); }, 100, 1.0));
    // Failed or stored without an answer: diamonds and credit moved together or not at all.
    EXPECT_EQ(w.balance("DI") + w.balance("DD"), 60);
    // The failed fold does not hold back the pending gem.
    EXPECT_EQ(w.balance("GE"), 1);
    w.run(que::Upload());
    // Both cases end alike: a fold that did not happen is made up for now, and one that did is not
    // repeated.
    EXPECT_EQ(w.balance("DI"), 60);
    EXPECT_EQ(w.balance("DD"), 0);
  }
}

TEST(userData_que_resource, ACreditArrivingWhileAPushWaitsIsKeptForTheNextPush) {
  test::CurrencyWorld w;
  w.set_wallet({{"DI", 10}, {"DD", 50}});
  w.run(que::Increase_resource("GEM", 3));
  w.fake->script(BackendCall::WalletSet, FakeReply::delegate().after_frames(5));
  auto push = que::Upload();
  ASSERT_TRUE(w.fake->pump_until([&] { return w.fake->count(BackendCall::WalletSet) == 1; }));
  // The credit goes straight into the store while the set is waiting, as one given from outside
  // the game would.
  auto credit = eng::run_backend_call([&](eng::BackendCallback cb) { w.store->wallet_charge({{"DD", 25}}, cb); });
  ASSERT_TRUE(credit && credit->ok());
  w.run(std::move(push));
  EXPECT_EQ(w.balance("DI"), 60);
  // The push folded the 50 it knew of, giving 10 + 50 = 60, and the 25 that came later is left
  // whole. The next push adds it: 60 + 25 = 85.
  EXPECT_EQ(w.balance("DD"), 25);
  w.run(que::Upload());
  EXPECT_EQ(w.balance("DI"), 85);
  EXPECT_EQ(w.balance("DD"), 0);
}

TEST(userData_que_resource, ADamagedFileIsSetAsideLoggedAndWhatCouldBeReadIsKept) {
  struct Case {
    const char* name;
    const char* text;
    int kept_gems;
  };
  // Each damaged text holds GEM 25. It is kept where the list can be read up to or around the bad
  // entry, and lost where the text is not a list at all.
  const Case cases[] = {
      {"cut short", R"([{"Key":"GEM","Value":25},{"Key":"IDEA","Va)", 25},
      {"unknown key", R"([{"Key":"GEM","Value":25},{"Key":"FUND","Value":3}])", 25},
      {"not a list", R"({"Key":"GEM","Value":25})", 0},
      // Extreme pushed totals: the sums are done in 64 bits and an entry that does not add up is
      // refused, never wrapped.
      {"a push carrying the most negative amount",
       R"([{"Key":"GEM","Value":25},{"Key":"IDEA","Value":1,"Pushed":2147483647,"Carried":-2147483648}])", 25},
      {"a negative pushed total", R"([{"Key":"GEM","Value":25},{"Key":"IDEA","Value":1,"Pushed":-5,"Carried":1}])",
       25},
      {"a total below what it carried",
       R"([{"Key":"GEM","Value":25},{"Key":"IDEA","Value":9,"Pushed":3,"Carried":9}])", 25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::CurrencyWorld w;
    test::LogCapture log;
    w.set_wallet({{"GE", 100}});
    ASSERT_TRUE(eng::fs::write(que::path_saveFile(), c.text));
    // Load pushes what it kept. With the set failing, that amount stays in the queue and can be
    // checked below.
    w.fake->set_reply(BackendCall::WalletSet, FakeReply::failure("INJECTED"));
    w.run(que::Load());
    // The copy holds the damaged text unchanged, including the parts that could not be read.
    EXPECT_EQ(eng::fs::read(w.queue_file() + ".corrupt-1"), c.text);
    EXPECT_TRUE(log.has({"QUE LOAD FAIL", "corrupt-1"})) << log.dump();
    EXPECT_EQ(que::pending("GEM"), c.kept_gems);
    // Later changes are written beside what was kept, never over the damaged file.
    w.run(que::Increase_resource("TIME_TICKET", 2));
    EXPECT_EQ(eng::fs::read(w.queue_file() + ".corrupt-1"), c.text);
    w.fake->clear_reply(BackendCall::WalletSet);
    w.run(que::Upload());
    // The kept gems are paid once the wallet answers again: 100 + 25, or 100 + 0 for the text that
    // was not a list.
    EXPECT_EQ(w.balance("GE"), 100 + c.kept_gems);
    EXPECT_EQ(w.balance("TT"), 2);
  }
}

TEST(userData_que_resource, DuplicateEntriesOfAKeyInTheFileAreLoggedAndAddedUp) {
  test::CurrencyWorld w;
  test::LogCapture log;
  w.set_wallet({{"GE", 100}});
  ASSERT_TRUE(eng::fs::write(que::path_saveFile(), R"([{"Key":"GEM","Value":3},{"Key":"GEM","Value":4}])"));
  w.run(que::Load());
  EXPECT_TRUE(log.has({"||| ERROR - DUPLICATE KEY : GEM"})) << log.dump();
  // 100 + 3 + 4 = 107. Load has already pushed, so both entries were merged into one total before
  // the set.
  EXPECT_EQ(w.balance("GE"), 107);
}

TEST(userData_que_resource, AnEmptyFileLoadsTheWalletInsteadOfPushing) {
  test::CurrencyWorld w;
  w.set_wallet({{"GE", 9}});
  ASSERT_TRUE(eng::fs::write(que::path_saveFile(), ""));
  w.run(que::Load());
  // An empty file is neither damage nor pending work. Load then fills the balance cache, which is
  // where the 9 below comes from.
  EXPECT_EQ(w.fake->count(BackendCall::WalletGetAll), 1);
  EXPECT_EQ(w.fake->count(BackendCall::WalletSet), 0);
  EXPECT_EQ(game::nanoo_resource::cached("GEM"), 9);
}

TEST(userData_que_resource, AChangeMadeBeforeTheLoadDoesNotOverwriteTheFileLeftByTheLastRun) {
  test::CurrencyWorld w;
  ASSERT_TRUE(eng::fs::write(que::path_saveFile(), R"([{"Key":"GEM","Value":25}])"));
  // No Load has run yet. The change itself has to take in the old file before writing, and the
  // older GEM entry stays in front.
  w.run(que::Increase_resource("IDEA", 1));
  EXPECT_EQ(w.queue_text(), R"([{"Key":"GEM","Value":25},{"Key":"IDEA","Value":1}])");
}

TEST(userData_que_resource, UnknownKeysAndNegativeAmountsAreRefusedWithALogLine) {
  test::CurrencyWorld w;
  test::LogCapture log;
  // CS_DIAMOND has a wallet code, but it cannot be queued: it is the credit that a push folds into
  // diamonds.
  EXPECT_FALSE(w.run(que::Increase_resource("CS_DIAMOND", 5)));
  EXPECT_FALSE(w.run(que::Increase_resource("", 5)));
  EXPECT_FALSE(w.run(que::Decrease_resource("GEM", -5)));
  EXPECT_TRUE(queue().empty());
  // A refused change does not count toward the thirty that set off a push.
  EXPECT_EQ(que::count_call, 0);
  EXPECT_EQ(log.count({"QUE REFUSED"}), 3) << log.dump();
}

TEST(userData_que_resource, RemoveQueMergesAndDropsOneKey) {
  test::CurrencyWorld w;
  // Filled directly, because changes made through Increase_resource would already be merged and
  // could not leave GEM in twice.
  que::que_resource = {{"GEM", 2}, {"IDEA", 1}, {"GEM", 3}, {"DIAMOND", 4}};
  que::RemoveQue("IDEA");
  // 2 + 3 = 5 in the place of the first GEM entry: removing one key also merges the others.
  EXPECT_EQ(queue(), (std::vector<Entry>{{"GEM", 5}, {"DIAMOND", 4}}));
}

}  // namespace
