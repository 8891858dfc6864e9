// The engine's audio: one-shot effects and one music track, over SDL_mixer or a silent null backend.
#include "platform/audio/audio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>

#include "platform/core/log.h"

namespace eng {
namespace {

// Resolves clip names to WAV files, caches what it finds and plays it, keeping one shared State
// behind every call. A play request has its name checked, then its clip looked up or loaded, then
// the on/off switch consulted, and only then reaches the mixer; the outcome goes into a bounded
// history. With no device open the same path runs, but a header check stands in for loading and no
// mixer call is made. Clips must be freed while the mixer is still open, so halting, freeing and
// closing happen in that order.
constexpr int kChannels = 24;
constexpr size_t kMaxReported = 1024;  // a bound on the "logged once" memory

// The order matters: resolve() takes the first match, so a generated clip hides one of the same
// name under the assets folder.
std::vector<std::string> default_dirs() { return {std::string(GAME_GEN_DIR) + "/sound", std::string(GAME_ASSETS_DIR) + "/sound"}; }

// The flag `device` picks the backend: mixer calls are made only while it is true, and `chunks`
// and `tracks` are filled only then, while `present` is filled only without a device.
struct State {
  bool device = false;
  std::vector<std::string> dirs = default_dirs();
  // Loaded clips per name; nullptr remembers a clip that is missing or would not load.
  std::map<std::string, Mix_Chunk*> chunks;
  std::map<std::string, Mix_Music*> tracks;
  // The null backend's cache: whether the clip exists as a WAV file.
  std::map<std::string, bool> present;
  std::set<std::string> reported;
  std::deque<AudioEvent> history;
  // Empty means no music. The null backend sets it too, so callers see the same state with or
  // without a device.
  std::string current;
  bool current_loop = false;
  bool paused = false;
  float effects_volume = 1.0f, music_volume = 1.0f;
  bool effects_on = true, music_on = true;
};

// Built on first use, so a call made during static initialisation still finds a complete State.
State& st() {
  static State s;
  return s;
}

void record(AudioCall call, std::string name, AudioOutcome outcome, bool loop = false) {
  auto& h = st().history;
  h.push_back({call, std::move(name), outcome, loop});
  while (h.size() > Audio::kHistorySize) h.pop_front();
}

// The prefix in `key` keeps kinds of trouble apart, so one name can be logged once as "missing:"
// and once as "noplay:". When the set is full, new keys are dropped without a log line.
void warn_once(const std::string& key, const std::string& text) {
  auto& r = st().reported;
  if (r.count(key) || r.size() >= kMaxReported) return;
  r.insert(key);
  Log::warn(text);
}

// The clip name without the optional "sound/" folder, or nullopt when it is not a plain name:
// a name from a data table must never reach outside the sound folders.
std::optional<std::string> clean_name(std::string_view name) {
  // Only one prefix is removed: "sound/hit-1" gives "hit-1", while "sound/sound/hit" is refused
  // for its remaining slash. The length limit applies to what is left.
  if (name.substr(0, 6) == "sound/") name.remove_prefix(6);
  if (name.empty() || name.size() > 128) return std::nullopt;
  for (char c : name) {
    // A dot or slash fails here, which rules out "../x" as well as a name that already carries
    // ".wav".
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return std::nullopt;
  }
  return std::string(name);
}

// Makes a refused name fit for one log line: the first 80 bytes, with control and non-ASCII bytes
// shown as '?'.
std::string printable(std::string_view name) {
  std::string out;
  for (char c : name.substr(0, 80)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
  return out;
}

std::string joined_dirs() {
  std::string out;
  for (const auto& d : st().dirs) out += (out.empty() ? "" : ", ") + d;
  return out;
}

std::string resolve(const std::string& name) {
  for (const auto& dir : st().dirs) {
    std::string path = dir + "/" + name + ".wav";
    std::error_code ec;
    // The error_code overload does not throw; a folder that cannot be read counts as not holding
    // the clip, and the search goes on.
    if (std::filesystem::is_regular_file(path, ec)) return path;
  }
  return "";
}

void report_missing(const std::string& name) {
  warn_once("missing:" + name, "audio: no clip \"" + name + "\" (looked in " + joined_dirs() + ")");
}

// Bytes 0-3 must be "RIFF" and bytes 8-11 "WAVE"; the size field between them is not checked. A
// file shorter than 12 bytes fails the read.
bool looks_like_wav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char head[12] = {};
  if (!in.read(head, sizeof head)) return false;
  return std::string_view(head, 4) == "RIFF" && std::string_view(head + 8, 4) == "WAVE";
}

// Whether the clip can be played, loading it on first use. Logs a missing or broken clip once.
bool available(const std::string& name, bool music) {
  State& s = st();
  if (!s.device) {
    // A negative answer is cached as well, so a file added later is not noticed until drop_clips()
    // empties the cache.
    auto it = s.present.find(name);
    if (it != s.present.end()) return it->second;
    std::string path = resolve(name);
    bool ok = !path.empty() && looks_like_wav(path);
    if (path.empty()) report_missing(name);
    else if (!ok) warn_once("broken:" + name, "audio: \"" + path + "\" is not a WAV file");
    s.present[name] = ok;
    return ok;
  }
  if (music) {
    // Effects and music are cached apart because the mixer loads them as different types; one name
    // may sit in both maps. A stored nullptr answers false without going back to disk.
    if (auto it = s.tracks.find(name); it != s.tracks.end()) return it->second != nullptr;
  } else if (auto it = s.chunks.find(name); it != s.chunks.end()) {
    return it->second != nullptr;
  }
  std::string path = resolve(name);
  void* loaded = nullptr;
  if (path.empty()) {
    report_missing(name);
  } else {
    loaded = music ? static_cast<void*>(Mix_LoadMUS(path.c_str())) : static_cast<void*>(Mix_LoadWAV(path.c_str()));
    if (!loaded) warn_once("broken:" + name, "audio: cannot load \"" + path + "\": " + Mix_GetError());
  }
  // Stored even when loading failed, which is what stops a retry on each request. The cast back is
  // valid because `music` also chose the loader above.
  if (music) s.tracks[name] = static_cast<Mix_Music*>(loaded);
  else s.chunks[name] = static_cast<Mix_Chunk*>(loaded);
  return loaded != nullptr;
}

// MIX_MAX_VOLUME is 128, so 0.5 gives 64 and 0.3 gives 38 (38.4 rounded).
int mix_level(float v) { return static_cast<int>(std::lround(v * MIX_MAX_VOLUME)); }

// Callers halt playback first, since this frees the data that channels and music play from.
void drop_clips() {
  State& s = st();
  for (auto& [name, chunk] : s.chunks)
    if (chunk) Mix_FreeChunk(chunk);
  for (auto& [name, track] : s.tracks)
    if (track) Mix_FreeMusic(track);
  s.chunks.clear();
  s.tracks.clear();
  s.present.clear();
}

void unpause() {
  State& s = st();
  if (s.paused && s.device) Mix_ResumeMusic();
  s.paused = false;
}

void halt_music() {
  State& s = st();
  if (s.device) Mix_HaltMusic();
  s.current.clear();
  s.paused = false;
}

}  // namespace

bool Audio::init(bool headless) {
  shutdown();
  if (headless) return false;
  // The sound libraries under SDL write their own lines straight to stderr while they look for a
  // device (ALSA's "cannot find card" and the like); the one line below says what matters.
  std::fflush(stderr);
  // Keeps a copy of the real stderr. The flush before it sends text already buffered there rather
  // than to /dev/null.
  const int saved = ::dup(2);
  if (const int null = ::open("/dev/null", O_WRONLY); null >= 0) {
    ::dup2(null, 2);
    ::close(null);
  }
  // Each way out below has to call this, and does so before logging, so that the log line is not
  // swallowed by the redirection.
  auto restore = [saved] {
    if (saved < 0) return;
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    restore();
    Log::warn(std::string("audio: no audio system (") + SDL_GetError() + "); sound is off");
    return false;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    // Copied before the subsystem is closed, because later SDL calls may replace the error text.
    const std::string why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    restore();
    Log::warn("audio: no audio device (" + why + "); sound is off");
    return false;
  }
  restore();
  Mix_AllocateChannels(kChannels);
  State& s = st();
  s.device = true;
  // Volumes outlive shutdown() in State, so a newly opened device has to be given them again. This
  // follows the channel allocation because -1 covers only channels that exist.
  Mix_Volume(-1, mix_level(s.effects_volume));
  Mix_VolumeMusic(mix_level(s.music_volume));
  const char* driver = SDL_GetCurrentAudioDriver();
  Log::info(std::string("audio: device open (") + (driver ? driver : "?") + ")");
  return true;
}

// `device` is cleared last, as the steps before it test the flag to decide whether the mixer must
// be told. With no device this only clears state and caches.
void Audio::shutdown() {
  State& s = st();
  halt_music();
  if (s.device) Mix_HaltChannel(-1);
  drop_clips();
  if (s.device) {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.device = false;
  }
}

void Audio::reset() {
  shutdown();
  // Only after shutdown(): replacing State earlier would lose the clip pointers without freeing
  // them.
  st() = State{};
}

bool Audio::has_device() { return st().device; }

AudioOutcome Audio::play_effect(std::string_view name) {
  State& s = st();
  auto clip = clean_name(name);
  if (!clip) {
    warn_once("bad:" + std::string(name), "audio: refused clip name \"" + printable(name) + "\"");
    record(AudioCall::Effect, std::string(name), AudioOutcome::Rejected);
    return AudioOutcome::Rejected;
  }
  AudioOutcome out = AudioOutcome::Played;
  // Asked before the switch, so a missing clip is reported as Missing even while effects are off.
  if (!available(*clip, false)) {
    out = AudioOutcome::Missing;
  } else if (!s.effects_on) {
    out = AudioOutcome::Muted;
  } else if (s.device) {
    // Not null here: with a device, available() returns true only for a clip stored in this map.
    Mix_Chunk* chunk = s.chunks[*clip];
    int ch = Mix_PlayChannel(-1, chunk, 0);
    if (ch < 0) {
      // Every channel busy (a heavy fight): the oldest sound gives way to the newest.
      int oldest = Mix_GroupOldest(-1);
      if (oldest >= 0) {
        Mix_HaltChannel(oldest);
        ch = Mix_PlayChannel(oldest, chunk, 0);
      }
    }
    if (ch >= 0) {
      Mix_Volume(ch, mix_level(s.effects_volume));
    } else {
      warn_once("noplay:" + *clip, "audio: cannot play \"" + *clip + "\": " + Mix_GetError());
      out = AudioOutcome::Missing;
    }
  }
  record(AudioCall::Effect, *clip, out);
  return out;
}

AudioOutcome Audio::play_music(std::string_view name, bool loop) {
  State& s = st();
  auto clip = clean_name(name);
  if (!clip) {
    warn_once("bad:" + std::string(name), "audio: refused clip name \"" + printable(name) + "\"");
    record(AudioCall::Music, std::string(name), AudioOutcome::Rejected, loop);
    return AudioOutcome::Rejected;
  }
  AudioOutcome out = AudioOutcome::Played;
  if (!available(*clip, true)) {
    out = AudioOutcome::Missing;
  } else if (!s.music_on) {
    // current_music() first forgets a track that has ended, so asking for it again starts it anew.
    // A changed loop flag also starts over: "theme" looping, then requested with loop false, takes
    // the branch below.
    out = AudioOutcome::Muted;
  } else if (current_music() == *clip && s.current_loop == loop) {
    unpause();
  } else {
    unpause();
    if (s.device) {
      // -1 repeats until halted; 0 plays the track once.
      if (Mix_PlayMusic(s.tracks[*clip], loop ? -1 : 0) != 0) {
        warn_once("noplay:" + *clip, "audio: cannot play \"" + *clip + "\": " + Mix_GetError());
        out = AudioOutcome::Missing;
      } else {
        Mix_VolumeMusic(mix_level(s.music_volume));
      }
    }
    if (out == AudioOutcome::Played) {
      s.current = *clip;
      s.current_loop = loop;
      s.paused = false;
    }
  }
  record(AudioCall::Music, *clip, out, loop);
  return out;
}

void Audio::stop_music() {
  halt_music();
  record(AudioCall::StopMusic, "", AudioOutcome::Played);
}

void Audio::pause_music() {
  State& s = st();
  // With no music, or music already paused, nothing changes, yet the request is still recorded.
  if (!current_music().empty() && !s.paused) {
    if (s.device) Mix_PauseMusic();
    s.paused = true;
  }
  record(AudioCall::PauseMusic, "", AudioOutcome::Played);
}

void Audio::resume_music() {
  unpause();
  record(AudioCall::ResumeMusic, "", AudioOutcome::Played);
}

std::string Audio::current_music() {
  State& s = st();
  // A getter that updates state: the end of an unlooped track is noticed only when someone asks.
  // The paused check keeps a paused track current.
  if (s.device && !s.current.empty() && !s.paused && !Mix_PlayingMusic()) s.current.clear();
  return s.current;
}

bool Audio::music_paused() { return st().paused; }

int Audio::effects_playing() { return st().device ? Mix_Playing(-1) : 0; }

void Audio::set_effects_volume(float volume) {
  // std::clamp would let NaN through, as its comparisons are all false, and rounding NaN to a
  // mixer level has no defined result.
  if (std::isnan(volume)) return;
  State& s = st();
  s.effects_volume = std::clamp(volume, 0.0f, 1.0f);
  if (s.device) Mix_Volume(-1, mix_level(s.effects_volume));
}

float Audio::effects_volume() { return st().effects_volume; }

void Audio::set_music_volume(float volume) {
  if (std::isnan(volume)) return;
  State& s = st();
  s.music_volume = std::clamp(volume, 0.0f, 1.0f);
  if (s.device) Mix_VolumeMusic(mix_level(s.music_volume));
}

float Audio::music_volume() { return st().music_volume; }

void Audio::set_effects_on(bool on) {
  State& s = st();
  s.effects_on = on;
  if (!on && s.device) Mix_HaltChannel(-1);
}

bool Audio::effects_on() { return st().effects_on; }

void Audio::set_music_on(bool on) {
  st().music_on = on;
  // Halting also forgets the current track, so resume_music() has nothing to bring back after the
  // switch is turned on again.
  if (!on) halt_music();
}

bool Audio::music_on() { return st().music_on; }

void Audio::set_search_dirs(std::vector<std::string> dirs) {
  State& s = st();
  halt_music();
  if (s.device) Mix_HaltChannel(-1);
  drop_clips();
  // Names missing from the old folders may be missing from the new ones too, and that deserves a
  // fresh log line.
  s.reported.clear();
  s.dirs = std::move(dirs);
}

const std::vector<std::string>& Audio::search_dirs() { return st().dirs; }

// Goes round available(), so it neither loads, caches nor logs. A refused name gives "" just like
// one not found.
std::string Audio::find_clip(std::string_view name) {
  auto clip = clean_name(name);
  return clip ? resolve(*clip) : "";
}

std::vector<AudioEvent> Audio::history() { return {st().history.begin(), st().history.end()}; }

void Audio::clear_history() { st().history.clear(); }

}  // namespace eng
