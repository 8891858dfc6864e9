/*
 * Turns bytes into gzip data and back by running zlib over a 64 KiB stack buffer that is emptied
 * into the result after a pass. Both directions call refill before the zlib call, so input of any
 * size arrives in slices. Failure shows as an empty string from compress and as nullopt from
 * decompress, which never hands out partial data.
 */
#include "platform/io/gzip.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace eng::gzip {
namespace {
constexpr int kGzipWindowBits = 31;  // 15-bit window plus gzip framing
constexpr std::size_t kChunk = 64 * 1024;

// zlib counts in uInt, so larger inputs go in slices: the next one once the last is used up.
void refill(z_stream& zs, const char*& in, std::size_t& left) {
  // Replacing next_in while avail_in is above 0 would drop unread bytes. With a 32-bit uInt, 5 GiB
  // goes in as 4294967295 bytes, then 1073741825.
  if (zs.avail_in > 0 || left == 0) return;
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in));
  zs.avail_in = static_cast<uInt>(std::min<std::size_t>(left, UINT_MAX));
  in += zs.avail_in;
  left -= zs.avail_in;
}
}  // namespace

std::string compress(std::string_view data) {
  z_stream zs{};
  if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  std::string out;
  out.reserve(deflateBound(&zs, static_cast<uLong>(std::min<std::size_t>(data.size(), ULONG_MAX))));
  const char* in = data.data();
  std::size_t in_left = data.size();
  char buf[kChunk];
  int rc = Z_OK;
  do {
    refill(zs, in, in_left);
    zs.next_out = reinterpret_cast<Bytef*>(buf);
    zs.avail_out = sizeof buf;
    // When in_left is 0 the last slice is already in zs, so Z_FINISH is passed from then until
    // Z_STREAM_END. Empty data starts with it and still gives a valid stream.
    rc = deflate(&zs, in_left == 0 ? Z_FINISH : Z_NO_FLUSH);
    out.append(buf, sizeof buf - zs.avail_out);
  } while (rc == Z_OK || rc == Z_BUF_ERROR);
  deflateEnd(&zs);
  return rc == Z_STREAM_END ? out : std::string();
}

std::optional<std::string> decompress(std::string_view data, std::size_t max_output) {
  if (data.empty()) return std::nullopt;
  z_stream zs{};
  if (inflateInit2(&zs, kGzipWindowBits) != Z_OK) return std::nullopt;
  std::string out;
  const char* in = data.data();
  std::size_t in_left = data.size();
  char buf[kChunk];
  bool ok = false;
  for (;;) {
    refill(zs, in, in_left);
    zs.next_out = reinterpret_cast<Bytef*>(buf);
    zs.avail_out = sizeof buf;
    int rc = inflate(&zs, Z_NO_FLUSH);
    std::size_t produced = sizeof buf - zs.avail_out;
    // Checked before appending, so out never exceeds max_output and the subtraction cannot wrap.
    // With a limit of 100000, a first chunk of 65536 leaves 34464, and a second full chunk ends
    // the loop.
    if (produced > max_output - out.size()) break;
    out.append(buf, produced);
    if (rc == Z_STREAM_END) {
      if (zs.avail_in == 0 && in_left == 0) {
        ok = true;
        break;
      }
      // Another member follows (as `gzip` writes for concatenated files).
      if (inflateReset(&zs) != Z_OK) break;
      continue;
    }
    if (rc == Z_BUF_ERROR && produced == 0) break;  // input ended inside a member: truncated
    if (rc != Z_OK && rc != Z_BUF_ERROR) break;     // damaged
  }
  inflateEnd(&zs);
  if (!ok) return std::nullopt;
  return out;
}

}  // namespace eng::gzip
