// Base64 (standard alphabet, padded) for binary data inside text formats.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace eng::base64 {

std::string encode(std::string_view data);

// nullopt unless `text` is padded standard base64 (length a multiple of four, '=' only at the
// end); whitespace and line breaks count as invalid characters.
std::optional<std::string> decode(std::string_view text);

}  // namespace eng::base64
