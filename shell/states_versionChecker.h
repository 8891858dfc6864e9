// Stand-in for the version gate until remote configuration is built: the app version against the minimum.
#pragma once

namespace game {

class states_versionChecker {
 public:
  // True when the app version is at least the configured minimum version.
  static bool isAllowed();
};

}  // namespace game
