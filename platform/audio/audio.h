// The engine's audio: one-shot effects and one music track, over SDL_mixer or a silent null backend.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class AudioCall { Effect, Music, StopMusic, PauseMusic, ResumeMusic };

enum class AudioOutcome {
  Played,    // playing now (on the null backend: would be playing)
  Muted,     // the clip exists, but effects or music are switched off
  Missing,   // no such clip, or it would not load; logged once per name
  Rejected,  // not a clip name (only letters, digits, '_' and '-'); logged once per name
};

// One request, as tests and the developer console see it.
struct AudioEvent {
  AudioCall call;
  std::string name;  // the clip name without folder and extension; "" for stop/pause/resume
  AudioOutcome outcome;
  bool loop = false;  // music only
};

// Main thread only. All calls are safe before init and after shutdown: they use the null backend.
class Audio {
 public:
  static constexpr size_t kHistorySize = 64;

  // Opens the audio device through SDL_mixer unless headless. When no device opens, logs why and
  // keeps the null backend: everything then succeeds, plays nothing and is still recorded.
  // Returns true when a real device is open. Calling it again starts over (as shutdown, then init).
  static bool init(bool headless);
  // Stops everything, frees the clips and closes the device. Switches, volumes, search folders
  // and history are kept.
  static void shutdown();
  static bool has_device();
  // Shutdown, then the defaults: switches on, full volume, default folders, empty history.
  static void reset();

  // Plays clip `name` once. The name may carry a "sound/" prefix. Clips are looked up in the
  // search folders as <folder>/<name>.wav and cached after the first load.
  static AudioOutcome play_effect(std::string_view name);
  // Starts `name` as the music track, replacing the current one. Asking for the track that is
  // already current keeps its position (and resumes it when paused). A missing track leaves the
  // current music as it is.
  static AudioOutcome play_music(std::string_view name, bool loop = true);
  static void stop_music();
  static void pause_music();
  static void resume_music();
  // The track playing or paused now; "" when none (a track that was not looped clears itself
  // when it ends on a real device; the null backend has no clock, so it stays until stopped).
  static std::string current_music();
  static bool music_paused();
  // Effects sounding right now: always 0 on the null backend.
  static int effects_playing();

  // 0..1; values outside are clamped, NaN is ignored.
  static void set_effects_volume(float volume);
  static float effects_volume();
  static void set_music_volume(float volume);
  static float music_volume();
  // Switching effects off cuts those sounding; switching music off stops the track. Switching
  // music back on does not restart anything: the caller chooses what to play.
  static void set_effects_on(bool on);
  static bool effects_on();
  static void set_music_on(bool on);
  static bool music_on();

  // Folders searched in order. By default the generated sound folder, then assets/sound.
  // Changing them stops all sound and drops the clip cache and the "logged once" memory.
  static void set_search_dirs(std::vector<std::string> dirs);
  static const std::vector<std::string>& search_dirs();
  // Full path of the clip file, or "" when no folder holds it. Silent.
  static std::string find_clip(std::string_view name);

  // The last kHistorySize requests, oldest first.
  static std::vector<AudioEvent> history();
  static void clear_history();
};

}  // namespace eng
