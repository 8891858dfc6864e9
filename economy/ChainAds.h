// Stand-in for the daily chain gifts until they are built: the daily check does nothing.
#pragma once

namespace game {

class ChainAds {
 public:
  static void CheckInitializeDaily() {}
  // The flying gift button re-checks whether it shows.
  static void Check_btnFly() {}
};

}  // namespace game
