#include "kit/settings.h"

#include <cctype>

#include "kit/reset_registry.h"

namespace game {
namespace {

// A local folder as a file:// address, with the bytes a URL cannot hold percent-encoded.
std::string file_url(const std::string& dir) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out = "file://";
  for (unsigned char c : dir) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

// Defined here, not inline in the header, so that any user of a setting links this file and
// with it the registration of Reset.
std::string settings::clock_url;
double settings::clock_connect_timeout_s;
double settings::clock_total_timeout_s;
double settings::backend_timeout_s;
double settings::signin_retry_s;
std::string settings::table_host;
std::string settings::help_url;
std::string settings::analytics_project_key;
double settings::table_connect_timeout_s;
double settings::table_head_timeout_s;
double settings::table_get_timeout_s;
std::int64_t settings::table_max_bytes;
int settings::table_max_depth;

void settings::Reset() {
  clock_url = "";
  clock_connect_timeout_s = 0.5;
  clock_total_timeout_s = 0.7;
  backend_timeout_s = 10;
  signin_retry_s = 20;
  help_url = "https://korveland.example/help";
  analytics_project_key = "5d1f0c3a9b7e42c68a0f3e9d2b4c7a61";
  table_host = file_url(std::string(GAME_ASSETS_DIR) + "/tables");
  table_connect_timeout_s = 3;
  table_head_timeout_s = 3;
  table_get_timeout_s = 3;
  table_max_bytes = 32ll << 20;
  table_max_depth = 64;
}

namespace {
}

}  // namespace game
