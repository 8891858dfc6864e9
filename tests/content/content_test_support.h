// Shared set-up of the content tests: the real component registrations, the shipped tables, and a
// log sink that keeps what a template load complains about.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "battle/register_battle_components.h"
#include "data/json.h"
#include "platform/core/log.h"
#include "platform/res/resources.h"
#include "platform/ui/ui_system.h"
#include "platform/world/world.h"

namespace content_test {

namespace fs = std::filesystem;

inline std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Warnings and errors logged while it lives.
class Complaints {
 public:
  Complaints() {
    id_ = eng::Log::subscribe([this](const std::string& text, const std::string&, eng::LogKind kind) {
      if (kind != eng::LogKind::Log) lines_.push_back(text);
    });
  }
  ~Complaints() { eng::Log::unsubscribe(id_); }
  Complaints(const Complaints&) = delete;
  Complaints& operator=(const Complaints&) = delete;
  const std::vector<std::string>& lines() const { return lines_; }
  std::string dump() const {
    std::string s;
    for (const auto& l : lines_) s += "  " + l + "\n";
    return s;
  }

 private:
  int id_;
  std::vector<std::string> lines_;
};

inline void register_everything() {
  eng::register_ui_components();
  eng::register_world_components();
  game::register_battle_components();
}

// The five shipped table files through the real parse step; "" or what went wrong.
inline std::string load_shipped_tables() {
  game::json::Reset();
  game::json::SetAfterParse(nullptr);
  game::json::SetLanguageSource(nullptr);
  const fs::path dir = fs::path(GAME_ASSETS_DIR) / "tables";
  for (auto key : game::json::file_keys) {
    const std::string suffix = "_" + std::string(key) + ".json";
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().filename().string().ends_with(suffix)) found.push_back(entry.path());
    if (found.size() != 1) return "expected one table file *" + suffix + " in " + dir.string();
    game::json::SetDownload(std::string(key), read_file(found[0]));
  }
  return game::json::ParsingJson() ? "" : "the parse step refused the shipped tables";
}

// Every template file under prefab/<folder>, as template paths without the extension.
inline std::vector<std::string> templates_under(const std::string& folder) {
  std::vector<std::string> out;
  const fs::path base = fs::path(GAME_ASSETS_DIR) / "prefab";
  for (const auto& e : fs::recursive_directory_iterator(base / folder)) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    std::string rel = fs::relative(e.path(), base).replace_extension().generic_string();
    out.push_back("prefab/" + rel);
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace content_test
