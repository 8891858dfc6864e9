// The wave controller: entries on their second, one start a frame, spawn spacing by speed, the
// end check with a risen zombie, and the skip for gems.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/Wave.h"
#include "data/Resource.h"
#include "data/json_map.h"
#include "platform/core/time.h"
#include "platform/ui/label.h"
#include "tests/battle/battle_support.h"

namespace {

using game::Units;
using game::Wave;

Wave* wave() { return game::v::trSystem()->get_component<Wave>(); }

TEST(Waves, EntriesDueTogetherStartOnConsecutiveFrames) {
  test::BattleWorld w;
  test::StartBattle(w);
  Wave* wv = wave();
  ASSERT_NE(wv, nullptr);
  // Both entries are due once the wave clock passes 3 s.
  wv->timer = 5;
  ASSERT_EQ(wv->data.size(), 2u);
  w.frame();
  EXPECT_EQ(wv->data.size(), 1u);
  w.frame();
  EXPECT_TRUE(wv->data.empty());
  EXPECT_FALSE(wv->isPlay);
}

struct SpacingCase {
  float speed;
  double realSecondsBetween;
};

TEST(Waves, SpawnSpacingShrinksWithTheSquareOfTheSpeed) {
  const SpacingCase table[] = {{1, 1.0}, {2, 0.25}, {0.75f, 1.0 / (0.75 * 0.75)}};
  for (const auto& c : table) {
    SCOPED_TRACE(c.speed);
    test::BattleWorld w;
    test::StartBattle(w);
    eng::Time::set_time_scale(c.speed);
    // The first entry: two enemies, one second apart in wave time.
    std::vector<double> at;
    size_t seen = Units::pool_enemy.size();
    const double t0 = eng::Time::unscaled_time();
    for (int i = 0; i < 60 * 6 && at.size() < 2; ++i) {
      w.frame();
      if (Units::pool_enemy.size() > seen) {
        at.push_back(eng::Time::unscaled_time() - t0);
        seen = Units::pool_enemy.size();
      }
    }
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[1] - at[0], c.realSecondsBetween, 1.5 / 60);
    eng::Time::set_time_scale(1);
  }
}

TEST(Waves, ARisenZombieHoldsTheWaveUntilItIsGoneAndIsNotCounted) {
  test::BattleWorld w;
  test::StartBattle(w);
  Wave* wv = wave();
  wv->data.clear();
  wv->isPlay = false;
  wv->targetKillCount = 0;
  game::Unit* zombie = Units::Make_newUnit(1, 499)->get_component<game::Unit>();
  w.frames(3);
  EXPECT_EQ(wv->levelId, 0);
  zombie->Die(nullptr);
  EXPECT_EQ(wv->killCount(), 0);
  w.frames(2);
  EXPECT_EQ(wave()->levelId, 1);
}

struct SkipCase {
  int level;
  int gems;
  bool skips;
};

TEST(Waves, ASkipCostsTwoGemsALevelPlusTwoAndPaysCoinsOrIsRefused) {
  const SkipCase table[] = {{0, 2, true}, {0, 1, false}};
  for (const auto& c : table) {
    SCOPED_TRACE(std::to_string(c.level) + " with " + std::to_string(c.gems) + " gems");
    test::BattleWorld w;
    w.set_wallet({{"GE", c.gems}});
    test::StartBattle(w);
    Wave* wv = wave();
    const int coins = game::StageManager::coin();
    EXPECT_EQ(wv->cost_skipWave(), c.level * 2 + 2);
    auto skip = wv->Skip();
    // The field clears while the payment is out: the end check waits for the skip.
    for (auto& [id, u] : std::map<int, game::Unit*>(Units::pool_enemy)) u->Keep();
    w.until([&] { return skip.done(); }, 5);
    ASSERT_TRUE(skip.done());
    EXPECT_EQ(wave()->levelId, c.skips ? 1 : 0);
    EXPECT_EQ(game::StageManager::coin() - coins, c.skips ? 20 : 0);
    EXPECT_EQ(w.run(game::Resource::getValue("GEM")), c.skips ? 0 : c.gems);
  }
}

struct EntryCase {
  const char* what;
  const char* count;
  const char* unitId;
  const char* alert;
  int mapId;
  bool hasCount, hasEnemy;
  int count_;
  Wave::Alert expect;
};

TEST(Waves, AnEntryIsReadOnceIntoItsCountItsEnemyOnTheMapAndItsAlert) {
  // Wave unit 1 is enemy 0 on maps 0 and 1 of the fixture and names none elsewhere.
  const EntryCase table[] = {
      {"a toast wins over a skip in one alert text", "2", "1", "skip alert", 0, true, true, 2, Wave::Alert::toast},
      {"an empty count spawns nothing but still shows the skip", "", "1", "skip", 1, false, true, 0,
       Wave::Alert::showSkip},
      {"an unknown wave unit names no enemy", "3", "9", "hide", 0, true, false, 3, Wave::Alert::hideSkip},
      {"a map the wave unit has no cell for names no enemy", "1", "1", "", 5, true, false, 1, Wave::Alert::none},
  };
  test::BattleWorld w;
  for (const auto& c : table) {
    SCOPED_TRACE(c.what);
    game::Record rec;
    rec.append("count", std::string(c.count));
    rec.append("unitId", std::string(c.unitId));
    rec.append("interval", std::string("0.5"));
    rec.append("alert", std::string(c.alert));
    const Wave::Entry e = Wave::Entry::Read(rec, c.mapId);
    EXPECT_EQ(e.hasCount, c.hasCount);
    EXPECT_EQ(e.count, c.count_);
    EXPECT_FLOAT_EQ(e.interval, 0.5f);
    EXPECT_EQ(e.hasEnemy, c.hasEnemy);
    EXPECT_EQ(e.enemyId, 0);
    EXPECT_EQ(e.alert, c.expect);
  }
}

}  // namespace

namespace {

// The banner's number, and whether the banner and its key are up, after `frames` more frames.
struct BannerSeen {
  std::string title;
  bool shown;
  int keys;
};

BannerSeen banner_now() {
  eng::GameObject* b = game::v::trUI()->find("window/wave");
  const eng::Label* t = b ? game::v::label_at(b, "layout/panel/t_title") : nullptr;
  const auto& list = game::states::openedWindows;
  return {t ? t->text() : "", b && b->active_self(), static_cast<int>(std::count(list.begin(), list.end(), "wave"))};
}

TEST(Waves, EveryWaveStartShowsItsBannerWithItsNumberForTwoSeconds) {
  // The shipped content: map 0 has eight waves.
  test::BattleWorld w({.content_root = "", .tables = ""});
  test::StartBattle(w);
  Wave* wv = wave();
  ASSERT_NE(wv, nullptr);
  ASSERT_GE(game::json_map::max_wave(game::userData::selectedMapId()), 4) << "the test needs four waves";
  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE(n);
    if (n > 1) wv->Next();
    BannerSeen seen = banner_now();
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.keys, 1);
    EXPECT_NE(seen.title.find(" " + std::to_string(n)), std::string::npos) << seen.title;
    w.frames(60 * 2 - 3);
    EXPECT_TRUE(banner_now().shown) << "up for two seconds";
    w.frames(6);
    seen = banner_now();
    EXPECT_FALSE(seen.shown);
    EXPECT_EQ(seen.keys, 0) << "the key goes with the banner";
  }
  // A wave that starts while the last banner is still up replaces it: one banner, one key.
  wv->Next();
  w.frames(30);
  wv->Next();
  EXPECT_EQ(banner_now().keys, 1);
  w.frames(60 * 2 + 3);
  EXPECT_EQ(banner_now().keys, 0);
}

}  // namespace
