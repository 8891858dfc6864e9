/*
 * Translates between a slot's saved text and a TechSlot value. read parses the stored text and
 * write formats the value back, so parse and format must change together.
 */
#include "lobby/tech_slot.h"

#include "data/userData.h"
#include "platform/core/log.h"

namespace game {

TechSlot TechSlot::parse(std::string_view value) {
  if (value.empty()) return {};
  if (value == "lock") return locked();
  if (value.find("reward") != std::string_view::npos) {
    std::string rest(value);
    // "reward.12" loses its first seven characters and leaves "12".
    if (auto at = rest.find("reward."); at != std::string::npos) rest.erase(at, 7);
    return finished(tool::ToInt(rest));
  }
  const size_t dot = value.find('.');
  // "12.20240101000000" gives research 12 and start "20240101000000". Without a dot the whole text
  // is read as the research and start stays empty.
  return {.state = State::Running,
          .researchId = tool::ToInt(value.substr(0, dot)),
          .start = dot == std::string_view::npos ? std::string() : std::string(value.substr(dot + 1))};
}

std::string TechSlot::format() const {
  switch (state) {
    case State::Free: return "";
    case State::Locked: return "lock";
    case State::Running: return tool::StrN(researchId) + "." + start;
    case State::Finished: return "reward." + tool::StrN(researchId);
  }
  return "";
}

TechSlot TechSlot::running(int researchId, DateTime start) {
  return {.state = State::Running, .researchId = researchId, .start = tool::DateTimeToStr(start)};
}

std::optional<DateTime> TechSlot::start_time() const {
  // Checked first because start has a meaning only while the slot runs.
  if (state != State::Running) return std::nullopt;
  return tool::StrTimeToDateTime(start);
}

TechSlot TechSlot::read(int slotId) { return parse(userData::tech(slotId)); }

void TechSlot::write(int slotId) const {
  // Formatted once, ahead of the choice of slot, as each slot has its own setter.
  const std::string value = format();
  switch (slotId) {
    case 0: userData::set_tech_0(value); break;
    case 1: userData::set_tech_1(value); break;
    case 2: userData::set_tech_2(value); break;
    default: eng::Log::error("TechSlot: no slot " + tool::StrN(slotId)); break;
  }
}

}  // namespace game
