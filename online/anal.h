// The analytics hooks: each writes its own name to the log; the install day; the play-time tick.
#pragma once
#include <string>

#include "kit/tool.h"
#include "platform/core/task.h"

namespace game {

class anal {
 public:
  static constexpr const char* KEY_DAY_INSTALL = "anal_dayInstall";

  // The first launch's date-time, kept in the preference store (which persists across launches).
  static inline DateTime dayInstall{};

  // Subscribes OnLoad to states.OnLoad_system and OnTickSec to states.OnTickSec; completes at once.
  static eng::Task<void> Pre();
  // The install day: the stored one, or now, stored for the launches after this one.
  static void OnLoad();
  static void OnSave();
  // One second more of play time while the game is played (states.isPlay).
  static void OnTickSec();

  static void Tracking_startWave(int mapId, int wave);
  static void Tracking_endWave(int mapId, int wave);
  static void Tracking_endTutorial();
  static void Tracking_endLevel(int level);
  static void Tracking_clearMap(int mapId);
  static void Tracking_source(const std::string& currency, int amount, const std::string& itemType,
                              const std::string& itemId);
  static void Tracking_progressTutorial(int i);
  static void Tracking_failMap(int mapId, int wave);
  static void Tracking_sink(const std::string& currency, int amount, const std::string& itemType,
                            const std::string& itemId);
  static void Tracking_ad(const std::string& adType, const std::string& adPlacement, bool success);
  static void Tracking_sell(const std::string& item_id);
  // Writes `msg` itself.
  static void Track_system(const std::string& msg);

  static void Reset();
};

}  // namespace game
