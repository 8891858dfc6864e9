/*
 * Writes one log line per game event and keeps the install day and the play time. Pre registers
 * OnLoad and OnTickSec with the states events; OnLoad then reads or creates the stored day, and
 * OnTickSec adds seconds to userData. The tracking methods only build a line and pass it to hook,
 * so they need no earlier call.
 */
#include "online/anal.h"

#include "data/prefs.h"
#include "data/userData.h"
#include "kit/debug.h"
#include "kit/states.h"
#include "kit/time.h"

namespace game {
namespace {

// Only its address is used: it is the key under which Pre adds the handlers and by which Pre and
// Reset remove them.
const int kSubscriber = 0;

void hook(const std::string& line) { debug::show(line); }

// Puts a space before each part, so the result can follow a name directly: {"3", "12"} gives " 3
// 12".
std::string args(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& p : parts) out += " " + p;
  return out;
}

}  // namespace

eng::Task<void> anal::Pre() {
  // Pre runs once a launch; a second call must not double the play-time tick.
  states::OnLoad_system.remove_key(&kSubscriber);
  states::OnTickSec.remove_key(&kSubscriber);
  states::OnLoad_system.add(&OnLoad, &kSubscriber);
  states::OnTickSec.add(&OnTickSec, &kSubscriber);
  co_return;
}

void anal::OnLoad() {
  if (prefs::Is(KEY_DAY_INSTALL)) {
    dayInstall = prefs::Get_dateTime(KEY_DAY_INSTALL);
    return;
  }
  dayInstall = time::now();
  OnSave();
}

void anal::OnSave() { prefs::Set_dateTime(KEY_DAY_INSTALL, dayInstall); }

void anal::OnTickSec() {
  if (!states::isPlay) return;
  userData::set_playtime(userData::playtime() + 1);
}

void anal::Tracking_startWave(int mapId, int wave) {
  hook("Tracking_startWave" + args({tool::StrN(mapId), tool::StrN(wave)}));
}
void anal::Tracking_endWave(int mapId, int wave) {
  hook("Tracking_endWave" + args({tool::StrN(mapId), tool::StrN(wave)}));
}
void anal::Tracking_endTutorial() { hook("Tracking_endTutorial"); }
void anal::Tracking_endLevel(int level) { hook("Tracking_endLevel" + args({tool::StrN(level)})); }
void anal::Tracking_clearMap(int mapId) { hook("Tracking_clearMap" + args({tool::StrN(mapId)})); }
void anal::Tracking_source(const std::string& currency, int amount, const std::string& itemType,
                           const std::string& itemId) {
  hook("Tracking_source" + args({currency, tool::StrN(amount), itemType, itemId}));
}
void anal::Tracking_progressTutorial(int i) { hook("Tracking_progressTutorial" + args({tool::StrN(i)})); }
void anal::Tracking_failMap(int mapId, int wave) {
  hook("Tracking_failMap" + args({tool::StrN(mapId), tool::StrN(wave)}));
}
void anal::Tracking_sink(const std::string& currency, int amount, const std::string& itemType,
                         const std::string& itemId) {
  hook("Tracking_sink" + args({currency, tool::StrN(amount), itemType, itemId}));
}
void anal::Tracking_ad(const std::string& adType, const std::string& adPlacement, bool success) {
  hook("Tracking_ad" + args({adType, adPlacement, success ? "true" : "false"}));
}
void anal::Tracking_sell(const std::string& item_id) { hook("Tracking_sell" + args({item_id})); }
void anal::Track_system(const std::string& msg) { hook(msg); }

// Drops the subscriptions and the day in memory only; the stored day stays, and the next OnLoad
// reads it back.
void anal::Reset() {
  states::OnLoad_system.remove_key(&kSubscriber);
  states::OnTickSec.remove_key(&kSubscriber);
  dayInstall = DateTime{};
}

}  // namespace game
