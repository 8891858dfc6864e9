// The research-slot value: every form the game saves reads as what it stands for and writes back
// unchanged, through the leader's section and a restart; damaged values read as the slot rules say.
#include <gtest/gtest.h>

#include <optional>

#include "lobby/tech_slot.h"
#include "tests/lobby/lobby_world.h"
#include "tests/support/log_capture.h"

namespace {

using game::DateTime;
using game::TechSlot;
using game::userData;
using lobby_test::LobbyWorld;
using State = TechSlot::State;

struct Form {
  const char* value;
  State state;
  int researchId;
  const char* start;                 // the stored text after the first "."
  std::optional<DateTime> startTime;  // what that text reads as
};

DateTime at(int y, unsigned m, unsigned d, int h, int min, int s) {
  using namespace std::chrono;
  return DateTime{sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min} + seconds{s}};
}

// Every form the game writes. The running ones start at the lobby's clock (noon) or later, so
// the lobby opening after a restart does not complete them.
const Form kSavedForms[] = {
    {"", State::Free, 0, "", std::nullopt},
    {"lock", State::Locked, 0, "", std::nullopt},
    {"0.20261215120000", State::Running, 0, "20261215120000", at(2026, 12, 15, 12, 0, 0)},
    {"137.20270101000000", State::Running, 137, "20270101000000", at(2027, 1, 1, 0, 0, 0)},
    {"1001.20281231235959", State::Running, 1001, "20281231235959", at(2028, 12, 31, 23, 59, 59)},
    {"reward.0", State::Finished, 0, "", std::nullopt},
    {"reward.137", State::Finished, 137, "", std::nullopt},
    {"reward.1001", State::Finished, 1001, "", std::nullopt},
};

void expect_reads_as(const Form& f) {
  const TechSlot slot = TechSlot::parse(f.value);
  EXPECT_EQ(slot.state, f.state);
  EXPECT_EQ(slot.researchId, f.researchId);
  EXPECT_EQ(slot.start, f.start);
  EXPECT_EQ(slot.start_time(), f.startTime);
}

TEST(TechSlot, EverySavedFormReadsAsItsStateResearchAndStartAndWritesBackUnchanged) {
  for (const Form& f : kSavedForms) {
    SCOPED_TRACE(std::string("\"") + f.value + "\"");
    expect_reads_as(f);
    EXPECT_EQ(TechSlot::parse(f.value).format(), f.value);
  }
}

TEST(TechSlot, TheMadeSlotsAreTheSavedForms) {
  const DateTime noon = lobby_test::noon();
  struct Made {
    TechSlot slot;
    const char* value;
  };
  const Made made[] = {
      {TechSlot{}, ""},
      {TechSlot::locked(), "lock"},
      {TechSlot::running(42, noon), "42.20261215120000"},
      {TechSlot::running(7, at(1999, 2, 28, 9, 5, 3)), "7.19990228090503"},
      {TechSlot::finished(42), "reward.42"},
  };
  for (const Made& m : made) {
    SCOPED_TRACE(std::string("\"") + m.value + "\"");
    EXPECT_EQ(m.slot.format(), m.value);
    const TechSlot back = TechSlot::parse(m.slot.format());
    EXPECT_EQ(back.state, m.slot.state);
    EXPECT_EQ(back.researchId, m.slot.researchId);
  }
  EXPECT_EQ(TechSlot::running(42, noon).start_time(), noon);
}

TEST(TechSlot, DamagedValuesReadAsTheSlotRulesSay) {
  // Tested in the order free, locked, finished, running; a number that does not read is 0.
  const Form damaged[] = {
      {"1.garbage", State::Running, 1, "garbage", std::nullopt},
      {"12", State::Running, 12, "", std::nullopt},
      {"12.", State::Running, 12, "", std::nullopt},
      {"3.20261315120000", State::Running, 3, "20261315120000", std::nullopt},  // month 13
      {"3.2026121512000", State::Running, 3, "2026121512000", std::nullopt},    // 13 digits
      {"3.20261215120000.1", State::Running, 3, "20261215120000.1", std::nullopt},
      {"Lock", State::Running, 0, "", std::nullopt},
      {"x.20261215120000", State::Running, 0, "20261215120000", at(2026, 12, 15, 12, 0, 0)},
      {"reward", State::Finished, 0, "", std::nullopt},
      {"reward.x", State::Finished, 0, "", std::nullopt},
      {"rewards.5", State::Finished, 0, "", std::nullopt},
      {"5.reward.", State::Finished, 0, "", std::nullopt},  // "5." once "reward." is taken out
  };
  for (const Form& f : damaged) {
    SCOPED_TRACE(std::string("\"") + f.value + "\"");
    expect_reads_as(f);
  }
}

TEST(TechSlot, EachSlotOfTheFocusedLeaderKeepsEveryFormAcrossARestart) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  for (const Form& f : kSavedForms) {
    SCOPED_TRACE(std::string("\"") + f.value + "\"");
    {
      LobbyWorld w(dir.path());
      // Slots 1 and 2 opened, as their purchase records them.
      userData::data_ingame["0"]["unlockedTechSlots"] = "1.2";
      for (int slot = 0; slot < 3; ++slot) TechSlot::parse(f.value).write(slot);
      for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(LobbyWorld::leader_value(0, "tech_" + std::to_string(slot)), f.value);
      userData::Save();
    }
    LobbyWorld again(dir.path());
    for (int slot = 0; slot < 3; ++slot) {
      const TechSlot back = TechSlot::read(slot);
      EXPECT_EQ(back.state, f.state) << "slot " << slot;
      EXPECT_EQ(back.researchId, f.researchId) << "slot " << slot;
      EXPECT_EQ(back.format(), f.value) << "slot " << slot;
    }
  }
}

TEST(TechSlot, ASlotOutsideTheThreeWritesNothingAndIsLogged) {
  LobbyWorld w;
  const std::string before[] = {userData::tech(0), userData::tech(1), userData::tech(2)};
  for (int slot : {-1, 3}) {
    test::LogCapture log;
    TechSlot::finished(9).write(slot);
    EXPECT_EQ(log.count({"no slot", std::to_string(slot)}), 1) << log.dump();
  }
  for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(userData::tech(slot), before[slot]);
}

}  // namespace
