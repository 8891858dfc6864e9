// The shop: purchases that spend first and credit their reward strings only after the spend, the
// diamond counter and its post, and the free rows' cooldowns read from their own stamps.
#include <gtest/gtest.h>

#include <sstream>

#include "data/TimeManager_stamp.h"
#include "data/iap.h"
#include "platform/backend/operator_commands.h"
#include "platform/ui/image.h"
#include "tests/economy/economy_world.h"
#include "tests/support/log_capture.h"

namespace {

using economy_test::EconomyWorld;
using game::Dialog;
using game::Shop;
using game::Shop_item;
using lobby_test::LobbyWorld;

// These cases drive a purchase from three sides: the row's Press_btn, the dialog's buy button and
// a direct Press_buyShopItem, so a check made at one step must hold at the next. Results are read
// from wallet balances, the quest map, dialog text and, where order matters, log lines that give
// the moment a popup starts. Row 6 costs 500 gems and pays 200 back, which gives each stage its
// own balance: from 600 it is 100 after the spend and 300 after the credit. The free rows keep the
// table's own values and are tested by moving the clock.
const economy_test::Edits kEdits{.shop = {
                                     {"6", {{"price", "500"}, {"pricetype", "gem"}, {"reward", "idea_10.gem_200"}}},
                                     {"7", {{"price", "400"}, {"pricetype", "gem"}, {"reward", "timeticket_2.gem_0"}}},
                                 }};

// Gives null when the window has no such row. The tests dereference the result directly, so pass
// only ids the window holds.
Shop_item* item(const std::string& id) {
  eng::GameObject* row = EconomyWorld::shop_row(id);
  return row ? row->get_component<Shop_item>() : nullptr;
}

// Opens the shop and lets its refresh and animation run.
void open_shop(EconomyWorld& w) {
  Shop::Show();
  w.frames(30);
  // A failed ASSERT returns from this helper only; the calling test carries on.
  ASSERT_TRUE(game::states::isOpened("shop"));
}

TEST(ShopPurchase, AGemRowSpendsFirstThenCreditsItsItemsInOrderThenCountsTheQuestsThenSaves) {
  EconomyWorld w({}, kEdits);
  w.set_balance("GEM", 600);
  const int ideas = w.value("IDEA");
  open_shop(w);
  // One moment of the purchase with the balances at that instant. Popups and quest steps go into
  // the same list, so their order relative to each other can be checked.
  struct Seen {
    std::string what;
    int gem, idea;
    bool saved;
  };
  std::vector<Seen> seen;
  bool saved = false;
  // The prefix "FX INIT : " is 10 characters long, so substr(10) leaves just the reward kind, such
  // as "idea". The callback holds references to locals and must be unsubscribed before they go out
  // of scope.
  const int log_id = eng::Log::subscribe([&](const std::string& line, const std::string&, eng::LogKind) {
    if (line.rfind("SAVED.", 0) == 0) saved = true;
    if (line.rfind("FX INIT : ", 0) == 0)
      seen.push_back({line.substr(10), EconomyWorld::balance_now("GEM"), EconomyWorld::balance_now("IDEA"), saved});
  });
  economy_test::QuestSteps steps;
  steps.on_step = [&](int id) {
    seen.push_back({"quest " + std::to_string(id), EconomyWorld::balance_now("GEM"), EconomyWorld::balance_now("IDEA"), saved});
  };

  w.run(item("6")->Press_btn());
  ASSERT_TRUE(EconomyWorld::dialog_open());
  EXPECT_NE(EconomyWorld::dialog_text().find(game::json_shop::name("6")), std::string::npos);
  EXPECT_EQ(LobbyWorld::text("dialog/layout/btns/btn_buy/t_price"), "500");
  w.tap("dialog/layout/btns/btn_buy");
  // The tap only starts the purchase; the press flag falling marks its end. Popups can still be
  // waiting then, hence the extra frames before the log is let go.
  ASSERT_TRUE(w.until([] { return !Dialog::isPress_buyShopItem; }));
  w.frames(400);  // both popups shown
  eng::Log::unsubscribe(log_id);

  // The gem popup comes last although the gems are already in the balance when quest 5 is counted:
  // popups are shown one after another and do not hold back the credits.
  const std::vector<std::string> order = {"idea", "quest 5", "quest 18", "gem"};
  ASSERT_EQ(seen.size(), order.size());
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(seen[i].what, order[i]) << i;
  // The idea popup shows while the gems are spent and the ideas paid, the gems not yet.
  EXPECT_EQ(seen[0].gem, 100);
  EXPECT_EQ(seen[0].idea, ideas + 10);
  // The quests come after both credits; the purchase ends with a save.
  EXPECT_EQ(seen[1].gem, 300);
  EXPECT_EQ(seen[1].idea, ideas + 10);
  EXPECT_TRUE(saved);
  // 600 - 500 spent + 200 paid back = 300.
  EXPECT_EQ(w.value("GEM"), 300);
  EXPECT_EQ(w.value("IDEA"), ideas + 10);
  EXPECT_FALSE(EconomyWorld::dialog_open());
  EXPECT_EQ(EconomyWorld::entry("5"), "progress_1");
  EXPECT_EQ(EconomyWorld::entry("18"), "progress_1");
}

TEST(ShopPurchase, ABalanceDrainedBetweenTheRowAndTheBuyCreditsNothingAndSaysWhy) {
  EconomyWorld w({}, kEdits);
  w.set_balance("GEM", 600);
  const int ideas = w.value("IDEA");
  open_shop(w);
  w.run(item("6")->Press_btn());
  ASSERT_TRUE(EconomyWorld::dialog_open());
  // The row's own check has already passed at 600. Lowering the balance under the open dialog
  // leaves the refusal to the purchase itself, which needs 500 and finds 100.
  w.set_balance("GEM", 100);
  economy_test::QuestSteps steps;
  w.run(Dialog::Press_buyShopItem(6));
  EXPECT_EQ(w.value("GEM"), 100);
  EXPECT_EQ(w.value("IDEA"), ideas);
  // No step recorded means a refused purchase counts for no quest.
  EXPECT_TRUE(steps.ids.empty());
  EXPECT_TRUE(EconomyWorld::dialog_open());
  EXPECT_EQ(EconomyWorld::dialog_text(), game::json::strUI(117));
  // A refusal must release the press flag just as a finished purchase does.
  EXPECT_FALSE(Dialog::isPress_buyShopItem);
}

TEST(ShopPurchase, ARowIsRefusedAtThePressWhenShortAndOpensWhenTheBalanceEqualsThePrice) {
  struct Case {
    const char* row;
    const char* currency;
    int balance;
    bool opens;
    // The strUI id of the refusal text; 0 in the cases that open, where it is not read.
    int alert;
  };
  // Both sides of the limit: 499 is refused and 500 accepted for a price of 500. Row 1 is not in
  // kEdits, so its price of 30 diamonds comes from the table.
  const Case cases[] = {{"6", "GEM", 499, false, 117}, {"6", "GEM", 500, true, 0}, {"1", "DIAMOND", 29, false, 119},
                        {"1", "DIAMOND", 30, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.row) + " with " + std::to_string(c.balance));
    EconomyWorld w({}, kEdits);
    w.set_balance(c.currency, c.balance);
    open_shop(w);
    w.run(item(c.row)->Press_btn());
    // A dialog opens either way, as the offer or as the refusal, so this alone does not tell them
    // apart; the branch below does.
    ASSERT_TRUE(EconomyWorld::dialog_open());
    if (c.opens)
      EXPECT_TRUE(LobbyWorld::ui("dialog/layout/btns/btn_buy")->active_self());
    else
      EXPECT_EQ(EconomyWorld::dialog_text(), game::json::strUI(c.alert));
    // Pressing the row moves no currency, whether it opens or not.
    EXPECT_EQ(w.value(c.currency), c.balance);
  }
}

TEST(ShopPurchase, ARowWithoutAPositivePriceIsNeverSold) {
  // Two texts that are no number and two numbers that are not positive. Spending a price of -5
  // would add gems instead of taking them.
  for (const char* price : {"abc", "0", "-5", ""}) {
    SCOPED_TRACE(std::string("price \"") + price + "\"");
    economy_test::Edits edits = kEdits;
    edits.shop["6"]["price"] = price;
    EconomyWorld w({}, edits);
    w.set_balance("GEM", 600);
    const int ideas = w.value("IDEA");
    open_shop(w);
    w.run(item("6")->Press_btn());
    EXPECT_FALSE(EconomyWorld::dialog_open());
    // Goes past the row, which has already refused, to show that the purchase checks the price for
    // itself.
    w.run(Dialog::Press_buyShopItem(6));
    EXPECT_EQ(w.value("GEM"), 600);
    EXPECT_EQ(w.value("IDEA"), ideas);
    EXPECT_EQ(EconomyWorld::entry("5"), "progress_0");
  }
}

TEST(ShopPurchase, ABoughtRowCreditsNoTimeTicketsAndNoZeroPopup) {
  EconomyWorld w({}, kEdits);
  w.set_balance("GEM", 400);
  const int tickets = w.value("TIME_TICKET");
  test::LogCapture log;
  // Runs without opening the window: the purchase does not depend on it. The balance equals the
  // price, so it ends at exactly 0.
  w.run(Dialog::Press_buyShopItem(7));
  w.frames(200);
  EXPECT_EQ(w.value("GEM"), 0);
  EXPECT_EQ(w.value("TIME_TICKET"), tickets);
  // Neither reward may start a popup: the tickets are not credited and the gem amount is 0. The
  // purchase still counts for quest 18.
  EXPECT_FALSE(log.has({"FX INIT"}));
  EXPECT_EQ(EconomyWorld::entry("18"), "progress_1");
}

TEST(ShopPurchase, OperatorDiamondsSpentInTheShopCountAsUsedAfterTheSpendAndStartThePost) {
  test::TempDir dir;
  { LobbyWorld first(dir.path()); }
  std::ostringstream out, err;
  // Writes to the backend database in the same directory while no world is running; the first
  // world has been there before and ended.
  ASSERT_EQ(eng::run_backend_command(dir.file(eng::kBackendDbFileName), {"credit-diamond", "40"}, out, err), 0) << err.str();
  EconomyWorld w(dir.path(), kEdits);
  w.run(game::userData_que_resource::Upload());
  ASSERT_EQ(w.value("DIAMOND"), 40);
  // Receiving diamonds is not usage; the counter moves only when they are spent.
  ASSERT_EQ(game::iap::dia_usage(), 0);

  struct Post {
    int usage, diamonds, gems;
  };
  std::vector<Post> posts;
  game::shop_calls calls;
  // Reads the counter and balances at the moment of the post, since the order could not be told
  // from the final values: usage 30, diamonds 40 - 30 = 10, gems unchanged.
  calls.nanoo_rank_Post_dia_usage = [&] {
    posts.push_back({game::iap::dia_usage(), EconomyWorld::balance_now("DIAMOND"), EconomyWorld::balance_now("GEM")});
  };
  Shop::calls() = calls;
  const int gems = w.value("GEM");
  w.run(Dialog::Press_buyShopItem(1));  // 30 diamonds for 1600 gems
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].usage, 30);
  EXPECT_EQ(posts[0].diamonds, 10);
  EXPECT_EQ(posts[0].gems, gems);  // posted before anything is credited
  EXPECT_EQ(w.value("GEM"), gems + 1600);
  EXPECT_EQ(game::iap::dia_usage(), 30);

  // Refused for want of diamonds: no count, no post.
  w.run(Dialog::Press_buyShopItem(1));
  // With 10 diamonds left against a price of 30, the second purchase stops before the counter, so
  // the values of the first one stand.
  EXPECT_EQ(posts.size(), 1u);
  EXPECT_EQ(game::iap::dia_usage(), 30);
  EXPECT_EQ(w.value("DIAMOND"), 10);
  EXPECT_EQ(EconomyWorld::dialog_text(), game::json::strUI(119));
}

std::string stamp_text(const std::string& key) {
  auto it = game::userData::data_timestamp.find(key);
  return it == game::userData::data_timestamp.end() ? "<none>" : game::tool::DateTimeToStrTime(it->second.as_utc());
}

TEST(ShopFreeRows, RowEighteenIsStampedAndSavedBeforeItPaysThenCoolsDownForAnHour) {
  EconomyWorld w;
  open_shop(w);
  const game::DateTime start = game::time::now();
  // Never claimed: claimable, and the missing stamp now reads a day ago.
  eng::GameObject* row = EconomyWorld::shop_row("18");
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->find("price")->active_self());
  EXPECT_FALSE(row->find("time")->active_self());
  EXPECT_EQ(LobbyWorld::text("window/shop/layout/scrollView/viewport/content/18/price/t"), game::json::strUI(2004));
  // 24 hours is longer than the wait of this row, so the filled-in stamp leaves it claimable at
  // once.
  EXPECT_EQ(stamp_text("STARTPOINT_AD_18"), game::tool::DateTimeToStrTime(start - std::chrono::hours(24)));

  const int gems = w.value("GEM"), tickets = w.value("TIME_TICKET");
  std::string stamp_at_credit;
  bool saved_at_credit = false, saved = false;
  const int log_id = eng::Log::subscribe([&](const std::string& line, const std::string&, eng::LogKind) {
    if (line.rfind("SAVED.", 0) == 0) saved = true;
    // Both values are taken as the gem popup starts. The saved flag is false when the subscription
    // begins, so true here means a save ran after the tap and before this popup.
    if (line == "FX INIT : gem") stamp_at_credit = stamp_text("STARTPOINT_AD_18"), saved_at_credit = saved;
  });
  w.tap(row);
  ASSERT_TRUE(w.until([] { return !item("18")->isPress_btn; }));
  eng::Log::unsubscribe(log_id);
  EXPECT_EQ(stamp_at_credit, game::tool::DateTimeToStrTime(start));
  EXPECT_TRUE(saved_at_credit);
  EXPECT_EQ(w.value("GEM"), gems + 50);
  EXPECT_EQ(w.value("TIME_TICKET"), tickets + 1);
  EXPECT_TRUE(row->find("time")->active_self());
  EXPECT_NE(row->get_component<game::Shop_timer>(), nullptr);
  // The label is read after a frame in which the new timer can write it; the full 3600 seconds
  // read as " 1h".
  w.frame();
  EXPECT_EQ(LobbyWorld::text("window/shop/layout/scrollView/viewport/content/18/time/t"), " 1h");

  // While it cools down a press says so and pays nothing, even with the countdown taken away.
  w.frames(150);
  w.tap(row);
  EXPECT_EQ(EconomyWorld::dialog_text(), "After all the remaining time has been consumed, please try again.");
  // Closes the dialog so that the next check cannot pass on the text left from this press.
  Dialog::OnHide();
  // Removing the timer component shows that the cooldown rests on the stamp and not on the
  // countdown being there.
  eng::Scene::main().destroy(row->get_component<game::Shop_timer>());
  w.frame();
  ASSERT_EQ(row->get_component<game::Shop_timer>(), nullptr);
  w.run(item("18")->Press_btn());
  EXPECT_EQ(EconomyWorld::dialog_text(), "After all the remaining time has been consumed, please try again.");
  Dialog::OnHide();
  // The reward call refuses by itself too, so skipping the row's press gains nothing.
  EXPECT_FALSE(w.run(Shop::Get_reward("18")));
  EXPECT_EQ(w.value("GEM"), gems + 50);

  // An hour on, the row is claimable again without reopening the window.
  item("18")->Show_btnTimer();
  // One second short of the hour still blocks the row, and the 3600th second frees it.
  LobbyWorld::advance_clock(3599);
  w.frame();
  EXPECT_EQ(LobbyWorld::text("window/shop/layout/scrollView/viewport/content/18/time/t"), " 1s");
  LobbyWorld::advance_clock(1);
  w.frames(2);
  EXPECT_TRUE(row->find("price")->active_self());
  EXPECT_EQ(row->get_component<game::Shop_timer>(), nullptr);
  w.run(item("18")->Press_btn());
  // Two paid claims of 50; the refused ones in between added nothing.
  EXPECT_EQ(w.value("GEM"), gems + 100);
}

TEST(ShopFreeRows, RowNineteenClaimedAndTheGameRestartedTwoHoursLaterShowsAnHourLeft) {
  test::TempDir dir;
  int ideas = 0;
  {
    EconomyWorld w(dir.path());
    open_shop(w);
    ideas = w.value("IDEA");
    w.run(item("19")->Press_btn());
    EXPECT_EQ(w.value("IDEA"), ideas + 3);
  }
  // The same directory is used again after the first world has ended, so the stamp and the ideas
  // can only come from what was stored.
  EconomyWorld w(dir.path());
  // Row 19 waits three hours: two have passed when the window opens, which leaves " 1h".
  LobbyWorld::advance_clock(2 * 3600);
  open_shop(w);
  eng::GameObject* row = EconomyWorld::shop_row("19");
  EXPECT_TRUE(row->find("time")->active_self());
  EXPECT_FALSE(row->find("price")->active_self());
  EXPECT_EQ(LobbyWorld::text("window/shop/layout/scrollView/viewport/content/19/time/t"), " 1h");
  w.run(item("19")->Press_btn());
  EXPECT_EQ(w.value("IDEA"), ideas + 3);
  // Row 18 was never claimed and stays free.
  EXPECT_TRUE(EconomyWorld::shop_row("18")->find("price")->active_self());
}

TEST(ShopWindow, RowsShowTheTablesTextsAndARowTheTableLacksStaysHidden) {
  EconomyWorld w;
  eng::GameObject* content = LobbyWorld::ui("window/shop/layout/scrollView/viewport/content");
  ASSERT_NE(content, nullptr);
  // A row of an older template: its id is not in the table.
  eng::GameObject* stray = eng::Resources::instantiate_json(nlohmann::json{{"name", "99"}, {"components", {{{"type", "Button"}}}}},
                                                            content, "test");
  ASSERT_NE(stray, nullptr);
  open_shop(w);
  EXPECT_FALSE(stray->active_self());
  EXPECT_EQ(LobbyWorld::text("window/shop/layout/t_title"), game::json::strUI(103));
  EXPECT_EQ(LobbyWorld::text("window/shop/layout/close/t"), game::json::strUI(91));
  int rows = 0;
  for (const auto& [id, row] : game::json_shop::data()) {
    SCOPED_TRACE(id);
    eng::GameObject* r = EconomyWorld::shop_row(id);
    ASSERT_NE(r, nullptr);
    ++rows;
    EXPECT_EQ(r->find("sprite/icon")->get_component<eng::Image>()->sprite(), "icon/shop/" + id);
    EXPECT_EQ(LobbyWorld::text("window/shop/layout/scrollView/viewport/content/" + id + "/name/t"), game::json_shop::name(id));
    EXPECT_EQ(LobbyWorld::text("window/shop/layout/scrollView/viewport/content/" + id + "/desc/t"), game::json_shop::desc(id));
    // Rows of price type "ad" show the claim text in place of a price, as row 18 does.
    if (game::json_shop::priceType(id) != "ad") {
      EXPECT_EQ(LobbyWorld::text("window/shop/layout/scrollView/viewport/content/" + id + "/price/t"), game::json_shop::price(id));
    }
  }
  // Fails if the table comes up empty or short, when the loop above would pass with little or
  // nothing checked.
  EXPECT_EQ(rows, 17);
  Shop::Press_close();
  EXPECT_FALSE(game::states::isOpened("shop"));
}

}  // namespace
