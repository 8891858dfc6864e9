// Sound over the engine's null audio backend: every effect id names a generated clip, variant ids
// draw from the seeded random source, the throttle works on elapsed time, switches and the pause
// silence what they should, and music follows the scene and the map, also across a pause.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

#include "data/userData.h"
#include "kit/Sound.h"
#include "kit/Sound_pool.h"
#include "kit/states.h"
#include "kit/time.h"
#include "platform/audio/audio.h"
#include "platform/core/random.h"
#include "tests/kit/dialogs/game_ui.h"
#include "tests/support/log_capture.h"

namespace {

using game::DateTime;
using game::Sound;
using namespace std::chrono_literals;

// A fixed moment, so the gaps in the tests are exact and don't depend on the machine's clock.
const DateTime kNoon = std::chrono::sys_days{std::chrono::year{2025} / 3 / 8} + 12h;

// Counts only effects that really played, so one that was dropped doesn't pass for a sound.
int effects(const std::string& clip) {
  int n = 0;
  for (const auto& e : eng::Audio::history())
    n += e.call == eng::AudioCall::Effect && e.name == clip && e.outcome == eng::AudioOutcome::Played;
  return n;
}
// Counts effect calls whatever their outcome, so 0 means that nothing even reached the audio
// layer.
int effects_total() {
  int n = 0;
  for (const auto& e : eng::Audio::history()) n += e.call == eng::AudioCall::Effect;
  return n;
}

class SoundTest : public testing::Test {
 protected:
  void SetUp() override {
    // The game's clock is this reading plus the offset, so with the offset at 0 each test starts
    // at noon. The tests move time by changing the offset alone.
    game::time::checkedTime = kNoon;
    game::time::offset = 0;
    Sound::Pre();
    // Cleared last, so the counts start from what the test itself plays.
    eng::Audio::clear_history();
  }
  // Moves the server clock on by `ms` milliseconds.
  static void advance_ms(int ms) { game::time::offset += static_cast<float>(ms) / 1000.0f; }

  test::GameUi ui;
  // Declared after `ui`, so it is built once the scene has booted and destroyed before the scene
  // goes.
  test::LogCapture log;
};

// Checks two things for each id: that it gives the expected clip name, and that a clip of that
// name can be found. Ids may share a clip, as shoot_small_cannon and shoot_cannon do, or reward
// and levelup.
TEST_F(SoundTest, EveryEffectIdNamesAGeneratedClip) {
  const struct {
    const char* id;
    const char* clip;
  } fixed[] = {
      {"dialog", "ui_dialog"},           {"gameover", "jingle_gameover"},      {"shoot_swing", "hit_swing"},
      {"explosion_s", "explosion_small"}, {"dodge", "dodge_whoosh"},          {"shoot_dagger", "hit_dagger"},
      {"crash_base", "crash_base"},      {"start_research", "ui_research"},    {"spawn", "unit_spawn"},
      {"shoot_small_cannon", "shot_cannon"}, {"shoot_cannon", "shot_cannon"}, {"toast", "ui_toast"},
      {"gem", "pickup_gem"},             {"unsellect_unit", "ui_unselect"},    {"clear", "jingle_clear"},
      {"click", "ui_click"},             {"sellect_unit", "ui_select"},        {"miss", "hit_miss"},
      {"shoot_rifle", "shot_rifle"},     {"shoot_large_cannon", "shot_cannon_large"},
      {"reward", "jingle_reward"},       {"levelup", "jingle_reward"},         {"shoot_machinegun", "shot_machinegun"},
      {"unlock_slot", "ui_unlock_slot"}, {"shoot_gun", "shot_pistol"},         {"changeToZombie", "zombie_turn"},
      {"shoot_sword", "hit_sword"},      {"newWave", "horn_new_wave"},         {"shoot_bow", "shot_bow"},
      {"unlock_leader", "jingle_unlock_leader"}, {"shoot_rocket", "shot_rocket"}, {"boss", "zombie_boss"},
      {"coin", "pickup_coin"},           {"move_unit", "ui_move"},             {"shoot_snipe", "shot_sniper"},
      {"upgrade", "ui_upgrade"},         {"shoot_musket", "shot_musket"},
  };
  eng::Random rng(7);
  for (const auto& f : fixed) {
    EXPECT_EQ(Sound::ClipName(f.id, rng), f.clip) << f.id;
    EXPECT_FALSE(eng::Audio::find_clip(f.clip).empty()) << "no generated clip " << f.clip;
  }
  // These ids give no clip name. Note that shoot_canon, with one n, is a different id from
  // shoot_cannon in the table above.
  for (const char* id : {"openWindow", "closeWindow", "shoot_canon", "shoot_laser", ""})
    EXPECT_EQ(Sound::ClipName(id, rng), "") << id;
}

// Two sources with the same seed are drawn from in step, so any draw from elsewhere would soon
// make the clips differ. The seed is fixed, so the 200 draws are the same on each run.
TEST_F(SoundTest, VariantIdsDrawTheirNumberFromTheSeededSourceWithinTheirRange) {
  const struct {
    const char* id;
    std::set<std::string> clips;
  } variants[] = {
      {"shoot_bigStone", {"impact_stone_1", "impact_stone_2", "impact_stone_3", "impact_stone_4"}},
      {"hitGround", {"impact_stone_1", "impact_stone_2", "impact_stone_3", "impact_stone_4"}},
      {"shoot_stone", {"impact_stone_1", "impact_stone_2", "impact_stone_3", "impact_stone_4"}},
      {"shoot_dull", {"hit_dull_1", "hit_dull_2", "hit_dull_3", "hit_dull_4"}},
      {"shoot_heavyswing", {"hit_heavy_1", "hit_heavy_2", "hit_heavy_3"}},
      {"shoot_arrow", {"shot_arrow_3", "shot_arrow_4"}},
  };
  for (const auto& v : variants) {
    eng::Random a(42), b(42);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
      const std::string clip = Sound::ClipName(v.id, a);
      EXPECT_EQ(clip, Sound::ClipName(v.id, b)) << "the same seed must give the same clips";
      seen.insert(clip);
    }
    // Equality checks both directions: no number outside the range is drawn, and each one inside
    // it turns up. For shoot_arrow the range starts at 3, not at 1.
    EXPECT_EQ(seen, v.clips) << v.id;
    for (const auto& clip : v.clips) EXPECT_FALSE(eng::Audio::find_clip(clip).empty()) << clip;
  }
}

// The limit is strict: 70 ms is refused and 71 ms accepted. The case of 1030 ms guards against
// comparing only the milliseconds within a second, which would see 30 and refuse.
TEST_F(SoundTest, AThrottledIdRepeatsOnlyOnceMoreThan70msHavePassed) {
  const struct {
    int gap_ms;
    bool accepted;
  } cases[] = {{0, false}, {16, false}, {50, false}, {70, false}, {71, true}, {500, true}, {1030, true}, {2500, true}};
  for (const auto& c : cases) {
    // A new pool for each case, so the first play at noon is accepted and the second is measured
    // from it alone.
    game::Sound_pool pool;
    ASSERT_TRUE(pool.Accept("coin", kNoon));
    EXPECT_EQ(pool.Accept("coin", kNoon + std::chrono::milliseconds(c.gap_ms)), c.accepted) << c.gap_ms << " ms";
  }
  game::Sound_pool pool;
  ASSERT_TRUE(pool.Accept("coin", kNoon));
  // The gap is negative here. The play is accepted and its earlier time becomes the new stamp.
  EXPECT_TRUE(pool.Accept("coin", kNoon - 1s)) << "a clock set back by a new reading must not mute the id";
  // 20 ms after the new stamp, so it is refused. Measured from the old stamp at noon it would be
  // 980 ms early and count as another clock set back.
  EXPECT_FALSE(pool.Accept("coin", kNoon - 1s + 20ms)) << "the refused play is measured from the new stamp";
}

TEST_F(SoundTest, RepeatsInOneFrameAreRefusedForThrottledIdsOnlyAndTheCannonIsThrottled) {
  // The clock stands still during the loop, so the gap between two equal ids is 0. The second coin
  // and the second cannon shot are refused, while click has no throttle and plays twice.
  for (const char* id : {"coin", "coin", "shoot_cannon", "shoot_cannon", "click", "click"}) Sound::Playsfx(id);
  EXPECT_EQ(effects("pickup_coin"), 1);
  EXPECT_EQ(effects("shot_cannon"), 1);
  EXPECT_EQ(effects("ui_click"), 2);
  // 100 ms is more than the 70 ms limit, so the coin is heard again and its count goes from 1 to
  // 2.
  advance_ms(100);
  Sound::Playsfx("coin");
  EXPECT_EQ(effects("pickup_coin"), 2);
}

TEST_F(SoundTest, WithEffectsOffNothingPlaysButThrottledIdsAreStillStamped) {
  game::userData::set_isSfx(false);
  // Nothing is heard, but this play sets the coin's stamp. The next one comes 30 ms later, with
  // effects on again, and is refused because of it.
  Sound::Playsfx("coin");
  Sound::Playsfx("click");
  EXPECT_EQ(effects_total(), 0);
  game::userData::set_isSfx(true);
  advance_ms(30);
  Sound::Playsfx("coin");
  EXPECT_EQ(effects("pickup_coin"), 0) << "the silent play was not stamped";
  // Now 110 ms after the silent play and 80 ms after the refused one, so the coin passes whichever
  // of the two it is measured from.
  advance_ms(80);
  Sound::Playsfx("coin");
  EXPECT_EQ(effects("pickup_coin"), 1);
}

TEST_F(SoundTest, APausedBattleIsSilent) {
  Sound::isPause = true;
  Sound::Playsfx("click");
  EXPECT_EQ(effects_total(), 0);
  Sound::isPause = false;
  Sound::Playsfx("click");
  // Exactly 1: the click made during the pause is dropped, not kept back and played afterwards.
  EXPECT_EQ(effects("ui_click"), 1);
}

// Each fault is triggered twice and must be logged once, so a bad id can't fill the log during a
// battle. Playsfx takes an id and looks up its clip, while Shot is given the clip name directly.
TEST_F(SoundTest, UnknownIdsAndMissingClipsAreLoggedOnceAndPlayGoesOn) {
  Sound::Playsfx("shoot_laser");
  Sound::Playsfx("shoot_laser");
  Sound::Shot("no_such_clip");
  Sound::Shot("no_such_clip");
  Sound::Playsfx("openWindow");
  EXPECT_EQ(log.count({"@ ERROR : now sound clip ; shoot_laser"}), 1) << log.dump();
  EXPECT_EQ(log.count({"Sound is null", "no_such_clip"}), 1) << log.dump();
  EXPECT_TRUE(log.has({"$ need fix "}));
  // A good id after the bad ones, to show that the failures leave the sound working.
  Sound::Playsfx("click");
  EXPECT_EQ(effects("ui_click"), 1);
}

// The lobby has its track whatever the map. In battle, maps 1 to 3 have their own, and 0, 4, 100
// and 111 share the general one. The neighbours 99 and 112 and the scene "result" get an empty
// name.
TEST_F(SoundTest, MusicFollowsTheSceneAndTheMap) {
  const struct {
    const char* type;
    int map;
    const char* track;
  } cases[] = {{"lobby", 7, "bgm_lobby"},    {"battle", 0, "bgm_battle"},   {"battle", 4, "bgm_battle"},
               {"battle", 100, "bgm_battle"}, {"battle", 111, "bgm_battle"}, {"battle", 1, "bgm_battle_1"},
               {"battle", 2, "bgm_battle_2"}, {"battle", 3, "bgm_battle_3"}, {"battle", 7, ""},
               {"battle", 112, ""},          {"battle", 99, ""},            {"result", 1, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(Sound::TrackName(c.type, c.map), c.track) << c.type << " " << c.map;
    // Tests the first character, so rows with an empty name skip the search for a clip.
    if (*c.track) { EXPECT_FALSE(eng::Audio::find_clip(c.track).empty()) << c.track; }
  }
}

TEST_F(SoundTest, ABattleOnAMapWithoutItsOwnTrackKeepsTheLobbyMusicAlsoAfterAPause) {
  game::userData::set_selectedMapId(7);
  Sound::PlayBgm("lobby");
  game::states::stateScene = "battle";
  Sound::PlayBgm("battle");
  // Map 7 has no battle track, and an empty name must leave the running music alone instead of
  // stopping it.
  EXPECT_EQ(eng::Audio::current_music(), "bgm_lobby");

  game::states::Pause();
  EXPECT_EQ(eng::Audio::current_music(), "");
  Sound::Playsfx("click");
  EXPECT_EQ(effects_total(), 0);
  game::states::Resume();
  // Resume has to bring back the track that was playing. Choosing again from the battle scene and
  // map 7 would give no name, and the music would stay off.
  EXPECT_EQ(eng::Audio::current_music(), "bgm_lobby") << "the music stopped for good";
}

TEST_F(SoundTest, WithMusicOffNothingStartsAndSwitchingOnInTheLobbyStartsTheLobbyTrack) {
  game::userData::set_isBgm(false);
  Sound::PlayBgm("lobby");
  EXPECT_EQ(eng::Audio::current_music(), "");
  game::userData::set_isBgm(true);
  // Asks for the lobby track again after the switch; the same request made with music off started
  // nothing.
  Sound::PlayBgm("lobby");
  EXPECT_EQ(eng::Audio::current_music(), "bgm_lobby");
  // The map is read when the battle music is asked for, so map 2 gives bgm_battle_2, which takes
  // the place of the lobby track.
  game::userData::set_selectedMapId(2);
  Sound::PlayBgm("battle");
  EXPECT_EQ(eng::Audio::current_music(), "bgm_battle_2");
}

}  // namespace
