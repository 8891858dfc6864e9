// Sound: effects by id with a throttle for ids that repeat fast in battle, and music by scene and map.
#pragma once
#include <map>
#include <string>
#include <string_view>

#include "platform/core/object.h"

namespace eng {
class Random;
}

namespace game {

class Sound_counter;

class Sound {
 public:
  // Shortest gap between two accepted plays of a throttled id.
  static constexpr int kThrottleMs = 70;

  // The last music track started.
  static inline std::string bgmType;
  // Set while a battle is paused by the settings: new effects are silent, music does not start.
  static inline bool isPause = false;
  // The Play_fx registry; nothing fills it.
  static inline std::map<std::string, std::string, std::less<>> clips;
  static inline eng::Ref<Sound_counter> counter;
  static inline bool isAbleSfxGrab = true;
  static inline float timer_sfxGrab = 0;

  // Start-up: the one-second hook, the counter component, the audio source.
  static void Pre();
  // Plays effect `id` once unless the throttle refuses it. Unknown ids are logged once.
  static void Playsfx(std::string_view id);
  // Music for a scene type ("lobby", "battle"); in battle the track follows the selected map.
  static void PlayBgm(std::string_view type);
  // Stops the music.
  static void Stop();
  // Looks `name` up in `clips`; with the registry empty it only logs.
  static void Play_fx(std::string_view name);
  // Plays "sound/" + clip once when effects are on and nothing pauses them; a missing clip is
  // logged once.
  static void Shot(std::string_view clip);
  static void OnTickSec();

  // The clip an effect id names; variant ids draw their number from `rng` now. "" for an id with
  // no clip (unknown, or "openWindow" / "closeWindow").
  static std::string ClipName(std::string_view id, eng::Random& rng);
  // The track for a scene type and map id; "" when the music that plays should go on.
  static std::string TrackName(std::string_view type, int mapId);
  // Whether repeats of `id` are throttled.
  static bool IsThrottled(std::string_view id);

  static void Reset();
};

}  // namespace game
