// Fonts by resource path, opened once per (file, bold) and shared by every renderer and size.
#pragma once
#include <SDL_ttf.h>

#include <string>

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

// The font for a style: `font` "" is the default; "title" is <root>/font/title.ttf|.otf|.ttc.
// A missing or unreadable font is logged once and falls back to the default. Empty only when
// no font at all can be opened. `size` is clamped to 1..512 pixels.
FontAt open_font(const std::string& font, int size, bool bold);

}  // namespace eng
