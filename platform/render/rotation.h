// Rasters turned and mirrored in software, for sprites drawn straight into the offscreen surface.
#pragma once
#include <SDL.h>

#include "platform/render/raster.h"

namespace eng {

// `src` (ARGB8888) turned by `degrees` counter-clockwise about its centre, sampled bilinearly on
// premultiplied colour, in a box that holds every corner with a pixel to spare and keeps the
// source's centre on the same pixel grid (each side differs from the source's by an even count).
SurfacePtr turn_surface(const SDL_Surface* src, float degrees);

// `src` (ARGB8888) mirrored left to right.
SurfacePtr mirror_surface(const SDL_Surface* src);

}  // namespace eng
