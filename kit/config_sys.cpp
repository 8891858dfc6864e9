/*
 * Turns a text of fields separated by bars into the static build settings. Pre hands either the
 * resource or kDefaultText to Apply, which splits and trims the fields and reads them by position.
 * Pre then sets the fixed version values, logs a summary and switches the debug panel; both depend
 * on flags that Apply sets, so Apply must come first.
 */
#include "kit/config_sys.h"

#include <array>
#include <vector>

#include "kit/debug.h"
#include "kit/reset_registry.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "platform/core/log.h"
#include "platform/res/resources.h"

namespace game {
namespace {

constexpr const char* kResource = "text/configs_sys";
// Kept in field order: the index that reads a field also picks its name for the warnings.
constexpr std::array<const char*, 5> kFieldNames{"market", "version type", "developer flag", "tutorial flag",
                                                 "online-sheet flag"};

// The range from tab to carriage return includes line breaks, so a last field of "true" followed
// by a line end still matches "true".
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || (s.front() >= '\t' && s.front() <= '\r'))) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || (s.back() >= '\t' && s.back() <= '\r'))) s.remove_suffix(1);
  return s;
}

// Empty fields are kept so that positions hold: "a||b" gives "a", "" and "b", and an empty text
// gives one empty field. The views point into `text`, which must outlive them.
std::vector<std::string_view> split_fields(std::string_view text) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (true) {
    size_t bar = text.find('|', start);
    out.push_back(trim(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start)));
    if (bar == std::string_view::npos) return out;
    start = bar + 1;
  }
}

// The match is exact, so "True" or an empty field is logged and takes the fallback.
bool read_flag(const std::vector<std::string_view>& fields, size_t i, bool fallback) {
  if (i >= fields.size()) {
    eng::Log::warn(std::string("configs_sys: no ") + kFieldNames[i] + "; using the default");
    return fallback;
  }
  if (fields[i] == "true") return true;
  if (fields[i] == "false") return false;
  eng::Log::warn(std::string("configs_sys: ") + kFieldNames[i] + " \"" + std::string(fields[i]) +
                 "\" is neither true nor false; using the default");
  return fallback;
}


}  // namespace

void config_sys::Apply(std::string_view text) {
  const auto defaults = split_fields(kDefaultText);
  const auto fields = split_fields(text);
  if (fields.size() > defaults.size())
    eng::Log::warn("configs_sys: " + std::to_string(fields.size()) + " fields, the ones after the fifth are ignored");
  // Only a field past the end takes the default. An empty one counts as present: "steam||true"
  // leaves versionType empty.
  auto text_field = [&](size_t i) {
    if (i < fields.size()) return std::string(fields[i]);
    eng::Log::warn(std::string("configs_sys: no ") + kFieldNames[i] + "; using the default");
    return std::string(defaults[i]);
  };
  market = text_field(0);
  versionType = text_field(1);
  isDev = read_flag(fields, 2, defaults[2] == "true");
  isTutorial = read_flag(fields, 3, defaults[3] == "true");
  isOnlineSheet = read_flag(fields, 4, defaults[4] == "true");
  isCheat = isDev;
  isDebug = false;
}

void config_sys::Pre() {
  if (auto text = eng::Resources::text(kResource)) {
    Apply(*text);
  } else {
    Apply(kDefaultText);
    debug::show("<color=#ff8800>ERROR. cfg Initializing</color>");
  }
  version_id = 8390;
  version_prefs = 0.001f;

  debug::show(std::string("\n\n<color=yellow>") + (isOnlineSheet ? "SHEET. ONLINE.\n" : "SHEET. OFFLINE.\n") +
              (isDemoVersion() ? "DEMO.\n" : "FULL.\n") + "TARGET Sheet. s." + tool::StrN(version_strs) +
              "\nLIMIT prefs. v" + tool::StrF3(version_prefs) + "</color>\n\n");

  if (eng::GameObject* panel = v::find_in_canvas("debug").get()) {
    if (isDebug)
      tool::ShowLayout(panel);
    else
      tool::HideLayout(panel);
  }
  debug::show("check : CONFIG init.");
}

void config_sys::Reset() {
  market.clear();
  versionType.clear();
  isDev = isTutorial = isOnlineSheet = isCheat = isDebug = false;
  version_id = 0;
  version_prefs = 0;
  version_strs = 0;
}

}  // namespace game
