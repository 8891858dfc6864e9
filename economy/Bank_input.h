// Stand-in for the bank's deposit input until it is built: Pre does nothing.
#pragma once

namespace game {

class Bank_input {
 public:
  static void Pre() {}
};

}  // namespace game
