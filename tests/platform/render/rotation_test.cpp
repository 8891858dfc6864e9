// Software turns land every source pixel where the turn takes it, in a box centred on the same grid.
#include "platform/render/rotation.h"

#include <gtest/gtest.h>

#include <random>

namespace {

uint32_t at(const SDL_Surface* s, int x, int y) {
  return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x];
}

// An opaque picture of seeded colours, w x h.
eng::SurfacePtr picture(int w, int h, unsigned seed) {
  eng::SurfacePtr s = eng::own_surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] = 0xFF000000u | (rng() & 0xFFFFFFu);
  return s;
}

TEST(Rotation, ATurnByARightAngleMovesEveryPixelWholeAndLeavesTheRestOfTheBoxClear) {
  struct Case {
    const char* name;
    float degrees;
    // Where source pixel (x, y) of a w x h picture lands, as an offset from the box's corner
    // less half the box's growth on each side.
    int (*to_x)(int x, int y, int w, int h);
    int (*to_y)(int x, int y, int w, int h);
    bool swaps;  // the box holds the picture on its side
  } cases[] = {
      {"upright", 0, [](int x, int, int, int) { return x; }, [](int, int y, int, int) { return y; }, false},
      // Counter-clockwise on a screen whose y grows downwards: right goes up.
      {"a quarter turn", 90, [](int, int y, int, int) { return y; }, [](int x, int, int w, int) { return w - 1 - x; }, true},
      {"a half turn", 180, [](int x, int, int w, int) { return w - 1 - x; }, [](int, int y, int, int h) { return h - 1 - y; },
       false},
      {"three quarters", 270, [](int, int y, int, int h) { return h - 1 - y; }, [](int x, int, int, int) { return x; }, true},
  };
  for (const Case& c : cases)
    // Sides that differ by an even count, so the turned picture also sits on whole pixels.
    for (auto [w, h] : {std::pair{9, 5}, std::pair{6, 6}, std::pair{1, 5}, std::pair{8, 2}}) {
      const eng::SurfacePtr src = picture(w, h, unsigned(w * 31 + h));
      const eng::SurfacePtr out = eng::turn_surface(src.get(), c.degrees);
      ASSERT_TRUE(out) << c.name;
      const int pw = c.swaps ? h : w, ph = c.swaps ? w : h;  // the turned picture's size
      ASSERT_GE(out->w, pw + 2) << c.name << ": a pixel to spare each side";
      ASSERT_GE(out->h, ph + 2) << c.name;
      EXPECT_EQ((out->w - w) % 2, 0) << c.name << ": the centre stays on the source's pixel grid";
      EXPECT_EQ((out->h - h) % 2, 0) << c.name;
      const int ox = (out->w - pw) / 2, oy = (out->h - ph) / 2;
      int landed = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const int tx = ox + c.to_x(x, y, w, h), ty = oy + c.to_y(x, y, w, h);
          EXPECT_EQ(at(out.get(), tx, ty), at(src.get(), x, y)) << c.name << " of " << w << "x" << h << ": pixel " << x
                                                                << "," << y;
          ++landed;
        }
      int covered = 0;
      for (int y = 0; y < out->h; ++y)
        for (int x = 0; x < out->w; ++x) covered += (at(out.get(), x, y) >> 24) != 0;
      EXPECT_EQ(covered, landed) << c.name << " of " << w << "x" << h << ": nothing else in the box is covered";
    }
}

TEST(Rotation, AMirrorReversesEveryRow) {
  const eng::SurfacePtr src = picture(7, 3, 9);
  const eng::SurfacePtr out = eng::mirror_surface(src.get());
  ASSERT_TRUE(out);
  ASSERT_EQ(out->w, 7);
  ASSERT_EQ(out->h, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(at(out.get(), x, y), at(src.get(), 6 - x, y)) << x << "," << y;
}

}  // namespace
