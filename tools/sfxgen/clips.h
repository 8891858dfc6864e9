// The catalogue of clips the sound generator writes: one render function per file name.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "tools/sfxgen/dsp.h"

namespace sfxgen {

struct Clip {
  std::string name;  // the file is <name>.wav
  std::function<Buffer()> render;
};

std::vector<Clip> effect_clips();
std::vector<Clip> music_clips();

// Shared finishing for effects: trims the silent tail, softens the edges and sets the peak level.
Buffer finish(Buffer b, double peak, double min_s = 0.05);
// Adds a room to b (lengthening it by the tail): wet is the level of the reverberant part.
void add_room(Buffer& b, double wet, double room, double damp, double tail_s);

}  // namespace sfxgen
