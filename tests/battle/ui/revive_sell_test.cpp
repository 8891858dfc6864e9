// The revive offer and the sale of selected soldiers on the shared modal.
#include <gtest/gtest.h>

#include "battle/Dialog_reserrect.h"
#include "battle/Fx_dropResource.h"
#include "data/json_unit.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "tests/battle/ui/battle_ui.h"

namespace {

using namespace game;

// Drives the modal's two uses, the revive offer and the sale, by tapping its OK and cancel
// buttons, and checks what reaches the battle. SetUp swaps battle callbacks for lambdas over the
// fixture's fields: bases, kept, fails and cleared record the calls a tap causes, while selection
// is what the sale gets when it asks for the selected soldiers. A test therefore fills selection
// before it shows the sale, and runs a frame between showing the modal and tapping it. Coins,
// population and the revive flag are read from battle_calls() itself.
class Confirmations : public testing::Test {
 protected:
  void SetUp() override {
    battleui_calls& c = battle_calls();
    c.lastBaseId = [] { return 1003; };
    c.Make_base = [this](int id) { bases.push_back(id); };
    c.StageManager_Fail = [this] { ++fails; };
    c.Unit_Keep = [this](int uid) { kept.push_back(uid); };
    c.clear_selected = [this] { ++cleared; };
    c.sellable_selected = [this] { return selection; };
  }
  eng::GameObject* ok() { return Dialog::tr->find("layout/btns/btn_ok"); }
  eng::GameObject* cancel() { return Dialog::tr->find("layout/btns/btn_cancel"); }

  test::BattleUi w;
  std::vector<int> bases, kept;
  std::vector<SellEntry> selection;
  int fails = 0, cleared = 0;
};

TEST_F(Confirmations, AcceptingTheReviveRaisesTheFallenCampAndCancellingLosesTheBattle) {
  Dialog_reserrect::Show_reserrect();
  ASSERT_TRUE(Dialog::isOpen());
  EXPECT_EQ(test::GameUi::text(Dialog::tr.get(), "layout/t_desc"), json::strUI(137));
  EXPECT_TRUE(cancel()->active_self());
  w.ui.frame();
  w.ui.tap(ok());
  EXPECT_EQ(bases, std::vector<int>{1003});
  EXPECT_TRUE(battle_calls().isReserrected());
  EXPECT_EQ(fails, 0);
  EXPECT_FALSE(Dialog::isOpen());

  // Clears the flag that accepting has just set, so the check after the cancel shows that the
  // second offer sets it again by itself.
  battle_calls().set_isReserrected(false);
  Dialog_reserrect::Show_reserrect();
  w.ui.frame();
  w.ui.tap(cancel());
  EXPECT_EQ(fails, 1);
  EXPECT_TRUE(battle_calls().isReserrected()) << "a second fall ends the battle without an offer";
  EXPECT_EQ(bases.size(), 1u);
}

TEST_F(Confirmations, ASaleDropsATenthOfEachPriceTruncated) {
  // 15 gives 1.5 and must become 1, which rules out rounding up; 9 gives 0.9 and so sells for
  // nothing.
  EXPECT_EQ(Dialog::SellPrice(15), 1);
  EXPECT_EQ(Dialog::SellPrice(40), 4);
  EXPECT_EQ(Dialog::SellPrice(9), 0);
  EXPECT_EQ(Dialog::SellPrice(100), 10);
}

TEST_F(Confirmations, SellingRemovesTheSoldiersDropsTheirCoinsAndFreesTheirPlaces) {
  for (int i = 0; i < 4; ++i) battle_calls().IncreasePopulation(503);  // 8 places
  selection = {{11, 499, {1, 0}}, {12, 503, {2, 0}}, {13, 505, {3, 0}}};
  Dialog::Show_sellUnit();
  ASSERT_TRUE(Dialog::isOpen());
  const std::string desc = test::GameUi::text(Dialog::tr.get(), "layout/t_desc");
  EXPECT_NE(desc.find(json::strUI(116)), std::string::npos);
  // The question says what goes and for how much: 2 + 4 + 6 coins.
  EXPECT_NE(desc.find("+12"), std::string::npos) << desc;
  w.ui.frame();
  w.ui.tap(ok());
  EXPECT_EQ(kept, (std::vector<int>{11, 12, 13}));
  EXPECT_EQ(cleared, 1);
  // Unit 499 frees one place, 503 and 505 two each, so 3 of the 8 places stay taken.
  EXPECT_EQ(battle_calls().population(), 8 - 1 - 2 - 2);
  std::vector<int> drops;
  for (Fx_dropResource* fx : v::trUIs()->get_components_in_children<Fx_dropResource>(true)) drops.push_back(fx->rewardValue);
  EXPECT_EQ(drops, (std::vector<int>{2, 4, 6}));
  EXPECT_FALSE(Dialog::isOpen());
  EXPECT_FALSE(Hud::isActive(Hud::trBtn_sell.get()));
  // The drops land and are credited after 3 battle seconds.
  battle_calls().set_coin(0);
  // At 60 frames a second this is about 3.3 seconds, just past the landing. With the coins zeroed
  // first, the 12 can only come from the drops.
  w.frames(200);
  EXPECT_EQ(battle_calls().coin(), 12);
}

TEST_F(Confirmations, ASelectionWithoutSoldiersOpensNoSale) {
  selection = {};
  Dialog::Show_sellUnit();
  EXPECT_FALSE(Dialog::isOpen());
}

TEST_F(Confirmations, CancellingTheSaleKeepsTheSelection) {
  selection = {{11, 499, {1, 0}}};
  Dialog::Show_sellUnit();
  w.ui.frame();
  w.ui.tap(cancel());
  EXPECT_TRUE(kept.empty());
  EXPECT_EQ(cleared, 0);
  EXPECT_FALSE(Dialog::isOpen());
}

}  // namespace
