// The diamond counters the leaderboards post: diamonds used in the shop and diamonds acquired.
#pragma once

namespace game {

// Both live in the preference store, which persists across launches once its first wipe is done.
class iap {
 public:
  static constexpr const char* KEY_DIA_USAGE = "dia_usage";
  static constexpr const char* KEY_DIA_ACQUISITION = "dia_acquisition";

  // 0 when the store lacks the key.
  static int dia_usage();
  static void set_dia_usage(int value);
  // 10 when the store lacks the key.
  static int dia_acquisition();
  static void set_dia_acquisition(int value);
};

}  // namespace game
