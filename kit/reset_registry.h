// One place where every game service registers how to return to its launch state.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace game {

// The composition root registers every service from one written list (register_services), so
// the order is the list's and nothing depends on which files the linker kept. reset_all() lets a
// test build a fresh game in the same process.
class ResetRegistry {
 public:
  // Registers `fn` under `name`; a name registered again replaces the earlier function.
  static void add(std::string name, std::function<void()> fn);
  // Runs every reset, in reverse order of registration (later services may hold on to earlier ones).
  static void reset_all();
  static std::vector<std::string> names();
};

}  // namespace game
