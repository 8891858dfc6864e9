// Line breaking and placement of styled runs in output pixels, for labels.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/ui_props.h"

namespace eng {

// What layout needs of fonts. Sizes are output pixels.
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  virtual float width(std::string_view utf8, const TextStyle& style) = 0;
  virtual float line_height(const TextStyle& style) = 0;
};

// Metrics of `r`, or an estimate (half an em per code point) when there is no renderer, so layout
// still runs headless. The returned object is reused by the next call. Main thread only.
TextMetrics& text_metrics(Renderer* r);

struct TextParams {
  TextStyle base;         // the label's style; size in output pixels
  float size_scale = 1;   // output pixels per unit of a <size=N> tag
  float width = 0;        // the line width available, pixels
  Alignment align = Alignment::UpperLeft;
  bool wrap = true;
  float line_spacing = 1;
};

struct TextPiece {
  std::string text;
  float x = 0, y = 0;  // top-left, relative to the left of the rect and the top of the text block
  TextStyle style;        // style.color is rewritten for each draw
  Color color;            // the tag's colour
  bool own_color = true;  // drawn in the label's colour (else `color`)
};

struct TextLayout {
  std::vector<TextPiece> pieces;
  int lines = 0;
  float width = 0;   // the widest line, without trailing spaces
  float height = 0;  // from the top of the first line to the bottom of the last
  float left = 0;    // x where the leftmost line starts
  Vec2 caret;        // just after the last character, top of its line
  float caret_height = 0;
};

// Breaks runs into lines: at "\n" always; when wrapping, after spaces, around characters of scripts
// written without spaces, and inside a word too long for a line. Lines are aligned horizontally in
// `width`; runs of different sizes on one line share its bottom.
void layout_text(const std::vector<RichRun>& runs, const TextParams& p, TextMetrics& m, TextLayout& out);

}  // namespace eng
