// The start-up chain that takes the app from the splash to the title (the steps Pre, Ready, Prepare
// and Begin of the state hub), with the calls it makes of every other service.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kit/states.h"
#include "platform/core/task.h"

namespace game {

// What the start-up chain calls of the other services, in the order it calls them. The defaults
// are the real operations; a test swaps in fakes to record the calls or make one fail.
struct startup_calls {
  std::function<void()> firebase_Init;
  std::function<eng::Task<void>()> anal_Pre;
  std::function<eng::Task<void>()> time_Check;
  std::function<eng::Task<void>()> nanoo_Pre;
  std::function<void()> userData_Load_sys;
  std::function<void()> Dialog_Pre;
  std::function<bool()> versionChecker_isAllowed;
  std::function<void(const std::string&, const std::string&, std::function<void()>)> Dialog_notice_Show_back_submit;
  std::function<eng::Task<void>()> json_get_online;
  std::function<void()> Shop_Pre;
  std::function<void()> ads_Pre;
  std::function<void()> Tutorial_Pre;
  std::function<eng::Task<void>()> userData_Load;
  std::function<void()> anal_amplitude_Init;
  // The preparations of the screens and services, by name, in the order they run.
  std::vector<std::pair<std::string, std::function<void()>>> preparations;
  std::function<void()> cheat_Init;
  std::function<void()> Title_Login_complete;

  static startup_calls defaults();
};

class states_startup {
 public:
  // Written beside the wipe marker when this build wrote it, so an older version's marker is known.
  static constexpr const char* kMarkerByBuild = "tutorial_marker_by_build";
  // Cancels a running chain and puts the chain's calls back to the real operations.
  static void Reset();
};

}  // namespace game
