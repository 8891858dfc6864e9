// Spends killed at every disk step in turn (slow: a child process and two starts a step): a paid
// research, a stat upgrade and a slot opening each run in a child process killed just before its
// n-th write, fsync, rename or remove; after a restart over the same data folder the balances are
// either those of the start or those of the uncut run, and they are the uncut run's exactly when
// the effect (the research running, the level raised, the slot open) holds.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/json_tech.h"
#include "lobby/Lobby_tech.h"
#include "lobby/Lobby_tech_list.h"
#include "lobby/Lobby_upgrade_list.h"
#include "tests/lobby/kill/kill_child.h"
#include "tests/lobby/lobby_world.h"

namespace {

using game::userData;
using kill_test::End;
using lobby_test::LobbyWorld;

struct Balances {
  int gems, ideas;  // ideas counted in pieces
  bool operator==(const Balances&) const = default;
};

Balances read(LobbyWorld& w) { return {w.value("GEM"), w.value("IDEA") * 100 + w.value("IDEA_PIECE")}; }

std::string show(const Balances& b) { return std::to_string(b.gems) + " gems, " + std::to_string(b.ideas) + " pieces"; }

game::Lobby_upgrade_list_item* upgrade_row(int id) {
  auto it = game::Lobby_upgrade_list::trsPool.find(id);
  eng::GameObject* o = it == game::Lobby_upgrade_list::trsPool.end() ? nullptr : it->second.get();
  return o ? o->get_component<game::Lobby_upgrade_list_item>() : nullptr;
}

struct Flow {
  const char* what;
  // Sets the start up in a loaded world and saves it.
  std::function<void(LobbyWorld&)> setup;
  // The spend, as the player's press makes it.
  std::function<eng::Task<void>(LobbyWorld&)> spend;
  // Whether the save holds the spend's effect.
  std::function<bool()> effect;
};

const Flow kFlows[] = {
    {"a paid research",
     [](LobbyWorld& w) {
       userData::set_unlockedTechIds({1});
       w.set_balance("IDEA", game::json_tech::price(1) + 3);
       w.set_balance("IDEA_PIECE", 95);
     },
     [](LobbyWorld&) {
       game::Lobby_tech_list::selectedSlotId = 0;
       return game::Dialog::Press_researchTech(1);
     },
     [] {
       return game::Lobby_tech::State(userData::tech(0)) == game::Lobby_tech::SlotState::Running &&
              userData::unlockedTechIds().empty();
     }},
    {"a stat upgrade",
     [](LobbyWorld& w) {
       userData::set_buff_hp(1);
       w.set_balance("GEM", 100);
       w.set_balance("IDEA_PIECE", 95);
       w.run(game::Lobby_upgrade_list::Show());
       ASSERT_NE(upgrade_row(0), nullptr);
     },
     [](LobbyWorld&) -> eng::Task<void> { co_await upgrade_row(0)->Press(); },
     [] { return userData::buff_hp() == 2; }},
    {"a research slot opening",
     [](LobbyWorld& w) { w.set_balance("GEM", 300); },
     [](LobbyWorld&) -> eng::Task<void> { co_await game::Lobby_tech::UnlockSlot(0, 1, 300); },
     [] { return userData::tech(1).empty() && LobbyWorld::leader_value(0, "unlockedTechSlots") == "1"; }},
};

TEST(SpendKill, AKillAtEveryDiskStepOfASpendLeavesTheSpendWithItsEffectOrNeither) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  int n = 0;
  for (const Flow& flow : kFlows) {
    SCOPED_TRACE(flow.what);
    const std::string base = dir.file("flow-" + std::to_string(n++));
    Balances start{}, uncut{};
    {
      LobbyWorld w(base + "-uncut");
      flow.setup(w);
      ASSERT_TRUE(userData::Save());
      start = read(w);
      ASSERT_FALSE(flow.effect());
      w.run(flow.spend(w));
      w.frames(30);
      uncut = read(w);
      ASSERT_TRUE(flow.effect()) << "the uncut spend has its effect";
    }
    ASSERT_NE(uncut, start);

    constexpr int kMostSteps = 80;
    bool finished = false;
    int killed = 0, with_effect = 0;
    for (int kill_at = 1; kill_at <= kMostSteps && !finished; ++kill_at) {
      SCOPED_TRACE("killed before step " + std::to_string(kill_at));
      const std::string folder = base + "-kill-" + std::to_string(kill_at);
      {
        LobbyWorld w(folder);
        flow.setup(w);
        ASSERT_TRUE(userData::Save());
        ASSERT_EQ(read(w), start);
        const End end = kill_test::run_killed_before(kill_at, [&] {
          auto spend = flow.spend(w);
          for (int i = 0; i < 600 && !spend.done(); ++i) w.frame();
          w.frames(30);
          return spend.done();
        });
        ASSERT_NE(end, End::Failed) << "the child's spend neither ran through nor was killed";
        finished = end == End::Finished;
        killed += end == End::Killed;
      }
      // The next start over what the kill left, and the one after it: the same state.
      for (int restart = 0; restart < 2; ++restart) {
        LobbyWorld again(folder);
        again.frames(30);
        const Balances after = read(again);
        const bool done = flow.effect();
        with_effect += done && restart == 0;
        EXPECT_EQ(after, done ? uncut : start)
            << show(after) << " with" << (done ? "" : "out") << " the effect; the start had " << show(start)
            << ", the uncut run " << show(uncut);
      }
    }
    EXPECT_TRUE(finished) << "more disk steps than the test allows";
    EXPECT_GT(killed, 3) << "the spend's writes were reached";
    EXPECT_GT(with_effect, 0) << "some kill fell after the spend reached the queue";
    EXPECT_LT(with_effect, killed) << "some kill fell before it";
  }
}

}  // namespace
