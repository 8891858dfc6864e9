// Research slots on a fake server clock: start, due time, one completion, completion after a
// restart, the tree walk per leader, collection by effect kind, and the slot unlock.
#include <gtest/gtest.h>

#include <cmath>

#include "data/json_tech.h"
#include "data/userData_defaultValues.h"
#include "lobby/Lobby_tech.h"
#include "lobby/Lobby_tech_item.h"
#include "lobby/Lobby_tech_list.h"
#include "platform/ui/image.h"
#include "tests/lobby/lobby_world.h"
#include "tests/support/log_capture.h"

namespace {

using game::Lobby;
using game::Lobby_tech;
using game::tool;
using game::userData;
using lobby_test::LobbyWorld;

// Starts `id` in slot 0 through its confirmation's buy, with `spare` ideas left over.
void start_through_confirmation(LobbyWorld& w, int id, int spare = 2) {
  userData::set_unlockedTechIds({id});
  w.set_balance("IDEA", game::json_tech::price(id) + spare);
  game::Lobby_tech_list::selectedSlotId = 0;
  w.run(game::Dialog::Press_researchTech(id));
}

struct LifeCase {
  int research;
  int speedLevel;
  float seconds;  // the research time at that speed
  int exp;        // experience the collection gives
  std::function<void(LobbyWorld&)> effect;  // checks the effect, after the collection
};

TEST(ResearchSlots, AResearchStartsRunsCompletesOnceAndPaysItsEffectWhenCollected) {
  const LifeCase cases[] = {
      // The level reached on collection pays row 1 too: 5 ideas, 100 gems and 50 idea pieces.
      {0, 0, 10.0f, 1, [](LobbyWorld& w) { EXPECT_EQ(w.value("GEM"), 100 + 100); }},
      {1, 10, 58.5f, 2, [](LobbyWorld&) { EXPECT_EQ(userData::buff_ap(), 1); }},
      {7, 4, 247.5f, 2, [](LobbyWorld& w) { EXPECT_EQ(w.value("IDEA"), 2 + 5 + 5); }},
      {500, 40, 324.0f, 3, [](LobbyWorld&) { EXPECT_EQ(userData::myUnitIds(), (std::vector<int>{499, 500})); }},
      {1001, 0, 420.0f, 4, [](LobbyWorld&) { EXPECT_EQ(userData::myBaseIds(), (std::vector<int>{1000, 1001})); }},
      {9, 20, 285.0f, 2, [](LobbyWorld&) { EXPECT_EQ(userData::buff_research_speed(), 20 + 2); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("research " + std::to_string(c.research) + " at speed level " + std::to_string(c.speedLevel));
    LobbyWorld w;
    userData::set_buff_research_speed(c.speedLevel);
    const game::DateTime started = game::time::now();
    start_through_confirmation(w, c.research);

    // Started: the slot runs from now, the price is spent, the research left the open list and
    // the start paid its idea pieces.
    EXPECT_EQ(userData::tech(0), tool::StrN(c.research) + "." + tool::DateTimeToStr(started));
    EXPECT_EQ(w.value("IDEA"), 2);
    EXPECT_TRUE(userData::unlockedTechIds().empty());
    EXPECT_EQ(w.value("IDEA_PIECE"), 10);
    EXPECT_FLOAT_EQ(Lobby_tech::TargetTime(c.research), c.seconds);

    // Due half a second early: at 0.6 s left it runs, at 0.5 s it completes, and only once.
    Lobby_tech::SetUI();
    LobbyWorld::advance_clock(c.seconds - 0.6);
    w.frames(3);
    EXPECT_EQ(Lobby_tech::State(userData::tech(0)), Lobby_tech::SlotState::Running);
    LobbyWorld::advance_clock(0.1);
    w.frame();
    EXPECT_EQ(userData::tech(0), "reward." + tool::StrN(c.research));
    w.frames(100);
    EXPECT_EQ(userData::myTechIds(), (std::vector<int>{c.research}));
    EXPECT_EQ(w.value("IDEA_PIECE"), 10 + 25);
    if (game::states::isOpened("rewardResearch")) w.tap("window/layer_fx/fx_rewardResearch/layout/btn_close");
    w.frames(20);  // the popup fades out

    // Collected: experience (here enough for a level), the effect, a free slot.
    Lobby::set_exp(10 - c.exp);
    w.tap("window/lobby/layout/tech/btnTech_0");
    w.frames(120);
    EXPECT_EQ(userData::tech(0), "");
    EXPECT_EQ(userData::levelID_leader(), 1);
    EXPECT_EQ(Lobby::exp(), 0);
    EXPECT_EQ(w.value("IDEA_PIECE"), 35 + 50);
    c.effect(w);
    // The level's popup; then a second tap on the freed slot opens the list instead of paying again.
    ASSERT_TRUE(game::states::isOpened("levelup"));
    w.tap("window/layer_fx/fx_levelup/layout/btn_close");
    w.frames(20);
    w.tap("window/lobby/layout/tech/btnTech_0");
    w.frames(10);
    EXPECT_TRUE(game::states::isOpened(game::Lobby_tech_list::key_RESEARCH_LIST));
    EXPECT_EQ(userData::levelID_leader(), 1);
  }
}

TEST(ResearchSlots, AResearchDueWhileTheGameWasClosedCompletesOnTheFirstLobbyFrameAfterTheRestart) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  {
    LobbyWorld w(dir.path());
    start_through_confirmation(w, 0);
    ASSERT_EQ(Lobby_tech::State(userData::tech(0)), Lobby_tech::SlotState::Running);
  }
  LobbyWorld again(dir.path());
  LobbyWorld::advance_clock(11);
  EXPECT_EQ(Lobby_tech::State(userData::tech(0)), Lobby_tech::SlotState::Running);
  auto show = Lobby::Show();
  ASSERT_TRUE(again.until([] { return game::states::isOpened("lobby"); }));
  again.frame();
  EXPECT_EQ(userData::tech(0), "reward.0");
  EXPECT_EQ(userData::myTechIds(), (std::vector<int>{0}));
  again.run(std::move(show));
}

TEST(ResearchSlots, TheTreeWalkOpensOnlyWhatEachLeaderMayResearch) {
  // Research 2 opens 140 (bound to leader 0), 4 and 502; with 1 not researched yet, 3 stays shut.
  struct Case {
    int leader;
    std::vector<int> opened;
  };
  for (const Case& c : {Case{0, {140, 4, 502}}, Case{1, {4, 502}}}) {
    SCOPED_TRACE("leader " + std::to_string(c.leader));
    LobbyWorld w;
    userData::data_ingame[std::to_string(c.leader)] = game::userData_defaultValues::getLeaderDefaultData();
    userData::set_myLeaderIds({0, 1});
    Lobby::focused_leaderId = c.leader;
    userData::set_myTechIds({0});
    userData::set_unlockedTechIds({1, 2});
    userData::set_tech_0("2." + tool::DateTimeToStr(game::time::now()));
    EXPECT_TRUE(w.run(Lobby_tech::Complete(0, 2)));
    std::vector<int> expected{1};
    expected.insert(expected.end(), c.opened.begin(), c.opened.end());
    EXPECT_EQ(userData::unlockedTechIds(), expected);
    EXPECT_EQ(userData::myTechIds(), (std::vector<int>{0, 2}));
    // A completion raced by another caller completes nothing.
    EXPECT_FALSE(w.run(Lobby_tech::Complete(0, 2)));
    EXPECT_EQ(userData::myTechIds(), (std::vector<int>{0, 2}));
  }
}

TEST(ResearchSlots, ATimeThatReachesZeroCompletesAtOnceWithAFullBar) {
  for (int level : {400, 1000}) {
    SCOPED_TRACE("speed level " + std::to_string(level));
    LobbyWorld w;
    userData::set_buff_research_speed(level);
    start_through_confirmation(w, 0);
    EXPECT_LT(Lobby_tech::TargetTime(0), 0.001f);
    Lobby_tech::SetUI();
    auto* bar = LobbyWorld::ui("window/lobby/layout/tech/btnTech_0/progress/bar")->get_component<eng::Image>();
    w.frame();
    EXPECT_EQ(userData::tech(0), "reward.0");
    EXPECT_TRUE(std::isfinite(bar->fill_amount));
  }
}

TEST(ResearchSlots, AStartTimeThatDoesNotReadIsRepairedOnceAndSaved) {
  LobbyWorld w;
  test::LogCapture log;
  userData::set_tech_0("1.garbage");
  Lobby_tech::SetUI();
  w.frames(100);
  EXPECT_EQ(log.count({"error str time", "1.garbage"}), 1);
  EXPECT_EQ(userData::tech(0), "1." + tool::DateTimeToStr(game::time::now()));
  LobbyWorld::advance_clock(60);
  w.frames(2);
  EXPECT_EQ(userData::tech(0), "reward.1");
}

TEST(ResearchSlots, AnUnlistedEffectKindFreesItsSlotAndPaysItsExperienceOnce) {
  LobbyWorld w;
  nlohmann::json rows = nlohmann::json::array({{{"id", "900"}, {"use", "1"}, {"effect", "laser.3"}, {"time", "5"},
                                                 {"price", "0"}, {"exp", "8"}, {"up", ""}, {"down", ""},
                                                 {"category", "tech"}, {"age", "AD 100"}}});
  game::json_tech::Load(rows);
  userData::set_tech_0("reward.900");
  test::LogCapture log;
  for (int i = 0; i < 3; ++i) {
    w.tap("window/lobby/layout/tech/btnTech_0");
    w.frames(30);
  }
  EXPECT_EQ(userData::tech(0), "");
  EXPECT_EQ(Lobby::exp(), 4);
  EXPECT_EQ(log.count({"unknown effect kind", "laser"}), 1);
}

TEST(ResearchSlots, ALockedSlotOpensForItsPriceAndRefusesOneGemLess) {
  struct Case {
    int gems;
    bool confirms;
  };
  for (const Case& c : {Case{299, false}, Case{300, true}}) {
    SCOPED_TRACE(std::to_string(c.gems) + " gems");
    LobbyWorld w;
    w.set_balance("GEM", c.gems);
    // The price label may read anything; the price comes from the setting.
    game::v::label_at(LobbyWorld::ui("window/lobby"), "layout/tech/btnTech_1/btn/t")->set_text("locked");
    w.tap("window/lobby/layout/tech/btnTech_1");
    w.frames(30);
    EXPECT_EQ(game::Dialog::isOpen(), c.confirms);
    EXPECT_EQ(game::Toast::isShow, !c.confirms);
    if (!c.confirms) {
      EXPECT_EQ(userData::tech(1), "lock");
      continue;
    }
    EXPECT_EQ(LobbyWorld::text("dialog/layout/btns/btn_buy/t_price"), "300");
    w.tap("dialog/layout/btns/btn_buy");
    w.frames(30);
    EXPECT_EQ(userData::tech(1), "");
    EXPECT_EQ(LobbyWorld::leader_value(0, "unlockedTechSlots"), "1") << "the opening is recorded with the slot";
    EXPECT_EQ(w.value("GEM"), 0);
    EXPECT_FALSE(game::Dialog::isOpen());
  }
}

TEST(ResearchSlots, AResearchWrittenIntoANeverOpenedSlotNeitherCompletesNorPaysAfterARestart) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  int pieces = 0;
  {
    LobbyWorld w(dir.path());
    pieces = w.value("IDEA_PIECE");
    // Due long ago, in slot 1, which was never bought.
    userData::data_ingame["0"]["tech_1"] = "0." + tool::DateTimeToStr(game::time::now() - std::chrono::hours(48));
    ASSERT_TRUE(userData::Save());
  }
  test::LogCapture log;
  LobbyWorld again(dir.path());
  again.frames(120);
  EXPECT_EQ(userData::tech(1), "lock");
  EXPECT_TRUE(userData::myTechIds().empty());
  EXPECT_EQ(again.value("IDEA_PIECE"), pieces);
  EXPECT_TRUE(log.has({"SAVE VALUE REFUSED", "tech_1"})) << log.dump();
}

TEST(ResearchSlots, AResearchBuyWithTooFewIdeasStartsNothingAndSaysWhy) {
  LobbyWorld w;
  userData::set_unlockedTechIds({1});
  w.set_balance("IDEA", 1);
  game::Lobby_tech_list::selectedSlotId = 0;
  game::Dialog::Show_researchTech(1);
  w.run(game::Resource::Decrease("IDEA", 1));  // spent elsewhere while the dialog was up
  w.tap("dialog/layout/btns/btn_buy");
  w.frames(30);
  EXPECT_EQ(userData::tech(0), "");
  EXPECT_EQ(userData::unlockedTechIds(), (std::vector<int>{1}));
  EXPECT_EQ(LobbyWorld::text("dialog/layout/t_desc"), game::json::strUI(118));
  // The guard is clear: a second try runs (and is refused again) rather than being ignored.
  EXPECT_FALSE(game::Dialog::isPress_researchTech);
}

TEST(ResearchSlots, AResearchNameIsShownAsWrittenNotReadAsMarkup) {
  LobbyWorld w;
  game::Dialog::Show_researchTech(0);
  EXPECT_FALSE(game::Dialog::t_desc->rich_text());
  game::Dialog::Show_alert("<b>plain</b>");
  EXPECT_TRUE(game::Dialog::t_desc->rich_text());
}

}  // namespace
