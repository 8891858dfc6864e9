// The value types of the save model: text sections, per-leader sections and named date-times.
#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "shell/tool.h"

namespace game {

// Key to text, compared exactly. Sorted, so a save text is the same for the same model.
using Section = std::map<std::string, std::string, std::less<>>;
// Leader id (decimal text) to that leader's section.
using Sections = std::map<std::string, Section, std::less<>>;
// Entries in list order (quest and news lists keep the order they were stored in).
using TextPairs = std::vector<std::pair<std::string, std::string>>;

// A date-time of the timestamp map, to 100 ns, either in UTC (the server clock's) or without a
// zone (those of an older save). Stamps without a zone are taken as UTC wherever they are compared.
struct StampTime {
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
  std::chrono::sys_time<Ticks> time{};
  bool utc = true;

  static StampTime from(DateTime t) { return {std::chrono::time_point_cast<Ticks>(t), true}; }
  // 0001-01-01T00:00:00 without a zone: what a missing stamp reads as.
  static StampTime min() {
    using namespace std::chrono;
    return {time_point_cast<Ticks>(sys_days{year{1} / January / 1}), false};
  }
  // Floored to the microsecond of the game's clock type.
  DateTime as_utc() const { return std::chrono::floor<std::chrono::microseconds>(time); }
  bool operator==(const StampTime&) const = default;
};

using Stamps = std::map<std::string, StampTime, std::less<>>;

}  // namespace game
