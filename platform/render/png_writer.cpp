// The PNG writer: raw RGBA rows deflated by zlib, in IHDR, IDAT and IEND chunks.
#include "platform/render/png_writer.h"

#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace eng {

// Builds the whole PNG in memory before opening the file, so a wrong format or failed compression
// leaves whatever is at `path` untouched. Pixels go from the surface to raw scanlines, to the
// deflated stream, to one string that `chunk` extends in file order.
bool write_png(const SDL_Surface* s, const std::string& path, std::string& error) {
  if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888) {
    error = "not an ARGB8888 frame";
    return false;
  }
  // The extra byte leads each scanline with its filter type: a 2-pixel row takes 9 bytes.
  const size_t row_bytes = size_t(s->w) * 4 + 1;
  std::vector<unsigned char> raw(row_bytes * size_t(s->h));
  for (int y = 0; y < s->h; ++y) {
    // Stepped by pitch, as SDL may pad rows; `raw` has no padding.
    const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    unsigned char* out = raw.data() + row_bytes * size_t(y);
    *out++ = 0;  // no filter
    for (int x = 0; x < s->w; ++x) {
      // Shifts on the packed value work in either byte order: 0x80112233 is written 11 22 33 80.
      const Uint32 p = in[x];
      *out++ = static_cast<unsigned char>(p >> 16);
      *out++ = static_cast<unsigned char>(p >> 8);
      *out++ = static_cast<unsigned char>(p);
      *out++ = static_cast<unsigned char>(p >> 24);
    }
  }
  // The worst-case size going in; compress2 replaces it with the actual size, which the resize
  // below trims to.
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<unsigned char> packed(packed_size);
  if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK) {
    error = "compression failed";
    return false;
  }
  packed.resize(packed_size);
  std::string png("\x89PNG\r\n\x1a\n", 8);
  auto be32 = [](std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
  };
  auto chunk = [&](const char* type, const unsigned char* data, size_t n) {
    be32(png, static_cast<uint32_t>(n));
    // Taken after the length, because the CRC covers only type and data, hence n + 4.
    const size_t at = png.size();
    png.append(type, 4);
    if (n) png.append(reinterpret_cast<const char*>(data), n);
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(png.data() + at), static_cast<uInt>(n + 4));
    be32(png, static_cast<uint32_t>(crc));
  };
  std::string ihdr;
  be32(ihdr, static_cast<uint32_t>(s->w));
  be32(ihdr, static_cast<uint32_t>(s->h));
  // The explicit 5 keeps the zero bytes, which would otherwise end the string after two.
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, deflate, no filter set, no interlace
  chunk("IHDR", reinterpret_cast<const unsigned char*>(ihdr.data()), ihdr.size());
  chunk("IDAT", packed.data(), packed.size());
  chunk("IEND", nullptr, 0);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  // Closing flushes buffered bytes, so a full disk may show only here; it runs even after a short
  // write.
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    error = "write failed";
    return false;
  }
  return true;
}

}  // namespace eng
