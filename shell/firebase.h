// Stand-in for the remote configuration: Init goes straight on with the built-in values until the service is wired.
#pragma once
#include <string>

namespace game {

class firebase {
 public:
  static inline std::string URL_SHEET;
  static inline float VERSION_MIN = 0.82f;
  // Fetches the remote configuration, then starts the next start-up step, also after a failure.
  static void Init();
};

}  // namespace game
