// Fonts by resource path, opened once per (file, size, bold) and shared by every renderer.
#pragma once
#include <SDL_ttf.h>

#include <string>

namespace eng {

// The system Noto Sans CJK file used when a style names no font ("" when not installed).
const std::string& default_font_file(bool bold);
// The face inside the default collection that covers Latin, Cyrillic, Hangul, kana and Han.
constexpr int kDefaultFontFace = 0;

// The font for a style: `font` "" is the default; "title" is <root>/font/title.ttf|.otf|.ttc.
// A missing or unreadable font is logged once and falls back to the default. nullptr only when
// no font at all can be opened. `size` is clamped to 1..512 pixels.
TTF_Font* open_font(const std::string& font, int size, bool bold);

}  // namespace eng
