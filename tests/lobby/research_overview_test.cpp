// The research overview and tree view over the real templates and tables: the three groups and
// their headers, the entries' states and requirements, the one-off reward, the badge, the tabs and
// walking the tree.
#include <gtest/gtest.h>

#include "data/json_tech.h"
#include "kit/states.h"
#include "lobby/MyResearch.h"
#include "lobby/MyResearch_tree.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "tests/lobby/windows_world.h"

namespace {

using game::MyResearch;
using game::MyResearch_tap;
using game::MyResearch_tree;
using game::Resource;
using game::userData;
using test::LobbyWorld;

// at() throws for an id that has no entry, such as 499 or 1000, so a wrong id fails at once
// instead of giving a null pointer.
eng::GameObject* entry(int id) { return MyResearch::trsPool.at(game::tool::StrN(id)).get(); }
// The items node is the parent of a group's entries and also holds the group's header, so the
// tests use it both to place an entry and to read the counts.
eng::GameObject* group_items(const std::string& g) {
  return LobbyWorld::ui("window/myResearch/layout/scrollView/viewport/content/" + g + "/items");
}

// A research with a gem reward, one with an idea reward, and one that needs two others.
struct Picks {
  // A value of -1 means that the table has no research of that kind. SetUp asserts on it before
  // the ids are used.
  int gem = -1, idea = -1, two_needs = -1;
};
// Takes the first match of each kind in table order, so the tests do not depend on fixed research
// ids. Rows 499 and 1000 are passed over because they have no entry to look at.
Picks picks() {
  Picks p;
  for (const auto& [sid, r] : game::json_tech::data()) {
    const int id = game::tool::ToInt(sid);
    if (sid == "499" || sid == "1000") continue;
    // Each reward pick demands that the other reward column is empty. The gem and idea picks are
    // therefore two different researches, and a payment can be checked in one currency alone.
    if (p.gem < 0 && game::tool::ToInt(r.text("reward_gem")) > 0 && r.text("reward_idea").empty()) p.gem = id;
    if (p.idea < 0 && game::tool::ToInt(r.text("reward_idea")) > 0 && r.text("reward_gem").empty()) p.idea = id;
    // Rows with a text in the limit column are left out, so that the pick depends on its needed
    // researches only.
    if (p.two_needs < 0 && game::json_tech::up(id).size() >= 2 && r.text("limit").empty()) p.two_needs = id;
  }
  return p;
}

// Sets up one save with all three states in it: three researched, one open and the rest locked.
// The research with two needs stays locked because only the first need is met. The counts in the
// tests below follow from this.
class Overview : public ::testing::Test {
 protected:
  LobbyWorld w;
  Picks p;
  int open = -1;
  void SetUp() override {
    LobbyWorld::new_save();
    userData::data_outgame["IS_TUTORIAL"] = "1";
    p = picks();
    ASSERT_GE(p.gem, 0);
    ASSERT_GE(p.idea, 0);
    ASSERT_GE(p.two_needs, 0);
    // Researched: the gem and idea researches and the first need of the third; open: research 0.
    const int need0 = game::json_tech::up(p.two_needs)[0];
    userData::set_myTechIds({p.gem, p.idea, need0});
    // The open research is the first row that is none of the picks and not the researched need, so
    // giving it that state does not disturb the others.
    for (const auto& [sid, r] : game::json_tech::data()) {
      const int id = game::tool::ToInt(sid);
      if (sid != "499" && sid != "1000" && id != p.gem && id != p.idea && id != need0 && id != p.two_needs) {
        open = id;
        break;
      }
    }
    // The save is complete before Pre and SetUI run, because SetUI sorts the entries into their
    // groups from it.
    userData::set_unlockedTechIds({open});
    MyResearch::Pre();
    MyResearch::SetUI();
  }
};

TEST_F(Overview, EntriesStandInTheirGroupsWithTheHeadersCounts) {
  EXPECT_EQ(MyResearch::trsPool.size(), game::json_tech::data().size() - 2) << "rows 499 and 1000 have no entry";
  EXPECT_EQ(entry(p.gem)->parent(), group_items("complete"));
  EXPECT_EQ(entry(open)->parent(), group_items("unlock"));
  EXPECT_EQ(entry(p.two_needs)->parent(), group_items("lock"));
  const int n = static_cast<int>(game::json_tech::data().size());
  EXPECT_EQ(LobbyWorld::text(group_items("complete"), "tap/t"), game::json::strUI(2000) + " : 3 / " + game::tool::StrN(n));
  EXPECT_EQ(LobbyWorld::text(group_items("unlock"), "tap/t"), game::json::strUI(2001) + " : 1");
  // The header counts table rows, not entries: n less three researched and one open. With 100
  // rows, say, it reads 96, although rows 499 and 1000 among them have no entry.
  EXPECT_EQ(LobbyWorld::text(group_items("lock"), "tap/t"), game::json::strUI(2002) + " : " + game::tool::StrN(n - 4));
}

TEST_F(Overview, EachStateShowsItsParts) {
  eng::GameObject* done = entry(p.gem);
  // A researched entry whose reward has not been taken shows the reward button in place of the
  // completed mark. The mark replaces the button only once the reward is collected.
  EXPECT_TRUE(LobbyWorld::active(done, "layout/btn_reward"));
  EXPECT_EQ(LobbyWorld::text(done, "layout/btn_reward/t_value"), game::json_tech::reward_gem(p.gem));
  EXPECT_EQ(LobbyWorld::text(done, "layout/btn_reward/t"), game::json::strUI(2004));
  EXPECT_FALSE(LobbyWorld::active(done, "layout/completed"));
  EXPECT_TRUE(LobbyWorld::active(done, "layout/sprite/t_age"));
  EXPECT_EQ(LobbyWorld::text(done, "layout/sprite/t_age"), game::json_tech::age(p.gem));

  eng::GameObject* open_entry = entry(open);
  EXPECT_TRUE(LobbyWorld::active(open_entry, "layout/incompleted"));
  EXPECT_EQ(LobbyWorld::text(open_entry, "layout/incompleted/t"), game::json::strUI(2017));
  EXPECT_FALSE(LobbyWorld::active(open_entry, "layout/btn_reward"));
  EXPECT_FALSE(LobbyWorld::active(open_entry, "layout/lock"));

  eng::GameObject* locked = entry(p.two_needs);
  EXPECT_TRUE(LobbyWorld::active(locked, "layout/lock"));
  EXPECT_EQ(LobbyWorld::text(locked, "layout/lock/t"), game::json::strUI(2002));
  EXPECT_TRUE(LobbyWorld::active(locked, "layout/sprite/icon/lock"));
  EXPECT_FALSE(LobbyWorld::active(locked, "layout/sprite/t_age"));
  const std::vector<int> need = game::json_tech::up(p.two_needs);
  const std::string text = LobbyWorld::text(locked, "layout/need/t");
  // rfind at position 0 checks how the text begins: the heading in small type, then the first need
  // in dark grey because it is researched. The second need follows in red because it is not.
  EXPECT_EQ(text.rfind("<size=18>- " + game::json::strUI(129) + " -</size>\n<color=#444444>" +
                           game::json_tech::name(need[0]) + "</color>", 0), 0u) << text;
  EXPECT_NE(text.find("\n<color=#ff4444>" + game::json_tech::name(need[1]) + "</color>"), std::string::npos) << text;
}

TEST_F(Overview, AResearchedRewardIsPaidOnceAndMovesTheEntryLast) {
  // The balance is read before the presses, so the test compares the change and does not depend on
  // what a new save starts with.
  const int before = w.finish(Resource::getValue("GEM"));
  const int reward = game::tool::ToInt(game::json_tech::reward_gem(p.gem));
  ASSERT_GT(reward, 0);
  w.frames(2);  // the entries wire their buttons when they first run
  auto* item = entry(p.gem)->get_component<game::MyResearch_item>();
  // Both presses are started before either is waited for, like a quick double tap. Only one of
  // them may pay, so the balance must grow by one reward and the id must be recorded once.
  auto first = item->Press_reward();
  auto second = item->Press_reward();
  w.finish(std::move(first));
  w.finish(std::move(second));
  EXPECT_EQ(w.finish(Resource::getValue("GEM")), before + reward);
  EXPECT_EQ(userData::myTechRewardedIds(), std::vector<int>{p.gem});
  EXPECT_TRUE(LobbyWorld::active(entry(p.gem), "layout/completed"));
  EXPECT_FALSE(LobbyWorld::active(entry(p.gem), "layout/btn_reward"));
  MyResearch::SetUI();
  eng::GameObject* items = group_items("complete");
  // The order changes when SetUI runs again, and a collected entry goes behind those that still
  // have a reward to take.
  EXPECT_EQ(items->child(items->child_count() - 1), entry(p.gem)) << "a collected entry stands last";
  // Pressed again after the refresh: nothing more.
  w.finish(entry(p.gem)->get_component<game::MyResearch_item>()->Press_reward());
  EXPECT_EQ(w.finish(Resource::getValue("GEM")), before + reward);
}

TEST_F(Overview, TheRewardStaysWithTheLeaderItWasPressedForWhenThePanelPagesDuringThePayment) {
  LobbyWorld::add_leader(2);
  w.frames(2);
  // Holds the wallet's real answer back for five frames. This keeps the payment unfinished long
  // enough for the panel to change leader in between.
  w.fake->set_reply(eng::BackendCall::WalletGetAll, eng::FakeReply::delegate().after_frames(5));
  // The press is kept as a running task instead of being finished at once. It is still under way
  // when the entries are rebuilt, so it must remember its leader and not look up the focused one
  // at the end.
  auto press = entry(p.idea)->get_component<game::MyResearch_item>()->Press_reward();
  // The panel pages to leader 2 while the ideas are paid, and rebuilds the entries.
  game::Lobby::focused_leaderId = 2;
  MyResearch::Refresh_items();
  w.finish(std::move(press));
  w.fake->clear_reply(eng::BackendCall::WalletGetAll);
  // The rewarded list is read for the focused leader. It is checked first while leader 2 is in
  // focus, and again after the focus returns to leader 0, who must hold the reward.
  EXPECT_TRUE(userData::myTechRewardedIds().empty()) << "leader 2 took nothing";
  game::Lobby::focused_leaderId = 0;
  EXPECT_EQ(userData::myTechRewardedIds(), std::vector<int>{p.idea});
}

TEST_F(Overview, TheBadgeShowsWhileAResearchedRewardIsOpen) {
  eng::GameObject* badge = MyResearch::obj_badgeNew.get();
  ASSERT_NE(badge, nullptr) << "the lobby's research button has its badge";
  MyResearch::Check_new();
  EXPECT_TRUE(badge->active_self());
  // Marks all three researched ids as rewarded, including the need, so that no reward is left open
  // and the badge has to go.
  userData::set_myTechRewardedIds({p.gem, p.idea, game::json_tech::up(p.two_needs)[0]});
  MyResearch::Check_new();
  EXPECT_FALSE(badge->active_self());
}

TEST_F(Overview, TheTabsShowOneGroupAndHighlightTheirButton) {
  MyResearch::Show();
  w.frames(30);
  EXPECT_TRUE(game::states::isOpened(MyResearch::key_MY_RESEARCH));
  EXPECT_EQ(MyResearch_tap::selectedTap, "complete") << "something is researched";
  // The overview opens on the complete tab, so the order starts elsewhere and comes back to it at
  // the end. This way each tap has to change the tab.
  for (const std::string tab : {"unlock", "lock", "complete"}) {
    SCOPED_TRACE(tab);
    w.tap(LobbyWorld::ui("window/myResearch/layout/tap/btn_tap_" + tab));
    EXPECT_EQ(MyResearch_tap::selectedTap, tab);
    for (const std::string g : {"complete", "unlock", "lock"}) {
      // After each tap all three groups and all three button highlights are checked, so a tab that
      // opens without closing the previous one is caught.
      EXPECT_EQ(LobbyWorld::active(LobbyWorld::ui("window/myResearch/layout/scrollView/viewport/content"), g), g == tab);
      EXPECT_EQ(LobbyWorld::active(LobbyWorld::ui("window/myResearch/layout/tap"), "btn_tap_" + g + "/color"), g == tab);
    }
  }
  MyResearch::Press_close();
  EXPECT_FALSE(game::states::isOpened(MyResearch::key_MY_RESEARCH));
}

TEST_F(Overview, TheTreeShowsAResearchWithWhatItNeedsAndOpensAndATapRecentresIt) {
  MyResearch::Show();
  // The tree centres on this id when it is shown, so it has to be set before Show.
  MyResearch_tree::selectedTechId = p.two_needs;
  MyResearch_tree::Show();
  EXPECT_TRUE(game::states::isOpened(MyResearch_tree::key));
  EXPECT_FALSE(game::states::isOpened(MyResearch::key_MY_RESEARCH)) << "the tree closes the overview";
  w.frames(2);
  eng::GameObject* up = MyResearch_tree::trItems_up.get();
  const std::vector<int> need = game::json_tech::up(p.two_needs);
  // Rebuilding the lists can leave old items among the children, marked for destruction but not
  // yet gone. Counting them would mix the old research's items with the new ones.
  auto live = [](eng::GameObject* parent) {
    std::vector<eng::GameObject*> out;
    for (const auto& c : parent->children())
      if (!c->pending_destroy() && c->active_self()) out.push_back(c.get());
    return out;
  };
  // This is an assert because the lines below index into the list, and a shorter one would be read
  // past its end.
  ASSERT_EQ(live(up).size(), need.size());
  EXPECT_EQ(live(up)[0]->name(), game::tool::StrN(need[0]));
  auto* l0 = game::v::label_at(live(up)[0], "t");
  auto* l1 = game::v::label_at(live(up)[1], "t");
  // The green channel alone tells the two colours apart: white has it at 1 and red at 0.
  EXPECT_EQ(l0->color.g, 1.0f) << "a researched requirement is white";
  EXPECT_EQ(l1->color.g, 0.0f) << "one not researched is red";
  EXPECT_TRUE(MyResearch_tree::trLock->active_self());
  EXPECT_TRUE(MyResearch_tree::trArrow_up->active_self());

  // A tap on the unresearched requirement re-centres the view on it and rebuilds both lists.
  const int target = need[1];
  w.tap(live(up)[1]);
  w.frames(1);
  EXPECT_EQ(MyResearch_tree::t_name->text(), game::json_tech::name(target));
  EXPECT_EQ(live(up).size(), game::json_tech::up(target).size());
  // A research that needs nothing has an empty upper list, and the arrow above it must then be
  // hidden.
  EXPECT_EQ(MyResearch_tree::trArrow_up->active_self(), !game::json_tech::up(target).empty());
  EXPECT_EQ(live(MyResearch_tree::trItems_down.get()).size(), game::json_tech::down(target).size());

  // Closing it returns to the overview.
  MyResearch_tree::Press_close();
  EXPECT_FALSE(game::states::isOpened(MyResearch_tree::key));
  EXPECT_TRUE(game::states::isOpened(MyResearch::key_MY_RESEARCH));
}

TEST_F(Overview, ARebuildForAnotherLeaderShowsThatLeadersResearches) {
  LobbyWorld::add_leader(2);
  // Only the focus is moved. Refresh_items has to read the state of leader 2 from the save,
  // although the entries were built for leader 0.
  game::Lobby::focused_leaderId = 2;
  MyResearch::Refresh_items();
  w.frames(1);
  // A new leader has researched nothing and has research 0 open.
  EXPECT_EQ(entry(p.gem == 0 ? p.idea : p.gem)->parent(), group_items("lock"));
  EXPECT_EQ(entry(0)->parent(), group_items("unlock"));
  // What leader 0 had open is locked for leader 2, since open researches are kept for each leader
  // separately.
  EXPECT_EQ(entry(open)->parent(), group_items("lock"));
}

}  // namespace
