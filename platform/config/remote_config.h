// Remote configuration: built-in defaults, overridden by values fetched from a local override file.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Works like a remote configuration service: fetch brings values in, activate makes them current,
// get reads the current value or the default. The default source is the JSON object in
// <app data folder>/remote_config.json; each top-level member is a key, its value read as text
// (strings as they stand, numbers, booleans). Main thread only.
class RemoteConfig {
 public:
  static constexpr const char* kOverrideFileName = "remote_config.json";

  // What a source answers: the document text (nullopt: nothing to fetch, a success) or an error.
  struct Answer {
    bool ok = true;
    std::optional<std::string> document;
    std::string error;
  };
  // A source calls `reply` once, on any thread, or never (a service that does not answer).
  using Source = std::function<void(std::function<void(Answer)> reply)>;

  // Values that keys read when nothing activated holds them.
  static void set_defaults(std::map<std::string, std::string, std::less<>> defaults);

  // Fetches the values. A fetch younger than `cache_expiry_seconds` (unscaled time) is reused;
  // 0 always asks the source. `done(ok, error)` runs once on the main thread, never inside this
  // call. A malformed document fails with the reason and keeps the earlier fetched values.
  static void fetch(double cache_expiry_seconds, std::function<void(bool ok, std::string error)> done);
  // Makes the last fetched values current; `done(true)` once done (on the main thread, never inside
  // this call). With nothing fetched the current values stay.
  static void activate(std::function<void(bool ok)> done);

  // The current value of `key`, else its default, else nullopt.
  static std::optional<std::string> get_string(std::string_view key);
  // The same read as a number; nullopt when absent or when the text is not a plain decimal number.
  static std::optional<double> get_number(std::string_view key);

  // The override file's path in the app data folder.
  static std::string override_path();
  // Replaces the override file as the source (tests: failures, silence, odd documents).
  static void set_source(Source source);
  // No defaults, nothing fetched or active, the file source.
  static void reset();
};

}  // namespace eng
