// Software turns and mirrors of ARGB8888 surfaces.
#include "platform/render/rotation.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// `src` turned by `degrees` counter-clockwise about its centre into a box of `w` x `h` pixels
// (the source's centre at the box's centre), sampled bilinearly on premultiplied colour.
SurfacePtr rotate_surface(const SDL_Surface* src, float degrees, int w, int h) {
  SurfacePtr out = own_surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!out) return nullptr;
  // Works backwards: each output pixel is turned back into the source and sampled there, so the
  // result has no holes.
  const float rad = degrees * 3.14159265358979f / 180.0f;
  const float cs = std::cos(rad), sn = std::sin(rad);
  const int sw = src->w, sh = src->h;
  const auto* sp = static_cast<const Uint8*>(src->pixels);
  // Outside the source reads as transparent black, which fades the turned edges instead of
  // smearing the border pixels.
  auto texel = [&](int x, int y, float out4[4]) {
    if (x < 0 || y < 0 || x >= sw || y >= sh) {
      out4[0] = out4[1] = out4[2] = out4[3] = 0;
      return;
    }
    // Colour is weighted by alpha (up to 255 * 255), so hidden colour in transparent pixels cannot
    // bleed into the blend.
    const Uint32 p = reinterpret_cast<const Uint32*>(sp + y * src->pitch)[x];
    const float a = static_cast<float>(p >> 24);
    out4[3] = a;
    out4[0] = static_cast<float>((p >> 16) & 0xFF) * a;
    out4[1] = static_cast<float>((p >> 8) & 0xFF) * a;
    out4[2] = static_cast<float>(p & 0xFF) * a;
  };
  const float half_w = static_cast<float>(w) / 2.0f, half_h = static_cast<float>(h) / 2.0f;
  const float half_sw = static_cast<float>(sw) / 2.0f, half_sh = static_cast<float>(sh) / 2.0f;
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
    for (int x = 0; x < w; ++x) {
      // Screen offset from the centre, turned back into the source (y grows downwards).
      const float ox = static_cast<float>(x) + 0.5f - half_w, oy = static_cast<float>(y) + 0.5f - half_h;
      // The 0.5 shifts convert between pixel centres and texel indices; at 0 degrees with equal
      // sizes, u is exactly x.
      const float u = ox * cs - oy * sn + half_sw - 0.5f;
      const float v = ox * sn + oy * cs + half_sh - 0.5f;
      // Between -1 and 0 the sample still touches the first column or row, so only positions with
      // no covered neighbour are skipped.
      if (u <= -1 || v <= -1 || u >= static_cast<float>(sw) || v >= static_cast<float>(sh)) {
        row[x] = 0;
        continue;
      }
      // Floor, not truncation: u = -0.3 must give x0 = -1 and fx = 0.7.
      const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
      const float fx = u - static_cast<float>(x0), fy = v - static_cast<float>(y0);
      float a[4], b[4], c[4], d[4], m[4];
      texel(x0, y0, a);
      texel(x0 + 1, y0, b);
      texel(x0, y0 + 1, c);
      texel(x0 + 1, y0 + 1, d);
      for (int k = 0; k < 4; ++k)
        m[k] = (a[k] * (1 - fx) + b[k] * fx) * (1 - fy) + (c[k] * (1 - fx) + d[k] * fx) * fy;
      // Alpha that would round to 0 is dropped here, which also keeps the division below away from
      // zero.
      if (m[3] < 0.5f) {
        row[x] = 0;
        continue;
      }
      // Back to straight colour: halfway between opaque white and transparent, 32512.5 / 127.5 is
      // still 255, with alpha 128.
      const auto ch = [&](float premul) {
        return static_cast<Uint32>(std::clamp(std::lround(premul / m[3]), 0L, 255L));
      };
      row[x] = (static_cast<Uint32>(std::lround(m[3])) << 24) | (ch(m[0]) << 16) | (ch(m[1]) << 8) | ch(m[2]);
    }
  }
  return out;
}

}  // namespace

SurfacePtr turn_surface(const SDL_Surface* src, float degrees) {
  const float rad = degrees * 3.14159265358979f / 180.0f;
  // Absolute values make the bounding box formula hold in all four quadrants.
  const float cs = std::fabs(std::cos(rad)), sn = std::fabs(std::sin(rad));
  auto box = [](float extent, int upright_side) {
    int n = static_cast<int>(std::ceil(extent)) + 2;
    // A 10 x 10 source at 45 degrees spans 14.14, giving 17, then 18 to match parity. The renderer
    // halves the difference to place the turn, so an odd one would shift it half a pixel. A
    // negative odd difference leaves -1, which also counts.
    if ((n - upright_side) % 2) ++n;
    return n;
  };
  const float w = static_cast<float>(src->w), h = static_cast<float>(src->h);
  return rotate_surface(src, degrees, box(w * cs + h * sn, src->w), box(w * sn + h * cs, src->h));
}

// Copies whole pixels, alpha included, into a new surface; null when that cannot be made.
SurfacePtr mirror_surface(const SDL_Surface* src) {
  SurfacePtr out = own_surface(SDL_CreateRGBSurfaceWithFormat(0, src->w, src->h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!out) return nullptr;
  for (int y = 0; y < src->h; ++y) {
    // Rows are stepped by each surface's own pitch, as the two may differ.
    const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch);
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
    for (int x = 0; x < src->w; ++x) row[x] = in[src->w - 1 - x];
  }
  return out;
}

}  // namespace eng
