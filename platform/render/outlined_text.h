// An outlined text as one picture: its rim copies and the text, blended once into a raster that
// gives every output pixel the same bytes as blending the copies one after another.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/raster.h"

namespace eng {

// One mask (a glyph or a whole text) drawn at (x, y) in a straight-alpha ARGB colour.
struct OutlinedLayer {
  Raster* mask;
  int x, y;
  uint32_t argb;
};

// A pixel some layer covers opaquely ends the same whatever lay under it, so the picture stores it
// finished; any other pixel keeps each layer that reached it, in order, so it blends as it did: the
// first in the raster, the later ones (a few hundred pixels where rim edges overlap) as stacks.
struct OutlinedPicture {
  Raster raster;
  int x = 0, y = 0;  // the raster's top-left
  struct Stack {
    int16_t x, y;  // the pixel, in the layers' coordinates
    uint16_t count;  // its later layers, from `later[first]`
    uint32_t first;
  };
  std::vector<Stack> stacks;
  std::vector<uint32_t> later;  // straight-alpha pixels, blended in order after the raster
  size_t bytes = 0;
  bool made = false;  // false when the layers span more than a picture may hold
};

// The picture of `layers` (in draw order, masks with their surfaces), placed in the layers' own
// coordinates.
OutlinedPicture compose_outlined(const std::vector<OutlinedLayer>& layers);

}  // namespace eng
