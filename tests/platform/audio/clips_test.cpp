// The generated clips: every effect id and music track has a real, audible clip, made deterministically.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/audio/wav_reader.h"
#include "tests/support/shell.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The game's effect ids and the clips they play. A variant id plays stem + a number drawn from
// [from, to).
struct EffectClips {
  const char* id;
  const char* clip;  // single clip, or the stem of the variants
  int from = 0, to = 0;
};

const std::vector<EffectClips> kEffects = {
    {"dialog", "ui_dialog"},
    {"gameover", "jingle_gameover"},
    {"shoot_swing", "hit_swing"},
    {"explosion_s", "explosion_small"},
    {"dodge", "dodge_whoosh"},
    {"shoot_dagger", "hit_dagger"},
    {"crash_base", "crash_base"},
    {"start_research", "ui_research"},
    {"spawn", "unit_spawn"},
    {"shoot_small_cannon", "shot_cannon"},
    {"toast", "ui_toast"},
    {"gem", "pickup_gem"},
    {"unsellect_unit", "ui_unselect"},
    {"clear", "jingle_clear"},
    {"click", "ui_click"},
    {"sellect_unit", "ui_select"},
    {"miss", "hit_miss"},
    {"shoot_rifle", "shot_rifle"},
    {"shoot_large_cannon", "shot_cannon_large"},
    {"reward", "jingle_reward"},
    {"levelup", "jingle_reward"},
    {"shoot_machinegun", "shot_machinegun"},
    {"shoot_cannon", "shot_cannon"},
    {"shoot_canon", "shot_cannon"},
    {"unlock_slot", "ui_unlock_slot"},
    {"shoot_gun", "shot_pistol"},
    {"changeToZombie", "zombie_turn"},
    {"shoot_sword", "hit_sword"},
    {"newWave", "horn_new_wave"},
    {"shoot_bow", "shot_bow"},
    {"unlock_leader", "jingle_unlock_leader"},
    {"shoot_rocket", "shot_rocket"},
    {"boss", "zombie_boss"},
    {"coin", "pickup_coin"},
    {"move_unit", "ui_move"},
    {"shoot_snipe", "shot_sniper"},
    {"upgrade", "ui_upgrade"},
    {"shoot_musket", "shot_musket"},
    {"shoot_bigStone", "impact_stone_", 1, 5},
    {"hitGround", "impact_stone_", 1, 5},
    {"shoot_stone", "impact_stone_", 1, 5},
    {"shoot_dull", "hit_dull_", 1, 5},
    {"shoot_heavyswing", "hit_heavy_", 1, 4},
    {"shoot_arrow", "shot_arrow_", 3, 5},
};

const std::vector<std::string> kMusic = {"bgm_lobby", "bgm_battle", "bgm_battle_1", "bgm_battle_2", "bgm_battle_3"};

std::vector<std::string> effect_clip_names() {
  std::set<std::string> names;
  for (const auto& e : kEffects) {
    if (e.from == e.to) names.insert(e.clip);
    for (int n = e.from; n < e.to; ++n) names.insert(e.clip + std::to_string(n));
  }
  return {names.begin(), names.end()};
}

std::string sound_dir() { return std::string(GAME_GEN_DIR) + "/sound"; }

std::string sfxgen() { return (fs::path(GAME_BINARY).parent_path() / "sfxgen").string(); }

std::set<std::string> wav_files(const std::string& dir) {
  std::set<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.path().extension() == ".wav") out.insert(e.path().stem().string());
  return out;
}

// The largest jump between neighbouring samples that 99.9% of the file stays within.
double typical_max_step(const std::vector<float>& s) {
  std::vector<float> steps;
  for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
  auto at = steps.begin() + static_cast<long>(steps.size() * 999 / 1000);
  std::nth_element(steps.begin(), at, steps.end());
  return *at;
}

TEST(GeneratedClips, EveryEffectClipIsAnAudibleWavOfReasonableLength) {
  for (const auto& name : effect_clip_names()) {
    SCOPED_TRACE(name);
    auto wav = test::read_wav(sound_dir() + "/" + name + ".wav");
    ASSERT_TRUE(wav.has_value()) << "missing or not 16-bit mono PCM";
    EXPECT_EQ(wav->rate, 22050);
    EXPECT_GE(wav->seconds(), 0.05);
    EXPECT_LE(wav->seconds(), 6.0);
    EXPECT_GT(wav->rms(), 0.02) << "near silent";  // about -34 dBFS
    double peak = 0.0;
    for (float v : wav->samples) peak = std::max(peak, static_cast<double>(std::fabs(v)));
    EXPECT_LT(peak, 0.999) << "clipped";
  }
}

TEST(GeneratedClips, EveryMusicTrackIsALoopOfEightToTwentySecondsThatJoinsWithoutAClick) {
  for (const auto& name : kMusic) {
    SCOPED_TRACE(name);
    auto wav = test::read_wav(sound_dir() + "/" + name + ".wav");
    ASSERT_TRUE(wav.has_value());
    EXPECT_GE(wav->seconds(), 8.0);
    EXPECT_LE(wav->seconds(), 20.0);
    EXPECT_GT(wav->rms(), 0.05);
    // The seam (last sample to first) should be no bigger a step than the music itself makes.
    double seam = std::fabs(wav->samples.front() - wav->samples.back());
    EXPECT_LE(seam, typical_max_step(wav->samples));
  }
}

TEST(GeneratedClips, TheGeneratorWritesExactlyTheClipsTheGameNames) {
  std::set<std::string> expected(kMusic.begin(), kMusic.end());
  for (const auto& n : effect_clip_names()) expected.insert(n);
  EXPECT_EQ(wav_files(sound_dir()), expected);
}

TEST(GeneratedClips, TheGeneratorWritesTheSameBytesEveryRun) {
  test::TempDir a, b;
  ASSERT_FALSE(a.path().empty());
  ASSERT_FALSE(b.path().empty());
  // Both runs at once: each must still come out the same.
  std::string gen = test::shell_quote(sfxgen());
  ASSERT_EQ(test::run_shell("(" + gen + " --out " + test::shell_quote(a.path()) + " >/dev/null & p=$!; " + gen +
                            " --out " + test::shell_quote(b.path()) + " >/dev/null || exit 1; wait $p)"),
            0);
  auto names = wav_files(a.path());
  EXPECT_EQ(names, wav_files(b.path()));
  EXPECT_EQ(names, wav_files(sound_dir()));
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    auto first = test::read_bytes(a.file(name + ".wav"));
    auto second = test::read_bytes(b.file(name + ".wav"));
    auto built = test::read_bytes(sound_dir() + "/" + name + ".wav");
    ASSERT_TRUE(first && second && built);
    EXPECT_TRUE(*first == *second);
    EXPECT_TRUE(*first == *built);
  }
}

TEST(GeneratedClips, TheGeneratorRefusesAnUnknownClipAndWritesNothing) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  int rc = test::run_shell(test::shell_quote(sfxgen()) + " --out " + test::shell_quote(dir.path()) +
                           " --only ui_click --only no_such_clip 2>/dev/null");
  EXPECT_NE(rc, 0);
  EXPECT_TRUE(wav_files(dir.path()).empty());

  rc = test::run_shell(test::shell_quote(sfxgen()) + " --out " + test::shell_quote(dir.path()) + " --only ui_click >/dev/null");
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(wav_files(dir.path()), std::set<std::string>{"ui_click"});
}

}  // namespace
