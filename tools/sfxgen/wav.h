// Writes 16-bit mono PCM WAV files for the sound generator.
#pragma once
#include <string>
#include <vector>

#include "tools/sfxgen/dsp.h"

namespace sfxgen {

// The complete file image: RIFF header, then samples clamped to [-1, 1] and rounded to 16 bits.
std::vector<unsigned char> encode_wav(const Buffer& samples, int rate = kRate);

// Writes through a temporary file and a rename, so an interrupted build never leaves a torn clip.
// Returns false (with the reason in *error) when the file cannot be written.
bool write_wav(const std::string& path, const Buffer& samples, std::string* error);

}  // namespace sfxgen
