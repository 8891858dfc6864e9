// A picture ready to draw: its pixels, their covered runs for the blend kernels, and its texture.
#pragma once
#include <SDL.h>

#include <charconv>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/blend_kernels.h"

namespace eng {

struct TextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
using SurfacePtr = std::shared_ptr<SDL_Surface>;

inline SurfacePtr own_surface(SDL_Surface* s) { return s ? SurfacePtr(s, SDL_FreeSurface) : nullptr; }

// `s` as ARGB8888, converted only when it is another format.
inline SurfacePtr as_argb(SurfacePtr s) {
  if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
  return own_surface(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

// Pixels in ARGB8888 with straight alpha; the runs are found on first direct draw, and the
// texture is made on first use by SDL's own drawing.
struct Raster {
  SurfacePtr surface;
  TexturePtr tex;
  std::unique_ptr<Spans> spans;
  int w = 0, h = 0;
  bool mask = false;  // white, with coverage in the alpha (text)
  uint32_t slot = UINT32_MAX;  // its handle in the raster cache's slot table, if it has one

  const Spans& runs() {
    if (!spans)
      spans = std::make_unique<Spans>(
          make_spans(static_cast<const uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch));
    return *spans;
  }
};

// Appends `v` in decimal to a cache key.
inline void append_int(std::string& s, int v) {
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  s.append(buf, r.ptr);
}

}  // namespace eng
