// One battle's road from the lobby's start to the result: New, Begin, then Clear or Fail, then End;
// and the battle-wide state every battle part reads (coins, population, the standing camp).
#pragma once
#include <functional>

namespace game {

// What a battle's road calls in the lobby, the economy and the analytics; the composition root
// fills it, tests swap in recorders.
struct stage_calls {
  std::function<void()> Lobby_Hide = [] {};
  std::function<void()> ChainAds_Check_btnFly = [] {};
  // The analytics hooks of a wave set up and a wave ended.
  std::function<void(int mapId, int wave)> anal_Tracking_startWave = [](int, int) {};
  std::function<void(int mapId, int wave)> anal_Tracking_endWave = [](int, int) {};
};

class StageManager {
 public:
  static inline int _population = 0;
  static inline int _coin = 0;
  static inline bool isReserrected = false;
  static inline int lastBaseId = 1000;
  static inline int selectedBaseId = 1000;
  static inline float rewardWeight = 1;
  static inline int rewardedCount = 0;
  // Set by New and cleared by Begin: the 1.7 s in which a battle is being built.
  static inline bool isStarting = false;

  static int population() { return _population; }
  // Stores the value and redraws the population label.
  static void set_population(int p);
  // The unit table's population of the standing camp.
  static int population_max();
  static int coin() { return _coin; }
  // Stores the value (unclamped: spenders check the balance first), then redraws the coin label,
  // the production and upgrade badges and whichever of those windows is open.
  static void set_coin(int c);

  // Step 1 of a battle: the fade (Begin follows 1.7 s later), the starting coins, the map.
  static void New();
  // Step 2: the battle state, waves, camp, first soldier, HUD, speed selector and coin maker.
  static void Begin();
  // The base fell or the player quits: a revive offer while one is left and online, else "fail".
  static void Fail();
  // The last wave is done.
  static void Clear();
  // Tears the battle world down after the result window closes; each step runs even when an
  // earlier one throws.
  static void End();

  static void IncreasePopulation(int unitId);
  static void DecreasePopulation(int unitId);

  // The gem drops' weight for the map's distance from the frontier (cleared maps - selected map).
  static float RewardWeightFor(int distance);

  static stage_calls& calls();
  static void install_calls(stage_calls c);
  static void Reset();

 private:
  static void Set_fail();
  static void Finish(bool clear);
};

}  // namespace game
