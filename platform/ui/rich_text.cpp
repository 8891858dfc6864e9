/*
 * Parses label markup in three passes. The source is cut into text and tag tokens that hold byte
 * ranges, then openers and closers are paired by kind, and last the tokens are walked with a stack
 * of colours, a stack of sizes and a bold counter to build the runs. Pairing has to finish before
 * the walk, because an opener counts as style only once its closer is known to exist.
 */
#include "platform/ui/rich_text.h"

#include <string>

namespace eng {

namespace {

// The values index the three stacks in match, so a new kind needs a larger array there.
enum class TagKind : uint8_t { Bold, Color, Size };

struct Token {
  size_t begin = 0, end = 0;  // byte range in the source
  bool is_tag = false;
  bool closing = false;
  bool matched = false;
  TagKind kind = TagKind::Bold;
  Color color;
  int size = 0;
};

struct NamedColor {
  const char* name;
  unsigned rgb;
};
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00ffff},  {"black", 0x000000},    {"blue", 0x0000ff},    {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},  {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff}, {"green", 0x008000},
    {"grey", 0x808080},  {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},   {"magenta", 0xff00ff},
    {"maroon", 0x800000}, {"navy", 0x000080},    {"olive", 0x808000},   {"orange", 0xffa500},
    {"purple", 0x800080}, {"red", 0xff0000},     {"silver", 0xc0c0c0},  {"teal", 0x008080},
    {"white", 0xffffff}, {"yellow", 0xffff00},
};

// Three digits at most keep the number within 999 and clear of overflow. "007" gives 7, while "0"
// and "000" are refused; out is written only on success.
bool parse_size(std::string_view v, int& out) {
  if (v.empty() || v.size() > 3) return false;
  int n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n < 1) return false;
  out = n;
  return true;
}

// Reads the tag whose body (between '<' and '>') is `body`; false when it is not one of ours.
bool parse_tag(std::string_view body, Token& t) {
  if (body == "b") {
    t.kind = TagKind::Bold;
    return true;
  }
  if (body == "/b" || body == "/color" || body == "/size") {
    t.closing = true;
    t.kind = body == "/b" ? TagKind::Bold : body == "/color" ? TagKind::Color : TagKind::Size;
    return true;
  }
  if (body.starts_with("color=")) {
    const std::string_view v = body.substr(6);
    t.kind = TagKind::Color;
    // parse_hex takes a C string, and a view into the label has no terminator after the tag body,
    // hence the copy.
    if (v.starts_with('#')) return Color::parse_hex(std::string(v).c_str(), t.color);
    return named_color(v, t.color);
  }
  if (body.starts_with("size=")) {
    t.kind = TagKind::Size;
    return parse_size(body.substr(5), t.size);
  }
  return false;
}

// The tokens cover the source in order without gaps: "a<b>x" gives text 0-1, tag 1-4 and text 4-5.
std::vector<Token> tokenize(std::string_view s) {
  std::vector<Token> out;
  size_t text_start = 0, i = 0;
  auto flush_text = [&](size_t upto) {
    if (upto > text_start) {
      Token t;
      t.begin = text_start;
      t.end = upto;
      out.push_back(t);
    }
  };
  while (i < s.size()) {
    if (s[i] != '<') {
      ++i;
      continue;
    }
    const size_t close = s.find('>', i + 1);
    const size_t next_open = s.find('<', i + 1);
    // With no '>' left there can be no further tag, so the rest goes out through the last
    // flush_text.
    if (close == std::string_view::npos) break;
    if (next_open < close) {  // "<" inside a would-be tag: the first "<" is text
      i = next_open;
      continue;
    }
    Token t;
    if (parse_tag(s.substr(i + 1, close - i - 1), t)) {
      flush_text(i);
      t.begin = i;
      t.end = close + 1;
      t.is_tag = true;
      out.push_back(t);
      text_start = close + 1;
    }
    // For an unknown tag text_start has not moved, so its characters stay part of the surrounding
    // text token.
    i = close + 1;
  }
  flush_text(s.size());
  return out;
}

// Pairs openers with closers per kind; whatever stays unpaired is shown as text.
void match(std::vector<Token>& tokens) {
  std::vector<size_t> open[3];
  for (size_t i = 0; i < tokens.size(); ++i) {
    Token& t = tokens[i];
    if (!t.is_tag) continue;
    auto& stack = open[static_cast<int>(t.kind)];
    if (!t.closing) {
      stack.push_back(i);
    } else if (!stack.empty()) {
      // A closer takes the latest open tag of its kind: in "<b><b>x</b>" the inner opener is
      // paired and the outer one is shown as text. Kinds have separate stacks, so
      // "<b><size=9>x</b></size>" pairs fully.
      tokens[stack.back()].matched = true;
      t.matched = true;
      stack.pop_back();
    }
  }
}

}  // namespace

bool named_color(std::string_view name, Color& out) {
  for (const auto& n : kNamedColors)
    if (name == n.name) {
      // Splits the packed value into channels from 0 to 1: orange, 0xffa500, becomes 1, 165/255
      // and 0, with full alpha.
      out = {((n.rgb >> 16) & 0xff) / 255.0f, ((n.rgb >> 8) & 0xff) / 255.0f, (n.rgb & 0xff) / 255.0f, 1};
      return true;
    }
  return false;
}

std::vector<RichRun> parse_rich_text(std::string_view s) {
  std::vector<RichRun> runs;
  if (s.find('<') == std::string_view::npos) {
    if (!s.empty()) {
      RichRun plain;
      plain.text = std::string(s);
      runs.push_back(std::move(plain));
    }
    return runs;
  }
  std::vector<Token> tokens = tokenize(s);
  match(tokens);

  std::vector<Color> colors;
  std::vector<int> sizes;
  int bold = 0;
  auto append = [&](std::string_view piece) {
    if (piece.empty()) return;
    RichRun style;
    style.has_color = !colors.empty();
    if (style.has_color) style.color = colors.back();
    style.size = sizes.empty() ? 0 : sizes.back();
    style.bold = bold > 0;
    if (!runs.empty()) {
      RichRun& last = runs.back();
      // Colours are compared only when both runs have one, as the field means nothing without
      // has_color.
      if (last.has_color == style.has_color && (!style.has_color || last.color == style.color) &&
          last.size == style.size && last.bold == style.bold) {
        last.text.append(piece);
        return;
      }
    }
    style.text = std::string(piece);
    runs.push_back(std::move(style));
  };
  for (const Token& t : tokens) {
    if (!t.is_tag || !t.matched) {
      append(s.substr(t.begin, t.end - t.begin));
      continue;
    }
    switch (t.kind) {
      // Each matched closer follows its matched opener, so the counter stays at zero or above and
      // the pops below find an entry. Bold is a count so that nested bold lasts until the
      // outermost closer.
      case TagKind::Bold: bold += t.closing ? -1 : 1; break;
      case TagKind::Color:
        if (t.closing) colors.pop_back(); else colors.push_back(t.color);
        break;
      case TagKind::Size:
        if (t.closing) sizes.pop_back(); else sizes.push_back(t.size);
        break;
    }
  }
  return runs;
}

}  // namespace eng
