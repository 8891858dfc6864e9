#include "kit/reset_registry.h"

#include <algorithm>
#include <utility>

namespace game {
namespace {

struct Entry {
  std::string name;
  std::function<void()> fn;
};

// Built on first use: registrations run from static initialisers in any order.
std::vector<Entry>& entries() {
  static std::vector<Entry> list;
  return list;
}

}  // namespace

void ResetRegistry::add(std::string name, std::function<void()> fn) {
  auto& list = entries();
  auto it = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.name == name; });
  if (it != list.end())
    it->fn = std::move(fn);
  else
    list.push_back({std::move(name), std::move(fn)});
}

void ResetRegistry::reset_all() {
  // A copy, so a reset that registers (a service touched for the first time) is safe.
  auto list = entries();
  for (auto it = list.rbegin(); it != list.rend(); ++it) it->fn();
}

std::vector<std::string> ResetRegistry::names() {
  std::vector<std::string> out;
  for (auto& e : entries()) out.push_back(e.name);
  return out;
}

}  // namespace game
