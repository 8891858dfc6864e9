// The stat formula and the combat chain with a scripted random source: hit, critical, dodge,
// defence, splash with its team filter, knock-back, the shot cadence and the mended faults.
#include <gtest/gtest.h>

#include "battle/BattleRandom.h"
#include "battle/Bullet_missile.h"
#include "battle/Bullet_parabola.h"
#include "battle/Damage.h"
#include "battle/Fx_miss.h"
#include "battle/Result.h"
#include "battle/Unit_ai.h"
#include "battle/Unit_attack.h"
#include "battle/Unit_var.h"
#include "battle/Units_upgrade.h"
#include "battle/Weapon.h"
#include "data/json.h"
#include "data/json_enemy.h"
#include "data/json_unit.h"
#include "kit/v.h"
#include "platform/ui/label.h"
#include "tests/battle/battle_support.h"

namespace {

using game::BattleRandom;
using game::Unit;
using game::Units;
using game::Unit_var;

// Makes a unit through the registry, then moves its object to `at`, overwriting the place the
// registry chose before a frame has run. The made object is used unchecked, so team and id must
// name a unit the registry can make.
Unit* Spawn(int team, int id, eng::Vec2 at) {
  eng::GameObject* o = Units::Make_newUnit(team, id);
  o->set_world_position(at);
  return o->get_component<Unit>();
}

TEST(Stats, TheFormulaRaisesRateStatsByTheirBaseAndFixedStatsByTheirStep) {
  test::BattleWorld w;
  // Unit 499: hp 60, ap 8, ap_speed 3 after conversion; settings: hp +0.1, ap_speed +0.1 a level.
  EXPECT_FLOAT_EQ(Unit_var::Compute(0, 499).hp_max, 60);
  game::userData::set_buff("buff_hp", 2);
  game::Units_upgrade::Add_upgradeCount(0);
  // The two saved levels and the one battle upgrade add up to level 3: 60 + 60 * 0.1 * 3 = 78.
  // Regeneration follows from the raised value, 78 / 60 = 1.3.
  EXPECT_FLOAT_EQ(Unit_var::Cached(0, 499).hp_max, 60 + 60 * 0.1f * 3);
  EXPECT_FLOAT_EQ(Unit_var::Cached(0, 499).hp_regen, Unit_var::Cached(0, 499).hp_max / 60);
  EXPECT_FLOAT_EQ(Unit_var::Compute(0, 499).ap_speed, 4.5f / 3);
  game::userData::set_buff("buff_ap_speed", 5);
  // The reads above have already filled the cache for this unit, so it is emptied to make the next
  // read take in the new buff.
  Unit_var::ClearStatsCache();
  // The attack speed divides: five levels raise 3 to 4.5, and the interval drops from 4.5 / 3 =
  // 1.5 s to 4.5 / 4.5 = 1 s.
  EXPECT_FLOAT_EQ(Unit_var::Cached(0, 499).ap_speed, 4.5f / (3 + 3 * 0.1f * 5));
  // A melee soldier keeps its table range; a fixed stat adds its step per level.
  EXPECT_FLOAT_EQ(Unit_var::Compute(0, 499).ap_range, 1);
  game::userData::set_buff("buff_hit_rate", 5);
  EXPECT_FLOAT_EQ(Unit_var::Compute(0, 499).hit_rate, 1 + 0.01f * 5);
  // Enemies read their table and never dodge.
  EXPECT_FLOAT_EQ(Unit_var::Compute(1, 0).hp_max, 20);
  EXPECT_FLOAT_EQ(Unit_var::Compute(1, 0).dodge_rate, 0);
}

// No line here clears the cache by hand, so Cached itself has to notice both the battle upgrade
// and the change of leader.
TEST(Stats, TheCacheFollowsTheFocusedLeaderAndTheBattlesUpgrades) {
  test::BattleWorld w;
  const float before = Unit_var::Cached(0, 499).ap;
  game::Units_upgrade::Add_upgradeCount(3);
  // One upgrade of slot 3 adds 5% of the base attack: 8 becomes 8.4.
  EXPECT_FLOAT_EQ(Unit_var::Cached(0, 499).ap, before + before * 0.05f);
  game::userData::data_ingame["1"]["buff_ap"] = "10";
  game::Lobby::focused_leaderId = 1;
  // Leader 1 brings ten saved levels and the battle's own upgrade stays: 8 + 8 * 0.05 * 11 = 12.4.
  EXPECT_FLOAT_EQ(Unit_var::Cached(0, 499).ap, before + before * 0.05f * 11);
  EXPECT_FLOAT_EQ(Unit_var::Cached(0, 499).ap, Unit_var::Compute(0, 499).ap);
}

TEST(Stats, AnAllyWithAnEmptyAttackSpeedShootsAtAFiniteInterval) {
  test::BattleWorld w;
  // The interval is 4.5 divided by the attack speed, so a speed of 0 would give infinity. The
  // expected 4.5 is what a speed of 1 gives.
  EXPECT_FLOAT_EQ(Unit_var::Compute(0, 777).ap_speed, 4.5f);  // no such row: every column reads 0
}

// One scripted hit and the health it must cost. A low roll makes its event happen: a critical roll
// of 0.0 gives a critical hit, 0.9 does not. The rolls are taken in list order, so a change in the
// order of the combat chain shifts their meaning.
struct HitCase {
  const char* what;
  std::deque<float> rolls;  // hit, critical, then the defender's dodge and defence
  float dodge, dpRate;
  float expectLoss;
};

TEST(Combat, HitCriticalDodgeAndDefenceFollowTheirRolls) {
  // Soldier 499 hits for 8; its critical bonus is 8 * 1 + 8 (rate stat plus the table value once more).
  const HitCase table[] = {
      {"a plain hit", {0.5f, 0.9f, 0.9f, 0.9f}, 0, 0, 8},
      {"a critical hit", {0.5f, 0.0f, 0.9f, 0.9f}, 0, 0, 24},
      {"an enemy never dodges, whatever its roll", {0.5f, 0.9f, 0.0f, 0.9f}, 0, 0, 8},
      {"a zombie without defence points takes a defended hit whole", {0.5f, 0.9f, 0.9f, 0.0f}, 0, 0, 8},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.what);
    // Each row gets its own world, so units and damage of one row cannot reach the next.
    test::BattleWorld w;
    test::StartBattle(w);
    Unit* s = test::Soldiers()[0];
    // Half a unit apart is inside the soldier's melee range of 1.
    Unit* e = Spawn(1, 0, s->pos() + eng::Vec2{0.5f, 0});
    s->ai->Set_target(&e->game_object());
    // The table gives this enemy 20 hp, less than the 24 of the critical row. With 1000 it
    // survives and the whole loss can be measured.
    e->var->set_hp(1000);
    const float hp = e->var->hp();
    // Scripted directly before the hit, so that nothing done while setting up the battle can use
    // up these rolls.
    BattleRandom::Script(c.rolls);
    // An enemy has no dodge; the defence of zombies is 0 points: the hit is whole or nothing.
    s->attack->Hit(0);
    // The damage is carried by a part on the defender that works during frames, so the loss is
    // read after one has run.
    w.frame();
    EXPECT_FLOAT_EQ(hp - e->var->hp(), c.expectLoss);
  }
}

// The share falls in a straight line from the centre to the edge: range 2 at distance 0.5 gives 1
// - 0.5 / 2 = 0.75. At the edge and beyond it is 0, never negative, and a range of 0 gives 0
// instead of a division by zero.
TEST(Combat, SplashFallsOffWithDistanceAndSparesTheMainDefenderAndAllies) {
  EXPECT_FLOAT_EQ(game::Damage::SplashShare(2, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(game::Damage::SplashShare(2, 2), 0);
  EXPECT_FLOAT_EQ(game::Damage::SplashShare(2, 3), 0);
  EXPECT_FLOAT_EQ(game::Damage::SplashShare(0, 1), 0);

  test::BattleWorld w;
  test::StartBattle(w);
  Unit* gunner = Spawn(0, 512, {-3, 2});  // splash range 2
  Unit* main = Spawn(1, 0, {0, 2});
  Unit* near = Spawn(1, 0, {0.5f, 2});
  // As close to the main defender as `near` is, so without the team filter it would lose the same
  // 7.5.
  Unit* ally = Spawn(0, 499, {-0.5f, 2});
  w.frame();
  const float mainHp = main->var->hp(), nearHp = near->var->hp(), allyHp = ally->var->hp();
  auto* d = main->game_object().add_component<game::Damage>();
  BattleRandom::Script({0.9f, 0.9f});  // the main defender's dodge and defence rolls
  // The second argument is the delay before the hit lands and the third its power; with a delay of
  // 0 the next frame carries it out.
  d->Set(gunner, 0, 10, false);
  w.frame();
  EXPECT_FLOAT_EQ(mainHp - main->var->hp(), 10) << "hit once, not splashed too";
  // Half a unit from the centre with range 2: 10 * 0.75 = 7.5.
  EXPECT_FLOAT_EQ(nearHp - near->var->hp(), 7.5f);
  EXPECT_FLOAT_EQ(ally->var->hp(), allyHp);
}

// Take hands back a Damage that has finished and parked on the target, while add_component always
// makes a new one. Both get the same delay here, and the reused part must neither land earlier nor
// later for having run before.
TEST(Combat, AHitReusingAParkedDamageLandsOnTheSameFrameAsAFreshOne) {
  test::BattleWorld w;
  test::StartBattle(w);
  Unit* gunner = Spawn(0, 499, {-3, 2});
  Unit* fresh = Spawn(1, 0, {0, 2});
  Unit* reused = Spawn(1, 0, {0, -2});
  w.frame();
  // A hit processed on `reused` parks its Damage there for the next one.
  game::Damage* first = game::Damage::Take(reused->game_object());
  BattleRandom::Script({0.9f, 0.9f});
  first->Set(gunner, 0, 1, false);
  w.frame();
  ASSERT_TRUE(first->parked());
  // Read after the first hit, so the 1 point it took does not count in the loss checked at the
  // end.
  const float freshHp = fresh->var->hp(), reusedHp = reused->var->hp();
  // Added directly instead of through Take, which makes this the fresh part of the comparison.
  game::Damage* a = fresh->game_object().add_component<game::Damage>();
  game::Damage* b = game::Damage::Take(reused->game_object());
  EXPECT_EQ(b, first) << "the parked hit is reused";
  a->Set(gunner, 0.05f, 10, false);
  b->Set(gunner, 0.05f, 10, false);
  int freshFrame = -1, reusedFrame = -1;
  for (int i = 0; i < 10; ++i) {
    // Renewed before every frame because the landing frame is not fixed in advance. Four rolls
    // cover both hits landing together, each using a dodge and a defence roll.
    BattleRandom::Script({0.9f, 0.9f, 0.9f, 0.9f});
    w.frame();
    // The -1 guard keeps the first frame in which the health dropped; later frames do not
    // overwrite it.
    if (freshFrame < 0 && fresh->var->hp() < freshHp) freshFrame = i;
    if (reusedFrame < 0 && reused->var->hp() < reusedHp) reusedFrame = i;
  }
  // The delay of 0.05 must outlast the first frame. This also rules out -1, so the next check
  // cannot pass merely because neither hit landed.
  EXPECT_GE(freshFrame, 1);
  EXPECT_EQ(reusedFrame, freshFrame);
  // Exactly 10 over all ten frames: the reused part lands once and then stays parked.
  EXPECT_FLOAT_EQ(reusedHp - reused->var->hp(), 10);
}

// Either splash alone is deadly: the victim stands 0.1 from the shared centre, so its share is
// 0.95 and 9.5 damage meets 1 hp. The second one must find it already dead and count nothing.
TEST(Combat, TwoSplashesInOneFrameKillAnEnemyOnce) {
  test::BattleWorld w;
  test::StartBattle(w);
  Unit* gunner = Spawn(0, 512, {-3, 2});
  Unit* a = Spawn(1, 0, {0, 2});
  Unit* b = Spawn(1, 0, {3, 2});
  Unit* victim = Spawn(1, 0, {0.1f, 2});
  w.frame();
  victim->var->set_hp(1);
  // Copied before the frame, since the unit leaves the registry when it dies.
  const int victimId = victim->uniqueId();
  const int kills = game::Result::killCount();
  const int zombiesBefore = static_cast<int>(Units::pool_enemy.size());
  for (Unit* target : {a, b}) {
    auto* d = target->game_object().add_component<game::Damage>();
    d->Set(gunner, 0, 10, false);
    // Assigned after Set, so both splashes spread from this point although `b` stands 3 away,
    // outside the splash range of 2.
    d->pos_dmgCenter = {0, 2};
  }
  BattleRandom::Script({0.9f, 0.9f, 0.9f, 0.9f});
  w.frame();
  EXPECT_EQ(game::Result::killCount() - kills, 1);
  EXPECT_EQ(static_cast<int>(Units::pool_enemy.size()), zombiesBefore - 1);
  EXPECT_EQ(Units::pool_enemy.count(victimId), 0u);
}

// A power of 2.8 moves the unit 2.8 / 4 = 0.7. The camp at the origin is the source and the unit
// stands on the x axis, so it goes straight outward and y stays as it was.
TEST(Combat, AKnockBackPushesAQuarterOfItsPowerOverHalfASecond) {
  test::BattleWorld w;
  test::StartBattle(w);
  Unit* e = Spawn(1, 0, {4, 0});
  // A push runs while the battle is paused too; paused, nothing else moves the unit.
  Units::PauseMoving();
  const eng::Vec2 start = e->pos();
  auto* k = e->game_object().add_component<game::Knockback>();
  k->Init(&Units::base()->game_object(), 2.8f);
  // parked() turning true marks the end of the push; one second leaves room for the half second it
  // takes.
  ASSERT_TRUE(w.until([&] { return k->parked(); }, 1));
  EXPECT_NEAR(e->pos().x - start.x, 0.7f, 0.05f);
  EXPECT_NEAR(e->pos().y, start.y, 1e-4f);
  // The finished part stays on the unit, but Active reports running pushes only.
  EXPECT_EQ(game::Knockback::Active(e->game_object()), nullptr);
  // The next push reuses the parked part and moves the unit the same way again.
  auto* again = game::Knockback::Take(e->game_object());
  EXPECT_EQ(again, k);
  again->Init(&Units::base()->game_object(), 2.8f);
  EXPECT_EQ(game::Knockback::Active(e->game_object()), k);
  const eng::Vec2 second = e->pos();
  ASSERT_TRUE(w.until([&] { return k->parked(); }, 1));
  EXPECT_NEAR(e->pos().x - second.x, 0.7f, 0.05f);
}

TEST(Combat, EveryMissShowsTheMissTextAndTheTargetKeepsOneMissPart) {
  test::BattleWorld w;
  test::StartBattle(w);
  Unit* s = test::Soldiers()[0];
  Unit* e = Spawn(1, 0, s->pos() + eng::Vec2{0.5f, 0});
  s->ai->Set_target(&e->game_object());
  e->var->set_hp(1000);
  const float hp = e->var->hp();
  // Counts the active speech texts that show the miss string. The label search takes in inactive
  // children too; only the speech object itself has to be active.
  const auto shownMisses = [] {
    int n = 0;
    for (auto& c : game::v::trInstanceUI()->children())
      if (c->active_self() && c->name() == "tSpeech")
        if (auto* l = c->get_component_in_children<eng::Label>(true); l && l->text() == game::json::strUI(1000)) ++n;
    return n;
  };
  const auto missParts = [&] {
    int n = 0;
    for (auto& c : e->game_object().components()) n += dynamic_cast<game::Fx_miss*>(c.get()) != nullptr;
    return n;
  };
  const int before = shownMisses();
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    // One roll is enough: a miss ends the chain before critical, dodge and defence are rolled.
    BattleRandom::Script({2.0f});  // above any hit rate: a miss
    s->attack->Hit(0);
    EXPECT_EQ(shownMisses(), before + round - 1) << "shown at the next start phase";
    w.frame();
    // Earlier texts are still up while the rounds follow each other, so the count grows by one a
    // round, yet the target keeps a single reused part.
    EXPECT_EQ(shownMisses(), before + round);
    EXPECT_EQ(missParts(), 1);
  }
  EXPECT_FLOAT_EQ(e->var->hp(), hp);
}

TEST(Combat, ARefusedShotLeavesTheUnitFreeToShootAgain) {
  test::BattleWorld w;
  test::StartBattle(w);
  Unit* s = test::Soldiers()[0];
  // Without its navigation agent the soldier stays exactly where the test puts it, which the
  // edge-of-range check depends on.
  s->ai->Remove_agent();
  s->game_object().set_world_position({2, 0});
  // The exact range: the AI's test (<= 1) says in range, the shot's (< 1) says out.
  Unit* e = Spawn(1, 0, {3, 0});
  s->ai->Set_target(&e->game_object());
  // Far above the attack interval of 1.5 s, so only the distance can refuse the shot.
  s->ai->timer_attack = 10;
  s->attack->Shoot();
  // A refusal has to leave both flags down; the second Shoot, now at distance 0.5, would otherwise
  // be blocked.
  EXPECT_FALSE(s->attack->isProcess);
  EXPECT_FALSE(s->isFreeze);
  e->game_object().set_world_position({2.5f, 0});
  s->attack->Shoot();
  EXPECT_TRUE(s->attack->isProcess);
  EXPECT_TRUE(s->attack->isDelayToShoot);
}

TEST(Combat, AShotWindsUpForItsDelayAndTheNextWaitsForTheInterval) {
  test::BattleWorld w;
  test::StartBattle(w);
  Unit* s = test::Soldiers()[0];
  Unit* e = Spawn(1, 0, s->pos() + eng::Vec2{0.5f, 0});
  e->var->set_hp(1000);
  s->ai->Set_target(&e->game_object());
  s->ai->Set_attack();
  s->ai->timer_attack = 10;
  s->attack->Shoot();
  ASSERT_TRUE(s->attack->isDelayToShoot);
  EXPECT_FLOAT_EQ(s->attack->delayToShoot, 0.2f);
  w.until([&] { return !s->attack->isProcess; }, 1);
  // The timer restarts when the shot goes off, not when the wind-up begins; otherwise it would
  // already stand near 0.2.
  EXPECT_LT(s->ai->timer_attack, 0.05f);
  // The next shot needs ap_speed (1.5 s) more.
  s->ai->timer_attack = 1.4f;
  s->attack->Shoot();
  EXPECT_FALSE(s->attack->isProcess);
}

// One unit and the weapon expected for it. `isAI` picks the enemy table over the soldiers' one; a
// null flash or casing means the weapon has none.
struct WeaponCase {
  const char* what;
  bool isAI;
  int unitId;
  float shootDelay, bulletSpeed;
  bool parabola, bullet;
  float pushPower;
  const char* sound;
  const char* flash;
  const char* casing;
  bool smallBomb;
};

// Turns a null name into a word, because a std::string must not be built from null and comparing
// two char pointers would compare addresses instead of text.
std::string text(const char* s) { return s ? s : "(none)"; }

TEST(Weapons, AUnitsWeaponIsReadFromItsTeamsTableAndItsIdPicksTheEffects) {
  const WeaponCase table[] = {
      {"a soldier that shoots an arc", false, 512, 0.2f, 2.5f, true, true, 0, "shoot_dull", nullptr, nullptr, false},
      {"a unit row without a bullet cell counts as having a bullet", false, 524, 0.3f, 0, false, true, 2.8f,
       "shoot_cannon", "cannon_flash", nullptr, true},
      {"an enemy row without a bullet cell has none, and pushes less", true, 7, 0, 0, true, false, 1.8f, "shoot_dull",
       nullptr, nullptr, false},
      {"a machine gun flashes and ejects casings", false, 521, 0, 0, false, false, 0, "shoot_", "machinegun_flash",
       "bullets", false},
      {"an id the table lacks reads nothing", false, 9999, 0, 0, false, false, 0, "shoot_", nullptr, nullptr, false},
  };
  test::BattleWorld w;
  // Cells are text, and the delay is in hundredths: "30" reads as 0.3 s. For soldiers a missing
  // bullet cell (524) means a bullet, while an empty one (521) means none. Unit 512 is not listed
  // but still reads its values, so Load must keep the rows the world set up.
  game::json_unit::Load(nlohmann::json::parse(R"([
    {"id": "524", "use": "1", "knockback": "1", "parabola": "", "snd_hit": "cannon", "ap_shootDelay": "30"},
    {"id": "521", "use": "1", "bullet": "", "parabola": "", "knockback": ""}])"));
  game::json_enemy::Load(nlohmann::json::parse(R"([{"id": "7", "use": "1", "knockback": "1", "parabola": "1"}])"));
  for (const auto& c : table) {
    SCOPED_TRACE(c.what);
    const game::Weapon wp = game::Weapon::Of(c.isAI, c.unitId);
    EXPECT_FLOAT_EQ(wp.shootDelay, c.shootDelay);
    EXPECT_FLOAT_EQ(wp.bulletSpeed, c.bulletSpeed);
    EXPECT_EQ(wp.parabola, c.parabola);
    EXPECT_EQ(wp.bullet, c.bullet);
    EXPECT_FLOAT_EQ(wp.pushPower, c.pushPower);
    EXPECT_EQ(wp.sound, c.sound);
    EXPECT_EQ(text(wp.flash), text(c.flash));
    EXPECT_EQ(text(wp.casing), text(c.casing));
    EXPECT_EQ(wp.smallBomb, c.smallBomb);
  }
}

struct FlightCase {
  int shooter;
  game::Flight flight;
  bool hitGround;
  const char* explosion;
};

TEST(Bullets, TheShootersIdPicksTheFlightAndItsLandingEffects) {
  const FlightCase table[] = {
      {535, game::Flight::guidedMissile, false, "explosion_m"},
      {1009, game::Flight::missile, true, "explosion_s"},
      {534, game::Flight::missile, true, "explosion_m"},
      {536, game::Flight::missile, false, "explosion_l"},
      {522, game::Flight::parabola, true, "explosion_s"},
      {6, game::Flight::parabola, false, nullptr},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.shooter);
    EXPECT_EQ(game::WeaponIds::FlightOf(c.shooter), c.flight);
    // Looked up by the expected flight, not by the result of FlightOf, so a wrong flight does not
    // also upset the effect checks.
    const game::FlightEffects& fx = game::WeaponIds::Effects(c.flight);
    EXPECT_EQ(game::WeaponIds::Has(fx.hitGroundIds, c.shooter), c.hitGround);
    EXPECT_EQ(text(game::WeaponIds::Explosion(fx, c.shooter)), text(c.explosion));
  }
}

TEST(Bullets, ArcHeightsStayFiniteAndFollowTheTable) {
  EXPECT_FLOAT_EQ(game::Bullet_parabola::Height({0, 0}, {3, 0}, 6), 3);
  EXPECT_FLOAT_EQ(game::Bullet_parabola::Height({0, 0}, {3, 0}, 512), 2);
  // The nearer the target, the higher the missile climbs: 9 at distance 0.5, 5 at distance 2. The
  // shooter's id matters too, as 536 reaches 6 at that same distance.
  EXPECT_FLOAT_EQ(game::Bullet_missile::Height({0, 0}, {0.5f, 0}, 534), 9);
  EXPECT_FLOAT_EQ(game::Bullet_missile::Height({0, 0}, {2, 0}, 534), 5);
  EXPECT_FLOAT_EQ(game::Bullet_missile::Height({0, 0}, {2, 0}, 536), 6);
  // Start and target share their x, so there is no horizontal distance to divide by. The height
  // goes on into Parabola, where an infinite value would spoil the bullet's position.
  const float straightDown = game::Bullet_missile::Height({1, 3}, {1, 0}, 534);
  EXPECT_TRUE(std::isfinite(straightDown));
  const eng::Vec2 p = game::BulletFlight::Parabola({1, 3}, {1, 0}, straightDown, 0.5f);
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  // The launch distance does not simply follow the target: 0.1 away still gives 1.5, and 5 away
  // gives no more than 2.2.
  EXPECT_FLOAT_EQ(game::BulletFlight::LaunchDistance({0, 0}, {0.1f, 0}), 1.5f);
  EXPECT_FLOAT_EQ(game::BulletFlight::LaunchDistance({0, 0}, {5, 0}), 2.2f);
}

}  // namespace
