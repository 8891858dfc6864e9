/*
 * Decides whether the running app is new enough to go on. Both version texts are split into digit
 * strings, padded to equal length and compared from the left, the first differing part settling
 * the answer. Parts stay text throughout, so a very long number cannot overflow.
 */
#include "shell/states_versionChecker.h"

#include <algorithm>

#include "platform/app/app.h"
#include "platform/core/log.h"
#include "shell/firebase.h"

namespace game {
namespace {

bool is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Compares two parts held as digits without leading zeros.
int compare_part(const std::string& a, const std::string& b) {
  // Without leading zeros the longer part is the larger number: "10" beats "9". At equal length,
  // text order is numeric order.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

}  // namespace

std::optional<std::vector<std::string>> states_versionChecker::Parse(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    // With no dot left, find gives npos and min turns it into the text's end, which stops the
    // loop. A trailing dot, as in "1.", leads to one more, empty part and so to nullopt.
    const size_t dot = std::min(text.find('.', start), text.size());
    std::string_view part = text.substr(start, dot - start);
    if (part.empty() || !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return std::nullopt;
    while (part.size() > 1 && part.front() == '0') part.remove_prefix(1);
    parts.emplace_back(part);
    if (dot == text.size()) break;
    start = dot + 1;
  }
  return parts;
}

bool states_versionChecker::IsAtLeast(std::string_view version, std::string_view minimum) {
  // An unreadable app version counts as 0, so it fails against any minimum above 0.
  const std::vector<std::string> zero{"0"};
  std::vector<std::string> v = Parse(version).value_or(zero);
  std::optional<std::vector<std::string>> m = Parse(minimum);
  if (!m) {
    eng::Log::warn("version gate: the minimum \"" + std::string(minimum) + "\" is not a version; " +
                   firebase::kDefaultVersionMin + " stands");
    // The result is dereferenced below unchecked, so the built-in minimum must itself parse.
    m = Parse(firebase::kDefaultVersionMin);
  }
  const size_t n = std::max(v.size(), m->size());
  v.resize(n, "0");
  m->resize(n, "0");
  // "1.10" against "1.9.2" becomes 1.10.0 against 1.9.2; the second part decides, and the answer
  // is true.
  for (size_t i = 0; i < n; ++i)
    if (int c = compare_part(v[i], (*m)[i]); c != 0) return c > 0;
  return true;
}

bool states_versionChecker::isAllowed() { return IsAtLeast(eng::App::version(), firebase::VERSION_MIN); }

}  // namespace game
