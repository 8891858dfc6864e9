/*
 * Keeps settings as text in three layers held by one shared State: defaults, the last fetched set
 * and the active set. fetch fills the fetched layer from the installed source or the override
 * file, and activate copies it to the active one, so new values stay unseen until activate runs.
 * Reads try the active layer, then the defaults. State has no lock: a reply arriving on another
 * thread touches just its own flag and posts the rest through Dispatch.
 */
#include "platform/config/remote_config.h"

#include <atomic>
#include <charconv>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/core/dispatch.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/io/app_paths.h"
#include "platform/io/files.h"

namespace eng {
namespace {

using Values = std::map<std::string, std::string, std::less<>>;

struct State {
  Values defaults;
  // Unset until a fetch succeeds, which differs from a fetched set that is empty.
  std::optional<Values> fetched;
  Values active;
  double fetched_at = -1;
  RemoteConfig::Source source;
  // Bumped by reset, so an answer to a fetch made before it is dropped.
  unsigned generation = 0;
};

State& state() {
  static State s;
  return s;
}

RemoteConfig::Answer read_override_file() {
  const std::string path = RemoteConfig::override_path();
  // A missing file is a success without a document, so fetch then stores an empty set.
  if (!fs::exists(path)) return {};
  std::optional<std::string> text = fs::read(path);
  if (!text) return {.ok = false, .document = std::nullopt, .error = "the override file " + path + " cannot be read"};
  return {.ok = true, .document = std::move(*text), .error = {}};
}

// Members of the document as text; false with a reason when it is not a JSON object.
bool parse_document(const std::string& doc, Values& out, std::string& error) {
  nlohmann::json j = nlohmann::json::parse(doc, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "the configuration is not a JSON object";
    return false;
  }
  for (auto& [key, value] : j.items()) {
    // Numbers and booleans become their JSON text, such as 1.5 or true; a null, array or nested
    // object is skipped without failing the other keys.
    if (value.is_string())
      out[key] = value.get<std::string>();
    else if (value.is_number() || value.is_boolean())
      out[key] = value.dump();
    else
      Log::warn("remote configuration: key \"" + key + "\" holds no text, number or boolean; skipped");
  }
  return true;
}

bool is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

void RemoteConfig::set_defaults(std::map<std::string, std::string, std::less<>> defaults) {
  state().defaults = std::move(defaults);
}

void RemoteConfig::fetch(double cache_expiry_seconds, std::function<void(bool ok, std::string error)> done) {
  State& s = state();
  if (cache_expiry_seconds > 0 && s.fetched && s.fetched_at >= 0 &&
      Time::unscaled_time() - s.fetched_at < cache_expiry_seconds) {
    Dispatch::post([done = std::move(done)] { done(true, {}); });
    return;
  }
  const unsigned generation = s.generation;
  // Shared because std::function may copy the reply; the atomic exchange lets just the first call
  // through, whichever thread makes it.
  auto answered = std::make_shared<std::atomic<bool>>(false);
  auto reply = [generation, answered, done = std::move(done)](Answer a) {
    if (answered->exchange(true)) return;
    Dispatch::post([generation, done, a = std::move(a)] {
      State& s = state();
      if (generation != s.generation) return;
      if (!a.ok) {
        done(false, a.error.empty() ? std::string("the configuration source failed") : a.error);
        return;
      }
      Values values;
      std::string error;
      if (a.document && !parse_document(*a.document, values, error)) {
        done(false, error);
        return;
      }
      // Replaces the whole set, so keys gone from the document disappear. Failures return earlier
      // and leave the old set and its time alone.
      s.fetched = std::move(values);
      s.fetched_at = Time::unscaled_time();
      done(true, {});
    });
  };
  if (s.source)
    s.source(std::move(reply));
  else
    reply(read_override_file());
}

void RemoteConfig::activate(std::function<void(bool ok)> done) {
  State& s = state();
  // Copied, not moved: a cached fetch followed by another activate still needs the fetched values.
  if (s.fetched) s.active = *s.fetched;
  Dispatch::post([done = std::move(done)] { done(true); });
}

std::optional<std::string> RemoteConfig::get_string(std::string_view key) {
  const State& s = state();
  if (auto it = s.active.find(key); it != s.active.end()) return it->second;
  if (auto it = s.defaults.find(key); it != s.defaults.end()) return it->second;
  return std::nullopt;
}

// Text that does not parse gives nullopt even when the key's default is a valid number. " +2.5 "
// reads as 2.5, while "0x10" stops at the x and is refused.
std::optional<double> RemoteConfig::get_number(std::string_view key) {
  std::optional<std::string> text = get_string(key);
  if (!text) return std::nullopt;
  std::string_view t = *text;
  while (!t.empty() && is_blank(t.front())) t.remove_prefix(1);
  while (!t.empty() && is_blank(t.back())) t.remove_suffix(1);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  double v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return v;
}

std::string RemoteConfig::override_path() { return AppPaths::join(AppPaths::data_dir(), kOverrideFileName); }

void RemoteConfig::set_source(Source source) { state().source = std::move(source); }

void RemoteConfig::reset() {
  State& s = state();
  // Saved first because assigning a new State sets the counter back to 0, which could match a
  // fetch still waiting for its answer.
  const unsigned next = s.generation + 1;
  s = State{};
  s.generation = next;
}

}  // namespace eng
