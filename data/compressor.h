// Packing of the save text: gzip, then standard base64.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class compressor {
 public:
  // The most a packed text may inflate to; a larger one is refused as damaged.
  static constexpr std::size_t kMaxInflated = 8u << 20;

  // UTF-8 bytes gzipped (one member) and base64-encoded without line breaks.
  static std::string CompressString(std::string_view text);
  // The inverse; nullopt when the base64 or the gzip data is damaged or inflates past the limit.
  static std::optional<std::string> DecompressString(std::string_view packed);
};

}  // namespace game
