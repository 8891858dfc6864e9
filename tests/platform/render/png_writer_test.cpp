// Frames written as PNG read back as the same pixels, and what cannot be written says why.
#include "platform/render/png_writer.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include "platform/render/sprite_source.h"
#include "tests/support/temp_dir.h"

namespace {

// Seeded pixels go out through write_png and come back through SDL_image. Two pitches are tried:
// tight 52-byte rows, and 64-byte rows with 12 spare bytes.
TEST(PngWriter, AFrameReadsBackAsItsPixelsWhateverItsRowPitch) {
  eng::ensure_image_support();
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  constexpr int kW = 13, kH = 7;
  for (int pad : {0, 12}) {
    // Rows `pad` bytes longer than their pixels, as a surface of a wider parent has.
    const int pitch = kW * 4 + pad;
    // The filler makes a pitch mistake visible. With 12 bytes of padding row 1 starts at byte 64,
    // so a writer that assumed 52 would take 0xEE bytes for pixels.
    std::vector<uint8_t> bytes(size_t(pitch * kH), 0xEE);
    std::mt19937 rng(23);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        // Every alpha from clear to opaque, colour kept even where nothing covers it.
        const uint32_t a = (x == 0) ? 0 : (x == 1) ? 255 : rng() & 0xFF;
        reinterpret_cast<uint32_t*>(bytes.data() + y * pitch)[x] = a << 24 | (rng() & 0xFFFFFFu);
      }
    // The surface borrows `bytes` instead of copying them, so the vector must outlive it.
    // SDL_FreeSurface leaves the pixels alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), kW, kH, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(s) << SDL_GetError();
    const std::string path = dir.file("frame.png");
    std::string error;
    EXPECT_TRUE(eng::write_png(s, path, error)) << error;
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_TRUE(png) << IMG_GetError();
    // IMG_Load picks its own pixel format, so the picture is converted before whole 32-bit values
    // are compared.
    SDL_Surface* back = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->w, kW);
    ASSERT_EQ(back->h, kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const uint32_t want = reinterpret_cast<const uint32_t*>(bytes.data() + y * pitch)[x];
        const uint32_t got = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(back->pixels) + y * back->pitch)[x];
        EXPECT_EQ(got, want) << "pixel " << x << "," << y << ", rows padded by " << pad;
      }
    SDL_FreeSurface(back);
    SDL_FreeSurface(png);
    SDL_FreeSurface(s);
  }
}

TEST(PngWriter, AFrameOfAnotherFormatOrAnUnwritablePathFailsWithTheReasonAndNoFile) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 24, SDL_PIXELFORMAT_RGB24);
  SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_TRUE(rgb && argb);
  // Each case names the exact message expected. The surface pointers are borrowed, so both
  // surfaces are freed only after the loop.
  struct Case {
    const char* name;
    const SDL_Surface* surface;
    std::string path;
    std::string error;
  } cases[] = {
      {"another format", rgb, dir.file("rgb.png"), "not an ARGB8888 frame"},
      {"no frame", nullptr, dir.file("none.png"), "not an ARGB8888 frame"},
      {"a missing folder", argb, dir.file("missing/frame.png"), std::strerror(ENOENT)},
  };
  for (const Case& c : cases) {
    // A fresh string per case keeps one failure's message from passing for the next one's.
    std::string error;
    EXPECT_FALSE(eng::write_png(c.surface, c.path, error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
    // A refused frame must not leave an empty or partial file behind either.
    EXPECT_FALSE(std::filesystem::exists(c.path)) << c.name;
  }
  SDL_FreeSurface(argb);
  SDL_FreeSurface(rgb);
}

}  // namespace
