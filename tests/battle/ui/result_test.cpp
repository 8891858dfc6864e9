// The result window over clear and fail, first clear and repeat: the bonus row, the more-gems
// payment (once), the unlock, the map selection, the best wave, the experience and the save.
#include <gtest/gtest.h>

#include <stdexcept>

#include "battle/IngamePlayTimer.h"
#include "platform/io/app_paths.h"
#include "platform/ui/label.h"
#include "tests/battle/ui/battle_ui.h"

namespace {

using namespace game;

// One finished battle: the account's maps and the battle's tally go in, and the rest is what the
// window must show, pay and store.
struct Case {
  const char* name;
  const char* type;
  const char* maps;  // the account's map list: id*state, "c" cleared, else the best wave
  int map;
  int gems, wave;
  // What the window shows and pays.
  bool bonusRow;
  int bonusPaid;
  int moreGemLabel;  // 0: no button
  int exp;
  const char* banner;
  int bestWaveAfter;  // -1: the map is cleared (no best wave kept)
  bool nextUnlocked;
};

// Experience is (map + 1) x wave x the factor of the map, truncated, with the cleared maps counted
// before this battle's clear: map 3 at wave 12 with five cleared gives 48 x 0.4 = 19.2, so 19. A
// loss at wave 1 earns none. A first clear pays half the gathered gems, 31 giving 15. The button
// offers the gathered gems, plus that half on any clear: 31 + 15 = 46, but 7 after a loss with 7.
const Case kCases[] = {
    {"first clear of map 0", "clear", "0*0", 0, 31, 8, true, 15, 46, 8, "title_clear", -1, true},
    {"repeat clear of map 3 with five cleared", "clear", "0*c.1*c.2*c.3*c.4*c.5*0", 3, 31, 12, false, 0, 46, 19,
     "title_clear", -1, true},
    {"clear of the frontier map 5", "clear", "0*c.1*c.2*c.3*c.4*c.5*0", 5, 0, 12, true, 0, 0, 72, "title_clear", -1, true},
    {"loss past the best wave of an open map", "fail", "0*c.1*3", 1, 7, 5, false, 0, 7, 10, "title_newRecord", 5, false},
    {"loss below the best wave", "fail", "0*c.1*9", 1, 0, 5, false, 0, 0, 10, "title_fail", 9, false},
    {"loss at the first wave", "fail", "0*0", 0, 0, 1, false, 0, 0, 0, "title_newRecord", 1, false},
    {"loss on a cleared map", "fail", "0*c.1*0", 0, 3, 6, false, 0, 3, 3, "title_fail", -1, true},
    // A map past the cleared list (never reached by unlocking in order) earns the full share.
    {"loss on a map past the cleared count", "fail", "0*c.1*c.7*0", 7, 0, 3, false, 0, 0, 24, "title_newRecord", 3, false},
};

class ResultWindow : public testing::TestWithParam<Case> {
 protected:
  // Writes the account and the tally a battle would have left, then replaces the steps that leave
  // the window with counters. The play time of 125.4 seconds must read as 2m 5s, the fraction
  // dropped.
  void SetUp() override {
    const Case& c = GetParam();
    userData::data_outgame["MAPS"] = c.maps;
    userData::set_selectedMapId(c.map);
    Result::calls().StageManager_End = [this] { ++ended; };
    Result::calls().Lobby_Show = [this] { ++lobbies; };
    Result::calls().Show_rewardResource = [this](const std::string& type, int n) { popups.push_back(type + " " + std::to_string(n)); };
    Result::gatherGems = c.gems;
    Result::gatherCoins = 250;
    Result::_killCount = 40;
    Result::maxWave = c.wave;
    v::trSystem()->add_component<IngamePlayTimer>()->playTime = 125.4f;
  }
  // The window opens through a task that waits on the wallet, so the wallet is pumped until the
  // task is done; checks made earlier could see a half-filled window.
  void show() {
    eng::Task<void> t = Result::Show_task(GetParam().type);
    ASSERT_TRUE(w.money.fake->pump_until([&] { return t.done(); }));
  }
  eng::GameObject* node(const std::string& p) { return Result::tr->find(p); }
  int gems() {
    eng::Task<int> t = Resource::getValue("GEM");
    w.money.fake->pump_until([&] { return t.done(); });
    return t.result();
  }

  test::BattleUi w;
  int ended = 0, lobbies = 0;
  std::vector<std::string> popups;
};

TEST_P(ResultWindow, ShowsPaysAndReturnsAsTheBattleEnded) {
  const Case& c = GetParam();
  const int expBefore = userData::exp_leader();
  show();
  ASSERT_TRUE(Result::isOpen());
  EXPECT_EQ(states::stateScene, "result");
  // Going through all three titles proves that the expected one is on and the other two are off.
  for (const char* b : {"title_clear", "title_fail", "title_newRecord"})
    EXPECT_EQ(node(std::string("layout/") + b)->active_self(), std::string(b) == c.banner) << b;
  EXPECT_EQ(node("layout/info/resource_clear")->active_self(), c.bonusRow);
  if (c.bonusRow) {
    EXPECT_EQ(test::GameUi::text(Result::tr.get(), "layout/info/resource_clear/t_gemValue"), std::to_string(c.bonusPaid));
  }
  // Opening the window pays the first-clear bonus alone. The gems gathered in the battle are not
  // paid again here; they only set what the button offers.
  EXPECT_EQ(gems(), c.bonusPaid);
  eng::GameObject* more = node("layout/btns/btn_moreGem");
  EXPECT_EQ(more->active_self(), c.moreGemLabel > 0);
  if (c.moreGemLabel > 0) {
    EXPECT_NE(test::GameUi::text(more, "t").find(std::to_string(c.moreGemLabel)), std::string::npos) << test::GameUi::text(more, "t");
  }
  EXPECT_EQ(test::GameUi::text(Result::tr.get(), "layout/info/exp/t_value"), std::to_string(c.exp));
  EXPECT_EQ(test::GameUi::text(Result::tr.get(), "layout/t_wave"), std::to_string(c.wave));
  EXPECT_EQ(test::GameUi::text(Result::tr.get(), "layout/info/playtime/t_value"), "2m 5s");
  // The experience is credited with the result and saved with it.
  EXPECT_EQ(userData::exp_leader(), expBefore + c.exp);
  EXPECT_TRUE(eng::fs::exists(eng::AppPaths::join(w.money.dir(), "saveData/queue_gamedata.json")));
  const std::vector<int> cleared = userData::clearedMapIds();
  const bool isCleared = std::find(cleared.begin(), cleared.end(), c.map) != cleared.end();
  if (c.bestWaveAfter < 0) {
    EXPECT_TRUE(isCleared);
  } else {
    // A worse run must not lower the record: with 9 stored, a loss at wave 5 leaves 9.
    EXPECT_EQ(userData::maxReachedWave(), c.bestWaveAfter);
  }
  const std::vector<int> unlocked = userData::unlockedMapIds();
  EXPECT_EQ(std::find(unlocked.begin(), unlocked.end(), c.map + 1) != unlocked.end(), c.nextUnlocked);

  if (c.moreGemLabel > 0) {
    // Both tasks are started before the wallet is pumped, so the second press arrives while the
    // first is still waiting. The third comes after payment. Together they may add the button's
    // amount only once.
    eng::Task<void> a = Result::Press_moreGem();
    eng::Task<void> b = Result::Press_moreGem();  // a second tap while the first pays
    w.money.fake->pump_until([&] { return a.done() && b.done(); });
    eng::Task<void> again = Result::Press_moreGem();
    w.money.fake->pump_until([&] { return again.done(); });
    EXPECT_EQ(gems(), c.bonusPaid + c.moreGemLabel) << "the button pays what it reads, once";
    EXPECT_FALSE(more->active_self());
  }

  Result::Press_close();
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(lobbies, 1);
  EXPECT_FALSE(Result::isOpen());
  EXPECT_EQ(userData::exp_leader(), expBefore + c.exp) << "the close does not pay the experience again";
  // A clear moves the selection on to the next map; a loss leaves it for another try.
  EXPECT_EQ(userData::selectedMapId(), std::string(c.type) == "clear" ? c.map + 1 : c.map);
  // The tally is static, so closing must empty it or the next battle would start with these gems
  // and waves.
  EXPECT_EQ(Result::gatherGems, 0);
  EXPECT_EQ(Result::maxWave, 0);
}

// Test names may hold only letters, digits and underscores, so the row's other characters are
// replaced: "first clear of map 0" becomes first_clear_of_map_0. The cast matters because isalnum
// is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Table, ResultWindow, testing::ValuesIn(kCases), [](const auto& info) {
  std::string n = info.param.name;
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
});

TEST(ResultFaults, AFailingStepIsLoggedAndTheWindowStillOpensWithItsWayBack) {
  test::BattleUi w;
  int lobbies = 0;
  // Two separate steps throw, so the task must get past both and finish; the close button must
  // still lead to the lobby.
  Result::calls().UniqueIds_Reset = [] { throw std::runtime_error("registry gone"); };
  Result::calls().Rank_Post = [] { throw std::runtime_error("no leaderboard"); };
  Result::calls().Lobby_Show = [&] { ++lobbies; };
  Result::maxWave = 3;
  eng::Task<void> t = Result::Show_task("fail");
  ASSERT_TRUE(w.money.fake->pump_until([&] { return t.done(); }));
  EXPECT_TRUE(Result::isOpen());
  Result::Press_close();
  EXPECT_EQ(lobbies, 1);
}

TEST(ResultFaults, AMoreGemsPaymentThatThrowsLeavesTheButtonLiveAndPaysOnceOnTheRetry) {
  test::BattleUi w;
  int attempts = 0;
  // This lambda is not a coroutine, so the first attempt throws from the call itself, before any
  // task exists. The second attempt pays through the real wallet.
  Result::calls().pay_gems = [&](int n) -> eng::Task<bool> {
    ++attempts;
    if (attempts == 1) throw std::runtime_error("wallet down");
    return Resource::Increase("GEM", n);
  };
  Result::gatherGems = 7;
  Result::maxWave = 2;
  eng::Task<void> t = Result::Show_task("fail");
  ASSERT_TRUE(w.money.fake->pump_until([&] { return t.done(); }));
  eng::Task<void> first = Result::Press_moreGem();
  w.money.fake->pump_until([&] { return first.done(); });
  // Were the guard left set by the exception, the retry below would be taken for a second tap and
  // pay nothing.
  EXPECT_FALSE(Result::isPress_moreGem) << "the guard clears";
  EXPECT_TRUE(Result::trMoreGem->active_self()) << "the unpaid button stays";
  eng::Task<void> second = Result::Press_moreGem();
  w.money.fake->pump_until([&] { return second.done(); });
  eng::Task<int> gems = Resource::getValue("GEM");
  w.money.fake->pump_until([&] { return gems.done(); });
  // Two attempts, one payment: the balance is the 7 gathered gems, and only then does the button
  // go.
  EXPECT_EQ(gems.result(), 7);
  EXPECT_FALSE(Result::trMoreGem->active_self());
  EXPECT_EQ(attempts, 2);
}

TEST(ResultFaults, TheFactorOfAMapPastTheClearedListIsTheFullShare) {
  // The factor depends on how far the map lies behind the cleared count: level with it gives 1,
  // one behind 0.5, two behind 0.4. Map 9 with two cleared lies ahead, so it is held at 1.
  EXPECT_FLOAT_EQ(Result::ExpFactor(0, 0), 1.0f);
  EXPECT_FLOAT_EQ(Result::ExpFactor(0, 1), 0.5f);
  EXPECT_FLOAT_EQ(Result::ExpFactor(1, 1), 1.0f);
  EXPECT_NEAR(Result::ExpFactor(3, 5), 0.4f, 1e-6f);
  EXPECT_FLOAT_EQ(Result::ExpFactor(9, 2), 1.0f);
}

}  // namespace
