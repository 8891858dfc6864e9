// The version gate: the app's version against the configured minimum, compared part by part.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class states_versionChecker {
 public:
  // True when the app version is at least firebase.VERSION_MIN; equal versions pass.
  static bool isAllowed();

  // A version text as its whole-number parts, split at '.', without leading zeros: "1.10" is
  // {"1", "10"}. Blanks around it are allowed; anything else (letters, signs, empty parts) gives
  // nullopt.
  static std::optional<std::vector<std::string>> Parse(std::string_view text);
  // Part by part from the left, missing parts counting 0: "1.10" > "1.9", "1.1" == "1.1.0". A
  // `version` that is not a version text reads as 0; a malformed `minimum` is logged and the
  // built-in minimum stands.
  static bool IsAtLeast(std::string_view version, std::string_view minimum);
};

}  // namespace game
