// Sprite files found by resource path, shared by every renderer: SVG bytes and decoded PNGs.
#pragma once
#include <SDL.h>

#include <memory>
#include <string>

namespace eng {

struct SpriteSource {
  enum class Kind { Svg, Png };
  Kind kind = Kind::Svg;
  std::string file;   // full path, for log lines
  std::string bytes;  // the SVG document
  std::shared_ptr<SDL_Surface> png;
  int w = 0, h = 0;   // native size
};

// Starts SDL_image's PNG support once (loading and saving need it).
void ensure_image_support();

// The source for `sprite` ("icon/gem" -> <root>/sprite/icon/gem.svg, then .png, over the roots).
// nullptr when missing or unreadable; each such path is logged once (until the resource roots or
// caches change).
const SpriteSource* find_sprite_source(const std::string& sprite);

// Rasterises an SVG source to exactly w x h pixels (same aspect as its native size is expected).
// nullptr with a log line on failure.
std::shared_ptr<SDL_Surface> rasterise_svg(const SpriteSource& src, int w, int h);

}  // namespace eng
