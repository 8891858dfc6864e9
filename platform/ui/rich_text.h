// Inline label markup: <color=...>, <size=N> and <b>, split into styled runs.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/types.h"

namespace eng {

struct RichRun {
  std::string text;
  bool has_color = false;
  Color color;
  int size = 0;  // 0: the label's own size
  bool bold = false;
  bool operator==(const RichRun&) const = default;
};

// Splits `text` into runs of one style each. Tags: <color=#RRGGBB>, <color=#RRGGBBAA>,
// <color=NAME> (aqua, black, blue, brown, cyan, darkblue, fuchsia, green, grey, lightblue, lime,
// magenta, maroon, navy, olive, orange, purple, red, silver, teal, white, yellow), <size=N> with N in
// 1..999, <b>, and </color>, </size>, </b>. Tags nest; a closer ends the innermost open tag of its
// kind. A tag that is unknown, malformed or without its partner stays in the text as written.
// Adjacent runs of the same style are merged and empty runs are dropped.
std::vector<RichRun> parse_rich_text(std::string_view text);

// A colour name of the list above; false for any other.
bool named_color(std::string_view name, Color& out);

}  // namespace eng
