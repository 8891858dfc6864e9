// The bank's window over its real template: the four card states, the detail screen's two forms,
// the slider preview, the keypad and the hold-to-repeat buttons in game time.
#include <gtest/gtest.h>

#include "economy/Bank.h"
#include "economy/Bank_input.h"
#include "kit/Toast.h"
#include "platform/input/input.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"
#include "tests/economy/bank_world.h"

namespace {

using game::Bank;
using game::Bank_input;
using game::userData;
using std::chrono::seconds;
using test::BankWorld;

// Kept in whole seconds: kDay * 5 / 2 multiplies first and gives 216000 s, exactly two and a half
// days.
constexpr seconds kDay{86400};

// Cards are looked up by their term in days (1, 3, 5 or 7), not by their position on the screen.
eng::GameObject* card(int day) { return Bank::trItems.at(day).get(); }
std::string text(eng::GameObject* from, const std::string& path) { return BankWorld::text(from, path); }
bool on(eng::GameObject* from, const std::string& path) { return BankWorld::active(from, path); }
// Expected texts come from the game's own string table by id, so rewording a string does not break
// these tests.
std::string str(int id) { return game::json::strUI(id); }

// Checks a card that holds no deposit. A disabled card differs only by its "dis" node: its title,
// rate and deposit button are still expected to show. The timer component must be absent too, so a
// card that has been through a deposit is really back to its first state.
void expect_open(int day, bool disabled) {
  SCOPED_TRACE("card " + std::to_string(day));
  eng::GameObject* c = card(day);
  EXPECT_EQ(on(c, "dis"), disabled);
  EXPECT_EQ(text(c, "t_title"), Bank::Replace(str(327), "{day}", std::to_string(day)));
  EXPECT_TRUE(on(c, "t_returnRate"));
  EXPECT_EQ(text(c, "t_desc"), str(326));
  EXPECT_TRUE(on(c, "btn_deposit"));
  EXPECT_EQ(text(c, "btn_deposit/layout/t"), str(341));
  for (const char* off : {"btn_leftTime", "btn_reward", "deposit"}) EXPECT_FALSE(on(c, off)) << off;
  EXPECT_EQ(c->find("btn_leftTime")->get_component<game::Bank_timer>(), nullptr);
}

TEST(BankScreens, TheCardsAreOpenRunningDisabledAndMaturedAsTheDepositGoes) {
  BankWorld w;
  BankWorld::new_save();
  // With 900 gems, the deposit of 600 below leaves 300, the base of the balance checked after the
  // claim.
  w.set_wallet({{"GE", 900}});
  BankWorld::set_now(BankWorld::kNow);
  w.finish(Bank::Show());
  ASSERT_TRUE(BankWorld::shown(BankWorld::ui("window"), "bank"));
  const std::pair<int, const char*> rates[] = {{1, "50%"}, {3, "35%"}, {5, "30%"}, {7, "25%"}};
  for (const auto& [day, rate] : rates) {
    expect_open(day, false);
    EXPECT_EQ(text(card(day), "t_returnRate"), rate);
  }
  EXPECT_EQ(text(Bank::trLayout.get(), "t_noty"), str(324));
  EXPECT_EQ(text(Bank::trLayout.get(), "t_title"), str(321));

  w.deposit(600, 5);
  for (int day : {1, 3, 7}) expect_open(day, true);
  eng::GameObject* five = card(5);
  EXPECT_EQ(text(five, "t_title"), str(325));
  EXPECT_EQ(text(five, "t_desc"), Bank::Replace(str(323), "{amount}", "30"));
  EXPECT_TRUE(on(five, "btn_leftTime"));
  EXPECT_TRUE(on(five, "deposit"));
  EXPECT_EQ(text(five, "deposit/t_amount"), "600");
  for (const char* off : {"btn_deposit", "t_returnRate", "btn_reward", "dis"}) EXPECT_FALSE(on(five, off)) << off;
  auto* timer = five->find("btn_leftTime")->get_component<game::Bank_timer>();
  ASSERT_NE(timer, nullptr);
  // A term of five days is 432000 seconds, and the label is compared with the same figure put
  // through the game's own formatter.
  EXPECT_EQ(timer->cooltime, 5 * 86400);
  EXPECT_EQ(text(five, "btn_leftTime/layout/t"), game::tool::TimeString(5 * 86400, "SEC"));

  // Two and a half days on, the countdown paints on its own once a second.
  BankWorld::advance(kDay * 5 / 2);
  // Seventy frames at 60 a second last a little over a second, enough for one repaint by the timer
  // itself.
  w.frames(70);
  auto* bar = five->find("btn_leftTime/layout/progress_bar")->get_component<eng::Image>();
  // Two and a half days out of five fill half the bar. The tolerance of 0.001 equals 432 seconds
  // of the term.
  EXPECT_NEAR(bar->fill_amount, 0.5f, 0.001f);
  // Matured: the card keeps running until the next redraw, then offers the claim.
  BankWorld::advance(kDay * 3);
  // Five and a half days have now passed on a term of five, so the label is empty and the bar
  // stops at full instead of going to 1.1.
  w.frames(70);
  EXPECT_EQ(text(five, "btn_leftTime/layout/t"), "");
  EXPECT_FLOAT_EQ(bar->fill_amount, 1.0f);
  Bank::SetUI();
  EXPECT_EQ(text(five, "t_title"), str(130));
  EXPECT_EQ(text(five, "t_desc"), str(2000));
  EXPECT_TRUE(on(five, "btn_reward"));
  EXPECT_EQ(text(five, "btn_reward/layout/reward/t"), str(2004));
  EXPECT_FALSE(on(five, "btn_leftTime"));
  EXPECT_EQ(text(five, "deposit/t_amount"), std::to_string(Bank::Payout(600, 5)));
  // The timer is looked up only after two more frames, which leaves room for a removal that is put
  // off to the end of a frame.
  w.frames(2);
  EXPECT_EQ(five->find("btn_leftTime")->get_component<game::Bank_timer>(), nullptr);

  w.tap(five->find("btn_reward"));
  // The claim runs over several frames, so the balance is compared only once isProcess has
  // dropped.
  w.frames_until([] { return !Bank::isProcess; });
  EXPECT_EQ(w.gems(), 300 + Bank::Payout(600, 5));
  for (int day : {1, 3, 5, 7}) expect_open(day, false);
}

TEST(BankScreens, TheDetailScreenPreviewsThePayoutAndShowsTheRunningDeposit) {
  BankWorld w;
  BankWorld::new_save();
  // A balance of 150 lies between the minimum of 100 and the maximum of 2000, so the slider can be
  // set both to and above what the player owns.
  w.set_wallet({{"GE", 150}});
  BankWorld::set_now(BankWorld::kNow);
  w.finish(Bank::Show());
  w.tap(card(3)->find("btn_deposit"));
  ASSERT_EQ(Bank::screenType, "detail");
  eng::GameObject* l = Bank::trLayout.get();
  EXPECT_FALSE(on(l, "items"));
  EXPECT_TRUE(on(l, "detail/setting"));
  EXPECT_TRUE(on(l, "btns/btn_confirm_deposit") && on(l, "btns/btn_gem") && on(l, "btns/btn_back"));
  EXPECT_FALSE(on(l, "btns/btn_cancel_deposit") || on(l, "btns/btn_close"));
  EXPECT_EQ(text(l, "detail/t_title"), Bank::Replace(str(333), "{day}", "3"));
  EXPECT_EQ(text(l, "detail/return_rate/t_value"), "35%");
  EXPECT_EQ(text(l, "detail/min/value/t"), "100");
  EXPECT_EQ(text(l, "detail/max/value/t"), "2000");
  EXPECT_EQ(text(l, "t_noty"), str(328));
  // The amount beside the slider turns red exactly above the balance last read.
  struct Case {
    int value;
    std::string deposit, receive;
  };
  // The amounts fit 35% a day for three days without compounding, or 2.05 times the deposit: 100
  // gives 205, 150 gives 307.5 shown as 308, and 110 gives 225.5 shown as 226. A deposit equal to
  // the balance keeps the normal colour, and 151 is the first to turn red. The last case shows
  // that the colour returns after red.
  const Case cases[] = {{100, "<color=#FF9600>100</color>", "205"},
                        {150, "<color=#FF9600>150</color>", "308"},
                        {151, "<color=red>151</color>", "310"},
                        {110, "<color=#FF9600>110</color>", "226"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Bank::Set_slider(c.value);
    EXPECT_EQ(text(l, "detail/setting/info/deposit/t"), c.deposit);
    EXPECT_EQ(text(l, "detail/setting/info/receive/t"), c.receive);
  }
  // The whole balance is deposited, the largest amount that is not marked red.
  Bank::Set_slider(150);
  w.tap(l->find("btns/btn_confirm_deposit"));
  w.frames_until([] { return !Bank::isProcess; });
  ASSERT_EQ(userData::selected_bank_day(), 3);
  w.tap(card(3)->find("btn_leftTime"));
  EXPECT_FALSE(on(l, "detail/setting"));
  EXPECT_TRUE(on(l, "detail/leftTime"));
  EXPECT_TRUE(on(l, "btns/btn_cancel_deposit"));
  EXPECT_FALSE(on(l, "btns/btn_confirm_deposit") || on(l, "btns/btn_gem"));
  EXPECT_EQ(text(l, "detail/deposit/value/t"), "150");
  // The running deposit must promise the same 308 that the preview gave for 150.
  EXPECT_EQ(text(l, "detail/receive/value/t"), "308");
  EXPECT_EQ(text(l, "t_noty"), str(329));
  EXPECT_NE(l->find("detail/leftTime")->get_component<game::Bank_timer_detail>(), nullptr);
  // Back to the cards, and a reopening after leaving on a detail screen starts on the cards.
  w.tap(l->find("btns/btn_back"));
  EXPECT_EQ(Bank::screenType, "items");
  // The detail screen is opened again so that the window is closed from there, leaving Show() to
  // put the cards back.
  Bank::Press_detail(3);
  w.tap(Bank::tr->find("btn_close"));
  EXPECT_FALSE(BankWorld::shown(BankWorld::ui("window"), "bank"));
  w.finish(Bank::Show());
  EXPECT_EQ(Bank::screenType, "items");
  EXPECT_TRUE(on(l, "items"));
}

// One typing sequence and the text it must leave. An empty entry is written as "0", never as an
// empty string.
struct KeypadCase {
  const char* name;
  std::vector<int> keys;  // -1 is delete
  std::string entry;
};

TEST(BankScreens, TheKeypadTakesFourDigitsAndDeletesBackToZero) {
  BankWorld w;
  BankWorld::new_save();
  w.set_wallet({{"GE", 1000}});
  w.finish(Bank::Show());
  // The button that opens the keypad belongs to the detail screen's setting form, so a term has to
  // be chosen first.
  Bank::Press_detail(1);
  // In the leading zero case both zeros leave "0" and the 5 then replaces it. In the last case 9,
  // 0, 1 make "901" and the delete leaves "90". A fifth digit is ignored and does not push out the
  // first.
  const KeypadCase cases[] = {
      {"a zero on an empty entry", {0}, "0"},
      {"a fifth digit", {1, 2, 3, 4, 5}, "1234"},
      {"delete on one digit", {7, -1}, "0"},
      {"delete on nothing", {-1}, "0"},
      {"a leading zero", {0, 0, 5}, "5"},
      {"delete the last of three", {9, 0, 1, -1}, "90"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    w.tap(Bank::trLayout->find("detail/setting/info/btn_input"));
    ASSERT_TRUE(BankWorld::shown(BankWorld::ui("window"), "keypad"));
    // Each opening starts from "0", so what one case typed does not carry over into the next.
    EXPECT_EQ(Bank_input::selected_strNum, "0");
    // Digit keys are nodes named after their digit; a negative key picks the "del" node.
    for (int k : c.keys) w.tap(Bank_input::trKeys->find(k < 0 ? "del" : std::to_string(k)));
    EXPECT_EQ(Bank_input::selected_strNum, c.entry);
    w.tap(Bank_input::tr->find("layout/btns/btn_close"));
    EXPECT_FALSE(BankWorld::shown(BankWorld::ui("window"), "keypad"));
  }
}

TEST(BankScreens, TheKeypadOffersUpToTheBalanceAndRefusesAboveItWithToast347) {
  BankWorld w;
  BankWorld::new_save();
  w.set_wallet({{"GE", 150}});
  w.finish(Bank::Show());
  Bank::Press_detail(5);
  // The upper limit offered is the balance of 150, since it is lower than the bank's own maximum
  // of 2000.
  Bank::Press_input();
  EXPECT_EQ(text(Bank_input::tr.get(), "layout/t_desc"),
            Bank::Replace(Bank::Replace(str(346), "{min}", "<color=#FF9600>100</color>"), "{max}",
                          "<color=#FF9600>150</color>"));
  // These digits make 151, one above the balance. The keypad accepts them and only marks the
  // number red; the refusal comes on submit.
  for (int k : {1, 5, 1}) Bank_input::Press_num(k);
  EXPECT_EQ(Bank_input::t_num->text(), "<color=red>151</color>");
  w.tap(Bank_input::tr->find("layout/btns/btn_submit"));
  EXPECT_TRUE(game::Toast::isShow);
  EXPECT_EQ(game::Toast::t->text(), str(347));
  EXPECT_TRUE(BankWorld::shown(BankWorld::ui("window"), "keypad"));
  // A refused amount must not reach the slider, which still stands at the minimum.
  EXPECT_FLOAT_EQ(Bank::slider->value(), 100.0f);
  // Deleting turns 151 into 15 and the zero makes it 150, exactly the balance, which must be
  // accepted.
  Bank_input::Press_del();
  Bank_input::Press_num(0);
  EXPECT_EQ(Bank_input::t_num->text(), "150");
  Bank_input::Press_submit();
  EXPECT_FALSE(BankWorld::shown(BankWorld::ui("window"), "keypad"));
  EXPECT_FLOAT_EQ(Bank::slider->value(), 150.0f);
  EXPECT_EQ(text(Bank::trLayout.get(), "detail/setting/info/receive/t"), std::to_string(Bank::Payout(150, 5)));
  // Below the minimum is refused too.
  Bank_input::Show();
  // Two nines make 99, one below the minimum of 100. The slider must keep the 150 accepted before.
  Bank_input::Press_num(9);
  Bank_input::Press_num(9);
  Bank_input::Press_submit();
  EXPECT_TRUE(BankWorld::shown(BankWorld::ui("window"), "keypad"));
  EXPECT_FLOAT_EQ(Bank::slider->value(), 150.0f);
}

TEST(BankScreens, AHeldPlusPressesAtOnceAfterSixTenthsAndEveryTenthTillTheMaximum) {
  BankWorld w;
  BankWorld::new_save();
  w.set_wallet({{"GE", 2000}});
  w.finish(Bank::Show());
  Bank::Press_detail(7);
  // Ten steps below the maximum: the first press, the first repeat and eight more repeats reach
  // 2000 exactly.
  Bank::Set_slider(1990);
  eng::GameObject* plus = Bank::trLayout->find("detail/setting/control/btn_increase");
  ASSERT_NE(plus->get_component<game::Bank_btn>(), nullptr);
  ASSERT_NE(Bank::trLayout->find("detail/setting/control/btn_decrease")->get_component<game::Bank_btn>(), nullptr);
  const eng::Vec2 p = eng::UiSystem::screen_rect(plus).center();
  // Only the press is sent; with no release after it, the pointer counts as held through all the
  // frames that follow. The release further down uses the same point and pointer id.
  eng::Input::push_pointer({eng::PointerEvent::Kind::Down, p, 1});
  w.frame();
  // The first step comes in the frame of the press itself, without waiting for the repeat delay.
  EXPECT_FLOAT_EQ(Bank::slider->value(), 1991.0f);
  w.frames(30);  // 0.5 s of game time
  EXPECT_FLOAT_EQ(Bank::slider->value(), 1991.0f);
  // Together with the 30 frames before, this makes 37 frames or about 0.62 s, just past the delay,
  // so exactly one repeat has happened.
  w.frames(7);  // past 0.6 s
  EXPECT_FLOAT_EQ(Bank::slider->value(), 1992.0f);
  w.frames(60);  // a second more: eight more tenths reach the maximum, then nothing changes
  // The remaining eight steps take about 0.8 s of that second, and the repeats left over must not
  // push the value past 2000.
  EXPECT_FLOAT_EQ(Bank::slider->value(), 2000.0f);
  EXPECT_EQ(text(Bank::trLayout.get(), "detail/setting/info/deposit/t"), "<color=#FF9600>2000</color>");
  eng::Input::push_pointer({eng::PointerEvent::Kind::Up, p, 1});
  w.frame();
  // Released: the minus held once moves one step, and stops with the finger.
  eng::GameObject* minus = Bank::trLayout->find("detail/setting/control/btn_decrease");
  w.tap(minus);
  // Ninety frames are 1.5 s, far beyond the 0.6 s delay, so a hold that outlived the release would
  // have moved the slider below 1999.
  w.frames(90);
  EXPECT_FLOAT_EQ(Bank::slider->value(), 1999.0f);
  // Leaving the setting form takes the hold buttons off; the next drawing adds them again.
  Bank::Press_back();
  // The frames let the removal take effect before the component is looked for. Opening the form
  // again must then put it back on the same button object.
  w.frames(2);
  EXPECT_EQ(plus->get_component<game::Bank_btn>(), nullptr);
  Bank::Press_detail(7);
  EXPECT_NE(plus->get_component<game::Bank_btn>(), nullptr);
}

}  // namespace
