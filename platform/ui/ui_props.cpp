/*
 * Converts JSON values into component properties. Each reader looks up its key, returns silently
 * when it is absent, checks the type and then either writes the output or logs a warning that
 * names the component and the key. The parsers for vectors, colours and alignments only report
 * success or failure, and the readers built on them do the logging.
 */
#include "platform/ui/ui_props.h"

#include <cmath>

#include "platform/core/log.h"

namespace eng {

namespace {
// Must stay in the order of the Alignment enum, because the index is cast to it: "middle_right" is
// entry 5, MiddleRight.
constexpr const char* kAlignNames[] = {"upper_left",  "upper_center",  "upper_right",
                                       "middle_left", "middle_center", "middle_right",
                                       "lower_left",  "lower_center",  "lower_right"};

void wrong_type(const Component& who, const char* key, const char* want) {
  props::warn(who, std::string("property '") + key + "' should be " + want);
}
}  // namespace

bool parse_alignment(const std::string& s, Alignment& out) {
  for (int i = 0; i < 9; ++i)
    if (s == kAlignNames[i]) {
      out = static_cast<Alignment>(i);
      return true;
    }
  return false;
}

namespace props {

void warn(const Component& who, const std::string& what) {
  Log::warn(std::string(who.type_name()) + " on '" + who.game_object().path() + "': " + what);
}

bool parse_vec2(const nlohmann::json& v, Vec2& out) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
  // Converted into a local first, so a pair with one unusable number changes nothing.
  const Vec2 r{v[0].get<float>(), v[1].get<float>()};
  if (!std::isfinite(r.x) || !std::isfinite(r.y)) return false;
  out = r;
  return true;
}

bool parse_color(const nlohmann::json& v, Color& out) {
  if (v.is_string()) return Color::parse_hex(v.get_ref<const std::string&>().c_str(), out);
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
  // Alpha starts at 1, so three numbers give an opaque colour: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) return false;
    c[i] = v[i].get<float>();
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

void read(const nlohmann::json& j, const char* key, float& out, const Component& who) {
  auto it = j.find(key);
  // Only a missing key is silent; an explicit null is present and gets logged as the wrong type.
  if (it == j.end()) return;
  if (it->is_number() && std::isfinite(it->get<float>()))
    out = it->get<float>();
  else
    wrong_type(who, key, "a number");
}

void read(const nlohmann::json& j, const char* key, int& out, const Component& who) {
  auto it = j.find(key);
  if (it == j.end()) return;
  // A float with no fraction is accepted as well: 3.0 reads as 3, while 2.5 is logged.
  if (it->is_number_integer())
    out = it->get<int>();
  else if (it->is_number_float() && std::floor(it->get<double>()) == it->get<double>())
    out = static_cast<int>(it->get<double>());
  else
    wrong_type(who, key, "an integer");
}

void read(const nlohmann::json& j, const char* key, bool& out, const Component& who) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (it->is_boolean())
    out = it->get<bool>();
  else
    wrong_type(who, key, "true or false");
}

void read(const nlohmann::json& j, const char* key, std::string& out, const Component& who) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (it->is_string())
    out = it->get<std::string>();
  else
    wrong_type(who, key, "a string");
}

void read(const nlohmann::json& j, const char* key, Vec2& out, const Component& who) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (!parse_vec2(*it, out)) wrong_type(who, key, "[x, y]");
}

void read(const nlohmann::json& j, const char* key, Color& out, const Component& who) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (!parse_color(*it, out)) wrong_type(who, key, "a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a])");
}

void read(const nlohmann::json& j, const char* key, Alignment& out, const Component& who) {
  auto it = j.find(key);
  if (it == j.end()) return;
  // The type test must come first, since get<std::string>() throws on a value that is not a
  // string.
  if (!it->is_string() || !parse_alignment(it->get<std::string>(), out))
    wrong_type(who, key, "an alignment (\"upper_left\" .. \"lower_right\")");
}

}  // namespace props
}  // namespace eng
