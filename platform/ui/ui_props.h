// Reading toolkit component properties from template JSON: typed, logged, never throwing.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/object.h"
#include "platform/core/types.h"

namespace eng {

// Nine-way placement of text in its rect, or of children in a layout group.
enum class Alignment : uint8_t {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
// Horizontal fraction (0 left .. 1 right) and vertical fraction from the top (0 top .. 1 bottom).
inline float align_x(Alignment a) { return (static_cast<int>(a) % 3) * 0.5f; }
inline float align_y_from_top(Alignment a) { return (static_cast<int>(a) / 3) * 0.5f; }
// "upper_left" .. "lower_right"; false for anything else.
bool parse_alignment(const std::string& s, Alignment& out);

namespace props {

// Each reads `key` from `j` when present. A value of the wrong type is logged with the component's
// type and path and leaves `out` unchanged.
void read(const nlohmann::json& j, const char* key, float& out, const Component& who);
void read(const nlohmann::json& j, const char* key, int& out, const Component& who);
void read(const nlohmann::json& j, const char* key, bool& out, const Component& who);
void read(const nlohmann::json& j, const char* key, std::string& out, const Component& who);
// [x, y]
void read(const nlohmann::json& j, const char* key, Vec2& out, const Component& who);
// "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] in 0..1.
void read(const nlohmann::json& j, const char* key, Color& out, const Component& who);
void read(const nlohmann::json& j, const char* key, Alignment& out, const Component& who);

// One accepted spelling of an enum property.
template <class E>
struct Named {
  const char* name;
  E value;
};
// Reads a string property that must be one of `names`; anything else is logged and leaves `out`.
template <class E, size_t N>
void read_enum(const nlohmann::json& j, const char* key, E& out, const Named<E> (&names)[N], const Component& who);

bool parse_color(const nlohmann::json& v, Color& out);
bool parse_vec2(const nlohmann::json& v, Vec2& out);

// Logs "<Type> on '<path>': <what>".
void warn(const Component& who, const std::string& what);

template <class E, size_t N>
void read_enum(const nlohmann::json& j, const char* key, E& out, const Named<E> (&names)[N], const Component& who) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (it->is_string())
    for (const auto& n : names)
      if (it->get_ref<const std::string&>() == n.name) {
        out = n.value;
        return;
      }
  warn(who, std::string("unknown ") + key + " " + it->dump());
}

}  // namespace props
}  // namespace eng
