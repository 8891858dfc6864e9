// Remote configuration at start-up: fetches and activates the service's values, then starts Ready.
#pragma once
#include <string>

#include "platform/core/task.h"

namespace game {

class firebase {
 public:
  static constexpr const char* kDefaultUrlSheet = "https://korveland.example/sheet";
  static constexpr const char* kDefaultVersionMin = "0.82";

  // Read from "URL_SHEET"; only logged.
  static inline std::string URL_SHEET = kDefaultUrlSheet;
  // Read from "VERSION_MIN": the lowest app version allowed to run, kept as its version text so it
  // compares exactly (a float made 0.85 refuse an app of version 0.85).
  static inline std::string VERSION_MIN = kDefaultVersionMin;

  // Fetches the remote configuration, then calls states.Ready exactly once, also after a failure.
  // Not awaited by its caller.
  static void Init();

  static void Reset();
};

// The fetch and activation; neither lets an error out.
class firebase_remote {
 public:
  static eng::Task<void> Get();
  static eng::Task<void> FetchRemoteConfigData();
  static eng::Task<void> ActivateFetchedConfig();
};

}  // namespace game
