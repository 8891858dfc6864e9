// The engine audio: the null backend's bookkeeping, clip lookup, missing clips and a real mixer.
#include "platform/audio/audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "tests/support/temp_dir.h"

namespace {

using eng::Audio;
using eng::AudioCall;
using eng::AudioOutcome;

// Counts log lines containing a text while it lives.
class LogCounter {
 public:
  // The callback captures `this`, so a counter must not be copied or moved while subscribed, and
  // the destructor has to unsubscribe before the members go. It counts lines, so a text found
  // twice in one line adds one.
  explicit LogCounter(std::string needle) : needle_(std::move(needle)) {
    id_ = eng::Log::subscribe([this](const std::string& text, const std::string&, eng::LogKind) {
      if (text.find(needle_) != std::string::npos) ++count_;
    });
  }
  ~LogCounter() { eng::Log::unsubscribe(id_); }
  int count() const { return count_; }

 private:
  std::string needle_;
  int id_ = 0;
  int count_ = 0;
};

void write_file(const std::string& path, const std::string& bytes) {
  // Binary mode keeps the bytes exactly as given. The stream closes on return, so the file is
  // complete before the caller looks for it.
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// A valid one-second 16-bit mono WAV holding a quiet tone.
std::string tiny_wav() {
  const int rate = 22050, n = rate;
  std::string b = "RIFF";
  auto u32 = [&](uint32_t v) {
    // WAV numbers are little-endian, so the lowest byte goes first whatever the host's byte order.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    b.push_back(static_cast<char>(v));
    b.push_back(static_cast<char>(v >> 8));
  };
  // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36, plus 22050
  // samples of 2 bytes, gives 44136.
  u32(36 + n * 2);
  b += "WAVEfmt ";
  u32(16);
  // Format 1 is plain PCM, and the next 1 is the channel count. With 2 bytes a sample, the byte
  // rate is twice the sample rate and the block size is 2.
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  b += "data";
  u32(n * 2);
  // Going through int16_t first matters: converting a negative floating-point value straight to an
  // unsigned type is undefined, while signed to unsigned keeps the bit pattern.
  for (int i = 0; i < n; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(3000 * std::sin(i * 0.1))));
  return b;
}

class NullAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    // Audio keeps its state in statics, so each test resets it before and after. init(true)
    // returns false because no device is opened.
    Audio::reset();
    EXPECT_FALSE(Audio::init(true));
  }
  void TearDown() override { Audio::reset(); }
};

TEST_F(NullAudio, RecordsEachRequestWithItsOutcomeAndPlaysNothing) {
  EXPECT_FALSE(Audio::has_device());
  EXPECT_EQ(Audio::play_effect("ui_click"), AudioOutcome::Played);
  EXPECT_EQ(Audio::play_music("bgm_lobby"), AudioOutcome::Played);
  Audio::pause_music();
  Audio::resume_music();
  Audio::stop_music();
  // Played means the request was accepted, not that it sounds: without a device nothing is counted
  // as playing.
  EXPECT_EQ(Audio::effects_playing(), 0);

  auto h = Audio::history();
  ASSERT_EQ(h.size(), 5u);
  EXPECT_EQ(h[0].call, AudioCall::Effect);
  EXPECT_EQ(h[0].name, "ui_click");
  EXPECT_EQ(h[0].outcome, AudioOutcome::Played);
  EXPECT_EQ(h[1].call, AudioCall::Music);
  EXPECT_EQ(h[1].name, "bgm_lobby");
  // No loop argument was given, so this is the default for music.
  EXPECT_TRUE(h[1].loop);
  EXPECT_EQ(h[2].call, AudioCall::PauseMusic);
  EXPECT_EQ(h[3].call, AudioCall::ResumeMusic);
  EXPECT_EQ(h[4].call, AudioCall::StopMusic);
}

// The rows also fix the order of the checks. A malformed name is Rejected, and an unknown clip is
// Missing even with effects off, so the lookup comes before the mute. A leading `sound/` is taken
// off in the record, while a rejected name is recorded as it was given.
TEST_F(NullAudio, GivesEachKindOfEffectRequestItsOutcome) {
  struct Case {
    const char* name;
    bool effects_on;
    AudioOutcome outcome;
    const char* recorded;
  };
  const Case cases[] = {
      {"ui_click", true, AudioOutcome::Played, "ui_click"},
      {"sound/ui_click", true, AudioOutcome::Played, "ui_click"},
      {"ui_click", false, AudioOutcome::Muted, "ui_click"},
      {"no_such_clip", true, AudioOutcome::Missing, "no_such_clip"},
      {"no_such_clip", false, AudioOutcome::Missing, "no_such_clip"},
      {"../generated/sound/ui_click", true, AudioOutcome::Rejected, "../generated/sound/ui_click"},
      {"/etc/passwd", true, AudioOutcome::Rejected, "/etc/passwd"},
      {"ui_click.wav", true, AudioOutcome::Rejected, "ui_click.wav"},
      {"", true, AudioOutcome::Rejected, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.effects_on ? " (on)" : " (off)"));
    Audio::set_effects_on(c.effects_on);
    // Cleared for each case, so the single entry below can only come from this request.
    Audio::clear_history();
    EXPECT_EQ(Audio::play_effect(c.name), c.outcome);
    auto h = Audio::history();
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].name, c.recorded);
    EXPECT_EQ(h[0].outcome, c.outcome);
  }
}

TEST_F(NullAudio, AMissingClipIsLoggedOncePerNameAndTheGameGoesOn) {
  LogCounter first("\"no_such_clip\""), second("\"other_missing\"");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Audio::play_effect("no_such_clip"), AudioOutcome::Missing);
  EXPECT_EQ(Audio::play_music("no_such_clip"), AudioOutcome::Missing);
  // Three effect requests and one music request give one line, so both kinds share the record of
  // names already reported.
  EXPECT_EQ(first.count(), 1);
  EXPECT_EQ(Audio::play_effect("other_missing"), AudioOutcome::Missing);
  EXPECT_EQ(second.count(), 1);
  EXPECT_EQ(Audio::play_effect("ui_click"), AudioOutcome::Played);
}

TEST_F(NullAudio, AMissingTrackLeavesTheCurrentMusicPlaying) {
  ASSERT_EQ(Audio::play_music("bgm_lobby"), AudioOutcome::Played);
  EXPECT_EQ(Audio::play_music("no_such_track"), AudioOutcome::Missing);
  // A failed lookup must come before the old track is let go, or a mistyped name would silence the
  // game.
  EXPECT_EQ(Audio::current_music(), "bgm_lobby");
  EXPECT_EQ(Audio::play_music("bgm_battle"), AudioOutcome::Played);
  EXPECT_EQ(Audio::current_music(), "bgm_battle");
  Audio::stop_music();
  EXPECT_EQ(Audio::current_music(), "");
}

TEST_F(NullAudio, AskingForTheCurrentTrackAgainResumesItWhenPaused) {
  ASSERT_EQ(Audio::play_music("bgm_lobby"), AudioOutcome::Played);
  Audio::pause_music();
  EXPECT_TRUE(Audio::music_paused());
  // A paused track is still the current one, which is how the same request below can resume it.
  EXPECT_EQ(Audio::current_music(), "bgm_lobby");
  EXPECT_EQ(Audio::play_music("bgm_lobby"), AudioOutcome::Played);
  EXPECT_FALSE(Audio::music_paused());
  EXPECT_EQ(Audio::current_music(), "bgm_lobby");
}

TEST_F(NullAudio, SwitchingMusicOffStopsTheTrackAndOnAgainStartsNothing) {
  ASSERT_EQ(Audio::play_music("bgm_lobby"), AudioOutcome::Played);
  Audio::set_music_on(false);
  EXPECT_EQ(Audio::current_music(), "");
  EXPECT_EQ(Audio::play_music("bgm_battle"), AudioOutcome::Muted);
  EXPECT_EQ(Audio::current_music(), "");
  Audio::set_music_on(true);
  // Neither the stopped lobby track nor the battle track asked for while muted is remembered, so
  // the game has to ask again.
  EXPECT_EQ(Audio::current_music(), "");
  EXPECT_EQ(Audio::play_music("bgm_battle", false), AudioOutcome::Played);
  EXPECT_EQ(Audio::current_music(), "bgm_battle");
  EXPECT_FALSE(Audio::history().back().loop);
}

TEST_F(NullAudio, VolumesAreClampedToZeroToOneAndNaNIsIgnored) {
  struct Case {
    float in, out;
  };
  // The order of the rows matters: NaN is expected to leave 0.25 because that is what the row
  // before it set.
  const Case cases[] = {{0.5f, 0.5f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {0.25f, 0.25f}, {std::nanf(""), 0.25f}};
  for (const auto& c : cases) {
    Audio::set_effects_volume(c.in);
    Audio::set_music_volume(c.in);
    EXPECT_FLOAT_EQ(Audio::effects_volume(), c.out) << c.in;
    EXPECT_FLOAT_EQ(Audio::music_volume(), c.out) << c.in;
  }
}

TEST_F(NullAudio, TheHistoryKeepsOnlyTheLatestRequests) {
  // With the request after the loop, 11 more are made than the history holds, so the oldest must
  // have been dropped.
  for (size_t i = 0; i < Audio::kHistorySize + 10; ++i) Audio::play_effect(i % 2 ? "ui_click" : "pickup_coin");
  Audio::play_effect("pickup_gem");
  auto h = Audio::history();
  ASSERT_EQ(h.size(), Audio::kHistorySize);
  EXPECT_EQ(h.back().name, "pickup_gem");
}

TEST_F(NullAudio, ClipsAreFoundInTheFirstFolderThatHasThemAndBrokenFilesCountAsMissing) {
  test::TempDir gen, assets;
  ASSERT_FALSE(gen.path().empty());
  ASSERT_FALSE(assets.path().empty());
  write_file(gen.file("both.wav"), tiny_wav());
  write_file(assets.file("both.wav"), tiny_wav());
  write_file(assets.file("only_assets.wav"), tiny_wav());
  write_file(gen.file("broken.wav"), "not a wav at all");
  // This replaces the default folders, so `ui_click`, found in the other tests, is not found here.
  // The generated folder is listed first and therefore wins for `both`.
  Audio::set_search_dirs({gen.path(), assets.path()});

  EXPECT_EQ(Audio::find_clip("both"), gen.file("both.wav"));
  EXPECT_EQ(Audio::find_clip("sound/only_assets"), assets.file("only_assets.wav"));
  EXPECT_EQ(Audio::find_clip("ui_click"), "");
  EXPECT_EQ(Audio::find_clip("../x"), "");
  EXPECT_EQ(Audio::play_effect("only_assets"), AudioOutcome::Played);

  LogCounter broken("broken.wav");
  // The file exists under a valid name, so the null backend must look at its contents and not only
  // at whether it is there.
  EXPECT_EQ(Audio::play_effect("broken"), AudioOutcome::Missing);
  EXPECT_EQ(Audio::play_effect("broken"), AudioOutcome::Missing);
  EXPECT_EQ(broken.count(), 1);
}

TEST_F(NullAudio, CallsBeforeInitAndAfterShutdownAreSafe) {
  // Undoes the init from SetUp, so the next request meets an engine that was never started.
  Audio::reset();
  EXPECT_EQ(Audio::play_effect("ui_click"), AudioOutcome::Played);
  Audio::shutdown();
  EXPECT_EQ(Audio::play_music("bgm_lobby"), AudioOutcome::Played);
  Audio::shutdown();
  EXPECT_EQ(Audio::current_music(), "");
  // The two shutdowns clear the current track but not the history, which holds just the two play
  // requests.
  EXPECT_EQ(Audio::history().size(), 2u);
}

// SDL's dummy driver is a real device to SDL_mixer: it mixes, with no sound card.
class MixerAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be set before init, because SDL reads the driver name when its audio starts.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio::reset();
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
    // mixer.
    ASSERT_TRUE(Audio::init(false));
  }
  void TearDown() override { Audio::reset(); }
};

TEST_F(MixerAudio, PlaysEffectsAndMusicThroughTheMixer) {
  EXPECT_TRUE(Audio::has_device());
  // A long clip, so it is still sounding when checked.
  EXPECT_EQ(Audio::play_effect("bgm_battle_2"), AudioOutcome::Played);
  EXPECT_GE(Audio::effects_playing(), 1);
  EXPECT_EQ(Audio::play_music("bgm_lobby"), AudioOutcome::Played);
  EXPECT_EQ(Audio::current_music(), "bgm_lobby");
  Audio::pause_music();
  EXPECT_EQ(Audio::current_music(), "bgm_lobby");
  Audio::stop_music();
  EXPECT_EQ(Audio::current_music(), "");

  Audio::set_effects_on(false);
  // Switching effects off stops the long clip that was sounding, besides muting later requests.
  EXPECT_EQ(Audio::effects_playing(), 0);
  EXPECT_EQ(Audio::play_effect("bgm_battle_2"), AudioOutcome::Muted);
  EXPECT_EQ(Audio::effects_playing(), 0);
}

TEST_F(MixerAudio, ManyEffectsAtOnceNeverRunOutOfChannels) {
  // SDL_mixer starts with 8 channels, so 40 long clips at once need more than the default
  // handling. Only the outcome is pinned for each request; how many still sound is left open.
  for (int i = 0; i < 40; ++i) EXPECT_EQ(Audio::play_effect("bgm_battle_1"), AudioOutcome::Played) << i;
  EXPECT_GE(Audio::effects_playing(), 1);
}

TEST_F(MixerAudio, AFileTheMixerCannotLoadIsMissingAndLoggedOnce) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  // The length is given because the text holds zero bytes, and a plain C string would end at the
  // first. The 16 bytes open like a WAV but have no format or sound data, so the start of the file
  // alone does not show it is unusable.
  write_file(dir.file("broken.wav"), std::string("RIFF\x04\0\0\0WAVEjunk", 16));
  Audio::set_search_dirs({dir.path()});
  LogCounter broken("broken.wav");
  EXPECT_EQ(Audio::play_effect("broken"), AudioOutcome::Missing);
  EXPECT_EQ(Audio::play_music("broken"), AudioOutcome::Missing);
  EXPECT_EQ(Audio::play_effect("broken"), AudioOutcome::Missing);
  // Two effect requests and a music request for the same broken file still give a single line.
  EXPECT_EQ(broken.count(), 1);
}

}  // namespace
