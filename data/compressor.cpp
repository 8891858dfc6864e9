#include "data/compressor.h"

#include "platform/io/base64.h"
#include "platform/io/gzip.h"

namespace game {

std::string compressor::CompressString(std::string_view text) { return eng::base64::encode(eng::gzip::compress(text)); }

std::optional<std::string> compressor::DecompressString(std::string_view packed) {
  // Base64 grows data by a third; anything much longer cannot be a save within the limit.
  if (packed.size() > kMaxInflated / 3 * 4 + 4) return std::nullopt;
  auto bytes = eng::base64::decode(packed);
  if (!bytes) return std::nullopt;
  return eng::gzip::decompress(*bytes, kMaxInflated);
}

}  // namespace game
