// Built-in texts for the few messages that can be needed before the language table has loaded.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace game {

class strs_system {
 public:
  // Title and body of the network-error dialog in the device's system language.
  static const std::array<std::string, 2>& network_error();
  // Title and body of an update request, in the same languages; nothing shows it yet.
  static const std::array<std::string, 2>& update();

  // The device language as one of "fr", "jp", "kr", "pt", "es", "hk" (traditional Chinese) or
  // "en" for anything else.
  static std::string device_language();
};

}  // namespace game
