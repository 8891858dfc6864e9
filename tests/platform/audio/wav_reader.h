// Reads the generated 16-bit mono WAV clips back for the audio tests.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace test {

// Loads a 16-bit mono PCM WAV file into float samples and measures them. read_wav takes the whole
// file from read_bytes, checks its header and chunks, and fills a Wav, which then gives its own
// length and level. A file that cannot be read or does not fit comes back as nullopt, not as an
// exception.
struct Wav {
  int rate = 0;
  std::vector<float> samples;  // -1..1
  double seconds() const { return rate ? static_cast<double>(samples.size()) / rate : 0.0; }
  double rms() const {
    double s = 0.0;
    for (float v : samples) s += static_cast<double>(v) * v;
    return samples.empty() ? 0.0 : std::sqrt(s / samples.size());
  }
};

inline std::optional<std::string> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Walks the RIFF chunks; nullopt unless the file is PCM, mono, 16-bit, with its sizes consistent.
inline std::optional<Wav> read_wav(const std::string& path) {
  auto bytes = read_bytes(path);
  if (!bytes || bytes->size() < 12) return std::nullopt;
  const std::string& b = *bytes;
  // Copies the bytes because the offset may be unaligned. The value is right on a little-endian
  // machine, and the caller must have checked the bounds.
  auto u32 = [&](size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
  };
  auto u16 = [&](size_t at) {
    uint16_t v = 0;
    std::memcpy(&v, b.data() + at, 2);
    return v;
  };
  // The RIFF size leaves out the first 8 bytes: a file of 1044 bytes must state 1036.
  if (b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0 || u32(4) + 8 != b.size()) return std::nullopt;
  Wav wav;
  bool have_fmt = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    uint32_t size = u32(at + 4);
    if (at + 8 + size > b.size()) return std::nullopt;
    if (b.compare(at, 4, "fmt ") == 0 && size >= 16) {
      if (u16(at + 8) != 1 || u16(at + 10) != 1 || u16(at + 22) != 16) return std::nullopt;
      wav.rate = static_cast<int>(u32(at + 12));
      have_fmt = true;
    } else if (b.compare(at, 4, "data") == 0 && have_fmt) {
      for (size_t i = 0; i + 1 < size; i += 2) {
        int16_t s = 0;
        std::memcpy(&s, b.data() + at + 8 + i, 2);
        // Maps -32768 to -1 and 32767 to just under 1.
        wav.samples.push_back(s / 32768.0f);
      }
      return wav;
    }
    // Chunks are padded to an even length: a size of 5 moves on by 14 bytes.
    at += 8 + size + (size & 1);
  }
  return std::nullopt;
}

}  // namespace test
