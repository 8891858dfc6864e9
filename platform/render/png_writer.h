// Frames written out as PNG files (screenshots and reference frames).
#pragma once
#include <SDL.h>

#include <string>

namespace eng {

// Writes an ARGB8888 surface as an 8-bit RGBA PNG, compressed for speed: a screenshot is written
// while the game waits. False with the reason in `error` when the surface is of another format
// or the file cannot be written.
bool write_png(const SDL_Surface* s, const std::string& path, std::string& error);

}  // namespace eng
