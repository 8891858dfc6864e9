// gzip compression for payloads and saves (zlib, gzip framing).
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace eng::gzip {

// A complete gzip stream (one member) holding `data`.
std::string compress(std::string_view data);

// The data inside one or more concatenated gzip members. nullopt when the input is not gzip,
// is damaged or truncated, has trailing bytes, or would inflate to more than `max_output`
// bytes (the guard against compression bombs: inflation stops at the limit).
std::optional<std::string> decompress(std::string_view data, std::size_t max_output);

}  // namespace eng::gzip
