// Writes 16-bit mono PCM WAV files for the sound generator.
#include "tools/sfxgen/wav.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace sfxgen {
namespace {
// Samples are encoded into a complete WAV image in memory, which is then written to disk in one
// piece. The put helpers append fields byte by byte, lowest byte first, so the result does not
// depend on the machine's byte order. The file gets its final name only after a successful write
// and close.
void put_u32(std::vector<unsigned char>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void put_u16(std::vector<unsigned char>& out, uint16_t v) {
  out.push_back(static_cast<unsigned char>(v));
  out.push_back(static_cast<unsigned char>(v >> 8));
}
void put_tag(std::vector<unsigned char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }
}  // namespace

std::vector<unsigned char> encode_wav(const Buffer& samples, int rate) {
  const uint32_t data_bytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<unsigned char> out;
  out.reserve(44 + data_bytes);
  put_tag(out, "RIFF");
  // Counts everything after this field: 1000 samples give 2000 data bytes, 2036 here and a file of
  // 2044.
  put_u32(out, 36 + data_bytes);
  put_tag(out, "WAVE");
  put_tag(out, "fmt ");
  put_u32(out, 16);
  put_u16(out, 1);  // PCM
  put_u16(out, 1);  // mono
  put_u32(out, static_cast<uint32_t>(rate));
  put_u32(out, static_cast<uint32_t>(rate * 2));
  put_u16(out, 2);
  put_u16(out, 16);
  put_tag(out, "data");
  put_u32(out, data_bytes);
  for (float v : samples) {
    double c = std::clamp(static_cast<double>(v), -1.0, 1.0);
    // Scaling by 32767 keeps both ends in range: -1.0 becomes -32767.
    auto s = static_cast<int16_t>(std::lround(c * 32767.0));
    put_u16(out, static_cast<uint16_t>(s));
  }
  return out;
}

bool write_wav(const std::string& path, const Buffer& samples, std::string* error) {
  std::vector<unsigned char> bytes = encode_wav(samples);
  std::string tmp = path + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) {
    *error = "cannot open " + tmp + ": " + std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first in the condition so the file is closed even after a short write; it can
  // also report a failed flush.
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) {
    *error = "cannot write " + tmp + ": " + std::strerror(errno);
    std::remove(tmp.c_str());
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    *error = "cannot rename " + tmp + " to " + path + ": " + ec.message();
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace sfxgen
