// Built-in texts for the few messages that can be needed before the language table has loaded.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace game {

class strs_system {
 public:
  // Title and body of the network-error dialog in the device's system language: French, Japanese,
  // Korean, Portuguese, Spanish, traditional Chinese, else English.
  static const std::array<std::string, 2>& network_error();
  // Title and body of an update request, in the same languages; nothing shows it yet.
  static const std::array<std::string, 2>& update();
};

}  // namespace game
