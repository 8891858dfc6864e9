// The fund track over the shipped fund table, the real wallet and the window's template: idea spends
// fill it, one tap pays every unclaimed lane of a reached step, once.
#include <gtest/gtest.h>

#include "data/json_fund.h"
#include "data/userData_outgame.h"
#include "economy/Fund.h"
#include "kit/states.h"
#include "tests/economy/bank_world.h"

namespace {

using game::Fund;
using game::Fund_item;
using game::json_fund;
using game::userData_outgame;
using test::BankWorld;

// Rows exist only once Fund::Show() has filled the pool; before that, at() throws instead of
// handing back a null row.
eng::GameObject* row(int id) { return Fund::pool_items.at(id).get(); }
bool on(eng::GameObject* from, const std::string& path) { return BankWorld::active(from, path); }
eng::GameObject* badge() { return BankWorld::ui("window/hud/menu/btn_fund/badgeNew"); }

// The first step whose second lane pays ideas as well as gems.
int step_with_ideas() {
  for (const auto& [id, r] : json_fund::data())
    if (json_fund::Get_rewardIdea(id) > 0 && json_fund::Get_rewardGem(id) > 0) return id;
  // No step pays both, and callers check for this before they look up a target or a row.
  return -1;
}

TEST(FundTrack, RowsReadFirstSecondThirdAndTwentyFirstInEnglish) {
  // The last two digits are decisive before the last one: 11, 12, 13, 111 and 112 take "th", while
  // 21, 22, 23 and 101 follow their last digit.
  const std::pair<int, const char*> cases[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},    {4, "4th"},
                                               {11, "11th"}, {12, "12th"}, {13, "13th"},  {21, "21st"},
                                               {22, "22nd"}, {23, "23rd"}, {101, "101st"}, {111, "111th"},
                                               {112, "112th"}, {20, "20th"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(Fund::Ordinal(n), text) << n;
}

TEST(FundTrack, SpentIdeasFillTheFundAndTheBadgeWaitsForTheWindowsFirstOpening) {
  BankWorld w;
  BankWorld::new_save();
  w.set_wallet({{"ID", 500}});
  ASSERT_TRUE(badge());
  const int first_target = json_fund::Get_target_usage(json_fund::data().begin()->first);
  // The fund counts what is spent, not what is held, so exactly the first step's target is spent
  // here to make that step claimable.
  EXPECT_TRUE(w.finish(game::Resource::Decrease("IDEA", first_target)));
  EXPECT_EQ(userData_outgame::fund_amount(), first_target);
  // The target is already met, yet the badge stays dark because the window has not been opened in
  // this run.
  EXPECT_FALSE(badge()->active_self());
  Fund::Show();
  EXPECT_TRUE(game::states::isOpened(Fund::kWindowKey));
  EXPECT_EQ(Fund::pool_items.size(), json_fund::data().size());
  Fund::Check_new();
  EXPECT_TRUE(badge()->active_self());
  Fund::Press_close();
  EXPECT_FALSE(game::states::isOpened(Fund::kWindowKey));
  // Spending with the window closed still adds to the fund, and the badge stays lit now that the
  // first opening is behind it.
  EXPECT_TRUE(w.finish(game::Resource::Decrease("IDEA", 3)));
  EXPECT_EQ(userData_outgame::fund_amount(), first_target + 3);
  EXPECT_TRUE(badge()->active_self());
}

TEST(FundTrack, ARowBelowItsTargetShowsTheRedProgressAndATapPaysNothing) {
  BankWorld w;
  BankWorld::new_save();
  const int id = step_with_ideas();
  ASSERT_GE(id, 0);
  const int target = json_fund::Get_target_usage(id);
  // One idea short of the target, the closest value that must still refuse.
  userData_outgame::set_fund_amount(target - 1);
  Fund::Show();
  eng::GameObject* r = row(id);
  EXPECT_EQ(BankWorld::text(r, "usage/t"),
            "<color=red>" + std::to_string(target - 1) + "</color> / " + std::to_string(target));
  EXPECT_FALSE(on(r, "usage/btn_get"));
  EXPECT_TRUE(on(r, "free/dis") && on(r, "pay/dis"));
  // Step ids count from 0 and the row shows them from 1, so id 0 reads "1st".
  EXPECT_EQ(BankWorld::text(r, "round/t"), Fund::Ordinal(id + 1));
  const int gems = w.gems();
  // The button is hidden at this point, so the handler is called directly to prove that it checks
  // the target itself.
  r->get_component<Fund_item>()->Press_get();
  // Gives a wrongly started credit time to reach the wallet before the balance is read.
  w.frames(10);
  EXPECT_EQ(w.gems(), gems);
  EXPECT_TRUE(userData_outgame::fundIds_rewarded_free().empty());
}

TEST(FundTrack, OneTapPaysTheFreeLaneAndTheStepsRewardOnceEvenTappedTwiceWithALateWallet) {
  BankWorld w;
  BankWorld::new_save();
  const int id = step_with_ideas();
  ASSERT_GE(id, 0);
  userData_outgame::set_fund_amount(json_fund::Get_target_usage(id));
  Fund::Show();
  eng::GameObject* r = row(id);
  EXPECT_TRUE(on(r, "usage/btn_get"));
  EXPECT_EQ(BankWorld::text(r, "usage/btn_get/t"), game::json::strUI(2004));
  EXPECT_EQ(BankWorld::text(r, "pay/reward_gem/t"), std::to_string(json_fund::Get_rewardGem(id)));
  EXPECT_EQ(BankWorld::text(r, "free/reward_gem/t"), "50");
  const int gems = w.gems();
  const int ideas = w.finish(game::Resource::getValue("IDEA"));
  // Set only after the starting balances were read, so the delay falls on the grant alone.
  w.answer_late();
  w.tap(r->find("usage/btn_get"));
  // Both lanes are recorded before any credit comes back.
  EXPECT_EQ(userData_outgame::fundIds_rewarded_free(), std::vector<int>{id});
  EXPECT_EQ(userData_outgame::fundIds_rewarded_pay(), std::vector<int>{id});
  w.tap(r->find("usage/btn_get"));
  // Goes past the button to the handler, so the recorded ids and not just the button's state must
  // refuse the repeat.
  r->get_component<Fund_item>()->Press_get();
  // Each wallet answer takes six frames, so this leaves room for a chain of credits, including any
  // that should not be there.
  w.frames(120);
  w.on_time();
  w.frames(10);
  // One tap pays the free lane's 50 gems plus the gems of the step's own lane; a second payment
  // would double both.
  EXPECT_EQ(w.gems(), gems + 50 + json_fund::Get_rewardGem(id));
  EXPECT_EQ(w.finish(game::Resource::getValue("IDEA")), ideas + json_fund::Get_rewardIdea(id));
  EXPECT_EQ(userData_outgame::fundIds_rewarded_free(), std::vector<int>{id});
  EXPECT_TRUE(on(r, "usage/btn_get/complete"));
  EXPECT_EQ(BankWorld::text(r, "usage/btn_get/t"), "");
  EXPECT_TRUE(on(r, "free/dis") && on(r, "pay/dis"));
  // With both lanes claimed the button carries the mark and the lanes are only dimmed. A lane
  // shows its own mark while the other is still open, as in the test with one lane claimed.
  EXPECT_FALSE(on(r, "free/complete") || on(r, "pay/complete"));
}

TEST(FundTrack, ARowWithOneLaneClaimedPaysTheOtherAlone) {
  BankWorld w;
  BankWorld::new_save();
  const int id = step_with_ideas();
  userData_outgame::set_fund_amount(json_fund::Get_target_usage(id));
  // Recorded before the window opens, so the row is first drawn with the free lane already
  // claimed.
  userData_outgame::Add_rewardedId_toFundIds(id, "free");
  Fund::Show();
  eng::GameObject* r = row(id);
  EXPECT_TRUE(on(r, "free/complete"));
  EXPECT_FALSE(on(r, "pay/complete"));
  const int gems = w.gems();
  w.finish(r->get_component<Fund_item>()->Get_reward());
  // The step's gems arrive without the free lane's 50, and the free list keeps a single entry for
  // the id.
  EXPECT_EQ(w.gems(), gems + json_fund::Get_rewardGem(id));
  EXPECT_EQ(userData_outgame::fundIds_rewarded_free(), std::vector<int>{id});
}

TEST(FundTrack, AStepWithoutIdeasCreditsGemsAloneAndHidesItsIdeaNode) {
  BankWorld w;
  BankWorld::new_save();
  int id = -1;
  for (const auto& [step, r] : json_fund::data())
    if (json_fund::Get_rewardIdea(step) == 0) id = step;
  ASSERT_GE(id, 0);
  userData_outgame::set_fund_amount(json_fund::Get_target_usage(id));
  Fund::Show();
  EXPECT_FALSE(on(row(id), "pay/reward_idea"));
  const int ideas = w.finish(game::Resource::getValue("IDEA"));
  // Get_reward is awaited directly, so the credit is complete when the idea balance is read again.
  w.finish(row(id)->get_component<Fund_item>()->Get_reward());
  EXPECT_EQ(w.finish(game::Resource::getValue("IDEA")), ideas);
}

}  // namespace
