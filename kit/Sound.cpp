/*
 * Turns effect ids and music types into clip names and plays them, subject to the sound settings
 * and the pause flag. Playsfx() asks Sound_pool to accept the id, maps it with ClipName() and
 * passes the clip to Shot(); Play_fx() looks in the clips map instead and ends in the same Shot().
 * PlayBgm() gets its track from TrackName() and remembers it in bgmType. Pre() has to run before
 * effects can be heard.
 */
#include "kit/Sound.h"

#include <array>
#include <set>
#include <utility>

#include "kit/Sound_counter.h"
#include "kit/Sound_pool.h"
#include "kit/debug.h"
#include "kit/kit_calls.h"
#include "kit/reset_registry.h"
#include "kit/states.h"
#include "kit/time.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace game {
namespace {

// Effect id -> clip of the generated sound folder.
constexpr std::array<std::pair<std::string_view, std::string_view>, 37> kClips{{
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
}};

// Ids whose clip is a stem and a number drawn from [lo, hi).
struct Variant {
  // The views point at literals. hi is exclusive, so it must be greater than lo for the range to
  // hold a number.
  std::string_view id, stem;
  int lo, hi;
};
// A range of 1, 5 gives the suffixes 1 to 4, and 3, 5 gives 3 or 4; a new clip file needs hi
// raised by one.
constexpr std::array<Variant, 6> kVariants{{
    {"shoot_bigStone", "impact_stone_", 1, 5},
    {"hitGround", "impact_stone_", 1, 5},
    {"shoot_stone", "impact_stone_", 1, 5},
    {"shoot_dull", "hit_dull_", 1, 5},
    {"shoot_heavyswing", "hit_heavy_", 1, 4},
    {"shoot_arrow", "shot_arrow_", 3, 5},
}};

// Ids that repeat fast in battle. The cannon shot is listed as the effect table spells it.
constexpr std::array<std::string_view, 20> kThrottled{
    "shoot_machinegun", "shoot_rifle", "shoot_musket", "shoot_snipe", "shoot_sword",      "shoot_gun",
    "shoot_dagger",     "shoot_dull",  "shoot_swing",  "shoot_heavyswing", "shoot_bow",  "shoot_arrow",
    "shoot_bigStone",   "shoot_stone", "shoot_cannon", "changeToZombie",   "reward",     "hitGround",
    "explosion_s",      "coin"};

// Names already reported, so a missing clip or an unknown id is logged once and play goes on.
std::set<std::string, std::less<>> g_reported;

// emplace() reports true only for a key not yet in the set. Callers prefix keys with "id:",
// "clip:" or "track:", so equal names of different kinds do not silence each other.
bool report_once(std::string_view key) { return g_reported.emplace(key).second; }

// Whether the audio source of "_system" has been taken (Pre); effects before it are silent.
bool g_source = false;
// Ticks counted while isAbleSfxGrab is false; OnTickSec() sets the flag again at the fourth and
// restarts the count.
int g_tick_seconds = 0;


}  // namespace

void Sound::Pre() {
  states::OnTickSec.add(&Sound::OnTickSec, &g_source);
  eng::GameObject& sys = states::system_object();
  // An existing counter is reused, so running Pre() again does not add a second one to the system
  // object.
  Sound_counter* c = sys.get_component<Sound_counter>();
  if (!c) c = sys.add_component<Sound_counter>();
  counter = c->ref_as<Sound_counter>();
  g_source = true;
  isAbleSfxGrab = true;
  timer_sfxGrab = 0;
}

bool Sound::IsThrottled(std::string_view id) {
  for (std::string_view t : kThrottled)
    if (t == id) return true;
  return false;
}

// The fixed table is searched first, so an id listed in both would get its fixed clip. "coin"
// gives "pickup_coin", while "shoot_arrow" gives "shot_arrow_3" or "shot_arrow_4". The generator
// is drawn from only for variant ids, and an unknown id gives an empty string.
std::string Sound::ClipName(std::string_view id, eng::Random& rng) {
  for (const auto& [key, clip] : kClips)
    if (key == id) return std::string(clip);
  for (const Variant& v : kVariants)
    if (v.id == id) return std::string(v.stem) + std::to_string(rng.range(v.lo, v.hi));
  return {};
}

void Sound::Playsfx(std::string_view id) {
  eng::GameObject& sys = states::system_object();
  Sound_pool* pool = sys.get_component<Sound_pool>();
  if (!pool) pool = sys.add_component<Sound_pool>();
  // The pool decides before the id is looked up, so a refused call neither plays nor reports
  // anything.
  if (!pool->Accept(id, time::now())) return;

  if (id == "openWindow" || id == "closeWindow") {
    debug::show("$ need fix ");
    return;
  }
  const std::string clip = ClipName(id, eng::Random::shared());
  if (clip.empty()) {
    if (report_once("id:" + std::string(id))) debug::show("@ ERROR : now sound clip ; " + std::string(id));
    return;
  }
  Shot(clip);
}

void Sound::Shot(std::string_view clip) {
  // All sound effects pass this gate: the source must be taken, effects switched on and the game's
  // sound not paused.
  if (!g_source || !kit_calls::get().isSfx() || isPause) return;
  // The order matters: report_once() runs only for a missing clip, so clips that play are not
  // recorded as reported.
  if (eng::Audio::play_effect(clip) == eng::AudioOutcome::Missing && report_once("clip:" + std::string(clip)))
    eng::Log::warn("Sound is null: sound/" + std::string(clip));
}

// Maps 0, 4 and 100 to 111 share "bgm_battle", and map 2 gives "bgm_battle_2". Map 5 or an unknown
// type gives an empty string, which PlayBgm() reads as having no track of its own.
std::string Sound::TrackName(std::string_view type, int mapId) {
  if (type == "lobby") return "bgm_lobby";
  if (type != "battle") return {};
  if (mapId == 0 || mapId == 4 || (mapId >= 100 && mapId <= 111)) return "bgm_battle";
  if (mapId >= 1 && mapId <= 3) return "bgm_battle_" + std::to_string(mapId);
  return {};
}

void Sound::PlayBgm(std::string_view type) {
  // The selected map is asked for only in battle; the 0 passed otherwise has no effect on the
  // result.
  std::string track = TrackName(type, type == "battle" ? kit_calls::get().selectedMapId() : 0);
  if (track.empty()) {
    // A battle map without its own track keeps the music that plays; when a pause stopped it, the
    // track that was playing comes back rather than silence for the rest of the battle.
    if (type != "battle" || bgmType.empty() || !eng::Audio::current_music().empty()) return;
    track = bgmType;
  }
  if (!kit_calls::get().isBgm() || isPause) return;
  // Set only past the settings and pause test, so bgmType names the last track handed to the audio
  // layer, not one that was merely asked for.
  bgmType = track;
  if (eng::Audio::play_music(track, true) == eng::AudioOutcome::Missing && report_once("track:" + track))
    eng::Log::warn("Sound: no music track sound/" + track);
}

// Leaves bgmType as it is, which lets PlayBgm() bring the track back on a battle map without its
// own.
void Sound::Stop() { eng::Audio::stop_music(); }

void Sound::Play_fx(std::string_view name) {
  auto it = clips.find(name);
  if (it == clips.end()) {
    debug::show(">>> no sound file");
    return;
  }
  Shot(it->second);
}

void Sound::OnTickSec() {
  if (isAbleSfxGrab) return;
  if (++g_tick_seconds >= 4) {
    g_tick_seconds = 0;
    isAbleSfxGrab = true;
  }
}

// With g_source false again, effects stay silent until the next Pre(). Emptying g_reported lets
// names that are still missing be logged once more.
void Sound::Reset() {
  bgmType.clear();
  isPause = false;
  clips.clear();
  counter = {};
  isAbleSfxGrab = true;
  timer_sfxGrab = 0;
  g_source = false;
  g_tick_seconds = 0;
  g_reported.clear();
}

}  // namespace game
