// App services and app events: version, language, reachability, URLs, quit, frame rate, the device clock.
#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <string>

#include "platform/core/event.h"

namespace eng {

class App {
 public:
  // Raised by the backend: focus gained/lost (window focus), pause (minimised) and quit (closed).
  static inline Event<bool> on_focus;
  static inline Event<bool> on_pause;
  static inline Event<> on_quit;

  static const std::string& version() { return version_; }
  static void set_version(std::string v) { version_ = std::move(v); }

  // The system language as a lower-case tag from the locale (LC_ALL, LC_MESSAGES, LANG): the
  // two-letter language, then any script and region, e.g. "en", "ko-kr", "zh-hant-tw".
  static std::string system_language();
  static void set_system_language(std::string lang) { language_override_ = std::move(lang); }

  static bool internet_reachable() { return reachable_; }
  static void set_internet_reachable(bool on) { reachable_ = on; }

  // Opens http(s) and mailto links with the desktop's opener; the URL is one argument, never
  // shell text. Other schemes are refused and logged. Headless only logs.
  static bool open_url(const std::string& url);
  static const std::string& last_opened_url() { return last_url_; }

  static void quit() { quit_requested_ = true; }
  static bool quit_requested() { return quit_requested_; }

  static void set_target_frame_rate(int fps) { target_fps_ = fps; }
  static int target_frame_rate() { return target_fps_; }
  static void set_run_in_background(bool on) { run_in_background_ = on; }
  static bool run_in_background() { return run_in_background_; }
  // Whether the window waits for the display's refresh; the game's own setting sets it (off
  // unless the player turned it on). The frame rate is capped with or without it.
  static void set_vsync(bool on) { vsync_ = on; }
  static bool vsync() { return vsync_; }

  static bool headless() { return headless_; }
  static void set_headless(bool on) { headless_ = on; }

  // The device clock (UTC). Tests replace it.
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  static std::chrono::system_clock::time_point now();
  static void set_clock(Clock c) { clock_ = std::move(c); }

  // Named launch settings from the command line ("table-host", ...); "" when unset.
  static std::string setting(const std::string& key);
  static void set_setting(const std::string& key, std::string value);

  static void reset();

 private:
  static inline std::string version_ = "0.85";
  static inline std::string language_override_;
  static inline std::string last_url_;
  static inline bool reachable_ = true;
  static inline bool quit_requested_ = false;
  static inline int target_fps_ = 60;
  static inline bool run_in_background_ = true;
  static inline bool vsync_ = false;
  static inline bool headless_ = false;
  static inline Clock clock_;
  static inline std::map<std::string, std::string> settings_;
};

}  // namespace eng
