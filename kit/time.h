// The server clock: UTC from a web page's "date" header plus the unscaled time passed since.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "kit/tool.h"
#include "platform/core/object.h"
#include "platform/core/task.h"

namespace game {

// One clock per process: the state is static, the component on "_system" drives it each frame.
class time : public eng::Component {
 public:
  static inline DateTime checkedTime{};  // the last reading; zero until the first
  static inline float offset = 0;        // unscaled seconds since checkedTime was set
  static inline float timer = 0;         // unscaled seconds since the last periodic re-read
  static inline bool isChecking = false;
  static inline bool saidDeviceClock = false;  // the device-clock line is written once a run

  // The page whose "date" header is read: `--clock-host URL`, else the setting; "" reads the
  // device clock.
  static const std::string& url();

  static DateTime now();
  // Midnight (UTC) of now.
  static DateTime today();
  // False before the first reading; then whether the device clock is within a minute of the
  // reading (the reading itself, not advanced, so it turns false about a minute after each one).
  static bool isCorrectTime();

  // Reads the page unless isCorrectTime; afterwards checkedTime is the reading and offset 0.
  static eng::Task<void> Check();
  // One reading. Any failure (no answer, error status, missing or unreadable "date") falls back
  // to the later of the continued last reading and the device clock.
  static eng::Task<DateTime> getUtcNowFromWeb();

  // The HTTP date forms (IMF-fixdate, RFC 850, asctime) as UTC; nullopt with a reason otherwise.
  static std::optional<DateTime> ParseHttpDate(std::string_view text, std::string* error = nullptr);

  static void Reset();

  void Start() override;
  void Update() override;
  const char* type_name() const override { return "time"; }

 private:
  eng::Task<void> ChainAdsRoutine();
};

}  // namespace game
