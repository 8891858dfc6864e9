// A check that a headless screenshot shows a drawn 720x1280 screen.
#pragma once
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

namespace test {

// Many colours, none of them covering most of the screen.
inline void expect_drawn(const std::string& png_path, int width = 720, int height = 1280) {
  SDL_Surface* png = IMG_Load(png_path.c_str());
  ASSERT_NE(png, nullptr) << "no screenshot at " << png_path;
  EXPECT_EQ(png->w, width);
  EXPECT_EQ(png->h, height);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
  ASSERT_NE(rgba, nullptr);
  std::map<uint32_t, int> colours;
  for (int y = 0; y < rgba->h; y += 2)
    for (int x = 0; x < rgba->w; x += 2) {
      const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
      ++colours[(uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]];
    }
  int top = 0, total = 0;
  for (auto& [c, n] : colours) top = std::max(top, n), total += n;
  EXPECT_GT(colours.size(), 64u) << "too few colours for a drawn screen: " << png_path;
  EXPECT_LT(top, total * 6 / 10) << "one colour covers most of the screen: " << png_path;
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(png);
}

}  // namespace test
