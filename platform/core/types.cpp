/*
 * Reads a "#" hex colour into channels from 0 to 1, filling the result once all the digits have
 * parsed.
 */
#include "platform/core/types.h"

#include <cstring>

namespace eng {

bool Color::parse_hex(const char* hex, Color& out) {
  if (!hex || hex[0] != '#') return false;
  const size_t n = std::strlen(hex + 1);
  if (n != 6 && n != 8) return false;
  // Alpha starts at 255, so six digits give an opaque colour: "#ff0000" ends as 1, 0, 0, 1.
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < n / 2; ++i) {
    unsigned byte = 0;
    for (int k = 0; k < 2; ++k) {
      const char c = hex[1 + i * 2 + k];
      unsigned d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else return false;
      byte = byte * 16 + d;
    }
    v[i] = byte;
  }
  out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
  return true;
}

}  // namespace eng
