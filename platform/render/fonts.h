// Fonts by resource path, opened once per (file, bold) and shared by every renderer and size.
#pragma once
#include <SDL_ttf.h>

#include <string>
#include <vector>

namespace eng {

// The system Noto Sans CJK file used when a style names no font ("" when not installed).
const std::string& default_font_file(bool bold);
// The face inside the default collection that covers Latin, Cyrillic, Hangul, kana and Han.
constexpr int kDefaultFontFace = 0;

struct FontFace;

// A shared face and the size it is wanted at. An open face holds megabytes of the font's tables
// whatever its size (a battle's texts come in some 25 sizes), so each file is opened once per
// weight and set to a size only when it draws or measures.
struct FontAt {
  FontFace* face = nullptr;
  int size = 0;
  explicit operator bool() const { return face != nullptr; }
  // The face at this size, for SDL_ttf's calls; null when the size cannot be set.
  TTF_Font* sized() const;
  // The face as it stands, for what does not depend on the size (which glyphs it has).
  TTF_Font* any_size() const;
  // TTF_FontHeight and TTF_FontLineSkip at this size, kept per size so asking sets no size.
  int height() const;
  int line_skip() const;
};

// The code point of the UTF-8 sequence at `i`, stepping `i` past it; 0xFFFD for a broken one.
inline Uint32 decode_utf8(const std::string& s, size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  if (n < 0 || i + n >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  Uint32 cp = n == 0 ? c : c & (0x3F >> n);
  for (int k = 1; k <= n; ++k) {
    const auto cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) {
      i += k;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += n + 1;
  return cp;
}

// The system DejaVu Sans file that draws what the style's font lacks ("" when not installed).
// Noto Sans CJK lacks some Latin Extended letters (Polish ł among them); DejaVu Sans has them all.
const std::string& fallback_font_file(bool bold);

// The font for a style: `font` "" is the default; "title" is <root>/font/title.ttf|.otf|.ttc.
// A missing or unreadable font is logged once and falls back to the default. Empty only when
// no font at all can be opened. `size` is clamped to 1..512 pixels.
FontAt open_font(const std::string& font, int size, bool bold);

// A stretch of a text drawn with one face: bytes [begin, end) of it.
struct FontRun {
  size_t begin = 0, end = 0;
  FontAt font;
};

// The faces `utf8` is measured and drawn with, in order. A text the style's font has every glyph
// of is one run in it, so it keeps that font's metrics; otherwise each word the style's font
// cannot draw whole is set in the fallback when that misses fewer of its glyphs. Words, as the
// layout measures them one by one, so a line measures as the sum of its words as it draws.
void font_runs(const std::string& font, int size, bool bold, const std::string& utf8, std::vector<FontRun>& out);

}  // namespace eng
