// Small UTF-8 helpers for text layout and editing: code point steps and counts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace eng::utf8 {

// Byte length of the sequence starting at s[i] (1 for a stray or truncated byte).
inline size_t seq_len(std::string_view s, size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 1;
  if (i + n > s.size()) return 1;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return 1;
  return n;
}

// The code point at s[i] (U+FFFD for a malformed sequence).
inline uint32_t decode(std::string_view s, size_t i) {
  const size_t n = seq_len(s, i);
  const auto c = static_cast<unsigned char>(s[i]);
  if (n == 1) return c < 0x80 ? c : 0xfffd;
  uint32_t cp = c & (0xff >> (n + 1));
  for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
  return cp;
}

inline size_t count(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); i += seq_len(s, i)) ++n;
  return n;
}

// Byte offset just after the first `n` code points (s.size() when there are fewer).
inline size_t offset_of(std::string_view s, size_t n) {
  size_t i = 0;
  for (; i < s.size() && n > 0; --n) i += seq_len(s, i);
  return i;
}

// Byte offset where the last code point begins (0 for an empty string).
inline size_t last_start(std::string_view s) {
  size_t i = s.size();
  while (i > 0) {
    --i;
    if ((static_cast<unsigned char>(s[i]) & 0xc0) != 0x80) break;
  }
  return i;
}

// Scripts written without spaces between words: a line may break before or after any of these.
inline bool breaks_anywhere(uint32_t cp) {
  return (cp >= 0x2e80 && cp <= 0x9fff) || (cp >= 0xf900 && cp <= 0xfaff) || (cp >= 0xff00 && cp <= 0xffef) ||
         (cp >= 0x20000 && cp <= 0x2ffff);
}

}  // namespace eng::utf8
