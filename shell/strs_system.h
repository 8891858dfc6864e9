// Stand-in for the built-in system texts until they are translated: English only.
#pragma once
#include <array>
#include <string>

namespace game {

class strs_system {
 public:
  // Title and body of the network-error dialog.
  static const std::array<std::string, 2>& network_error() {
    static const std::array<std::string, 2> texts{
        "NETWORK ERROR", "A network error has occurred. Please check your internet connection and try again."};
    return texts;
  }
};

}  // namespace game
