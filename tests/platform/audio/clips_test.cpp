// The generated clips: every clip the generator lists is a real, audible WAV, made deterministically.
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

// Checks the WAV clips that the sfxgen program makes. The names come from one cached --list run,
// are split into effects and music by their prefix, and are compared with the files in the build's
// sound directory. The audio tests read those files through read_wav and measure length, level and
// steps between samples. The last tests run the generator again into temporary directories and
// compare names and bytes, so they need the built program as well as its output.
std::string sound_dir() { return std::string(GAME_GEN_DIR) + "/sound"; }

// The generator is looked for beside the game binary, so the build must put both programs in the
// same directory.
std::string sfxgen() { return (fs::path(GAME_BINARY).parent_path() / "sfxgen").string(); }

// The clips the generator makes, as its --list prints them; empty when it cannot be run. Which
// clip each effect id plays is checked by the Sound tests.
const std::vector<std::string>& listed_clips() {
  // The static runs the lambda on the first call and keeps its result for the whole process. A
  // failed run is kept too, as an empty list, which is why the tests that use the names assert
  // that they are not empty.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    test::TempDir dir;
    if (dir.path().empty()) return out;
    const std::string file = dir.file("list.txt");
    // A non-zero exit gives no names at all, not the part printed before the failure.
    if (test::run_shell(test::shell_quote(sfxgen()) + " --list > " + test::shell_quote(file)) != 0) return out;
    std::istringstream lines(test::read_bytes(file).value_or(""));
    for (std::string line; std::getline(lines, line);)
      if (!line.empty()) out.push_back(line);
    return out;
  }();
  return names;
}

// Music tracks are the clips named "bgm_..."; every other clip is an effect.
bool is_music(const std::string& name) { return name.starts_with("bgm_"); }

// Keeps the generator's order and any repeated name.
std::vector<std::string> listed(bool music) {
  std::vector<std::string> out;
  for (const auto& name : listed_clips())
    if (is_music(name) == music) out.push_back(name);
  return out;
}

// Gives file names without ".wav", so they compare directly with the listed names. With the
// error_code overload, a directory that cannot be opened gives an empty set instead of an
// exception.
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
  // Needs at least two samples. For 176,400 samples there are 176,399 steps, and index 176,222
  // leaves the 176 largest above it, so a few sharp attacks do not set the limit.
  auto at = steps.begin() + static_cast<long>(steps.size() * 999 / 1000);
  std::nth_element(steps.begin(), at, steps.end());
  return *at;
}

TEST(GeneratedClips, TheGeneratorListsEffectsAndMusicEachOnce) {
  const auto& names = listed_clips();
  ASSERT_FALSE(names.empty()) << "sfxgen --list gave nothing";
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "a clip is listed twice";
  EXPECT_FALSE(listed(false).empty());
  EXPECT_FALSE(listed(true).empty());
}

TEST(GeneratedClips, EveryEffectClipIsAnAudibleWavOfReasonableLength) {
  const auto names = listed(false);
  // Without this an empty list would pass, as the loop would check nothing.
  ASSERT_FALSE(names.empty());
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    auto wav = test::read_wav(sound_dir() + "/" + name + ".wav");
    ASSERT_TRUE(wav.has_value()) << "missing or not 16-bit mono PCM";
    EXPECT_EQ(wav->rate, 22050);
    EXPECT_GE(wav->seconds(), 0.05);
    EXPECT_LE(wav->seconds(), 6.0);
    EXPECT_GT(wav->rms(), 0.02) << "near silent";  // about -34 dBFS
    double peak = 0.0;
    for (float v : wav->samples) peak = std::max(peak, static_cast<double>(std::fabs(v)));
    // The reader divides by 32768, so a magnitude of 32735 still passes and 32736 fails.
    EXPECT_LT(peak, 0.999) << "clipped";
  }
}

TEST(GeneratedClips, EveryMusicTrackIsALoopOfEightToTwentySecondsThatJoinsWithoutAClick) {
  const auto names = listed(true);
  ASSERT_FALSE(names.empty());
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    auto wav = test::read_wav(sound_dir() + "/" + name + ".wav");
    ASSERT_TRUE(wav.has_value());
    EXPECT_GE(wav->seconds(), 8.0);
    EXPECT_LE(wav->seconds(), 20.0);
    EXPECT_GT(wav->rms(), 0.05);
    // The seam (last sample to first) should be no bigger a step than the music itself makes.
    double seam = std::fabs(wav->samples.front() - wav->samples.back());
    // If 99.9% of the steps are at most 0.08, a seam of 0.03 passes and one of 0.2 fails.
    EXPECT_LE(seam, typical_max_step(wav->samples));
  }
}

TEST(GeneratedClips, TheBuildWritesExactlyTheClipsTheGeneratorLists) {
  const auto& names = listed_clips();
  ASSERT_FALSE(names.empty());
  // Fails both for a listed clip with no file and for a leftover file that is no longer listed.
  EXPECT_EQ(wav_files(sound_dir()), std::set<std::string>(names.begin(), names.end()));
}

TEST(GeneratedClips, TheGeneratorWritesTheSameBytesEveryRun) {
  test::TempDir a, b;
  ASSERT_FALSE(a.path().empty());
  ASSERT_FALSE(b.path().empty());
  // Both runs at once: each must still come out the same.
  std::string gen = test::shell_quote(sfxgen());
  // The first run goes to the background and its process id is kept in p. Waiting for that id
  // returns that run's own status; a bare wait would return 0 and hide its failure.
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
    // Compared as a bool because EXPECT_EQ would print both binary files on a mismatch.
    EXPECT_TRUE(*first == *second);
    EXPECT_TRUE(*first == *built);
  }
}

TEST(GeneratedClips, TheGeneratorRefusesAnUnknownClipAndWritesNothing) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  // The known clip comes first, so a generator that wrote clips before checking all the names
  // would leave ui_click.wav behind.
  int rc = test::run_shell(test::shell_quote(sfxgen()) + " --out " + test::shell_quote(dir.path()) +
                           " --only ui_click --only no_such_clip 2>/dev/null");
  EXPECT_NE(rc, 0);
  EXPECT_TRUE(wav_files(dir.path()).empty());

  // The same command without the unknown name succeeds, which shows that the name caused the
  // refusal.
  rc = test::run_shell(test::shell_quote(sfxgen()) + " --out " + test::shell_quote(dir.path()) + " --only ui_click >/dev/null");
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(wav_files(dir.path()), std::set<std::string>{"ui_click"});
}

}  // namespace
