// Resource roots, safe path resolution, text assets and the component registry.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/log.h"
#include "platform/res/resources.h"

namespace eng {
namespace {

// A function-local static is built on first use, so code running during static initialisation
// finds it ready. The order of the list is the search order.
std::vector<std::string>& roots_ref() {
  static std::vector<std::string> roots{GAME_ASSETS_DIR, GAME_GEN_DIR};
  return roots;
}

unsigned g_generation = 1;

std::map<std::string, ComponentRegistry::Factory>& factories() {
  static std::map<std::string, ComponentRegistry::Factory> map;
  return map;
}

// Resource paths are relative, slash-separated and never climb out of a root.
bool is_safe(const std::string& path) {
  if (path.empty() || path.front() == '/') return false;
  if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
  size_t start = 0;
  // Checks one segment at a time: "a/../b" is refused, while "a..b" and "..." pass, since a
  // segment must be exactly two dots to match. The <= lets the empty segment after a trailing
  // slash through the loop.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    if (path.compare(start, slash - start, "..") == 0 && slash - start == 2) return false;
    start = slash + 1;
  }
  return true;
}

}  // namespace

void clear_template_cache();  // templates.cpp

// Clearing comes with the change because cached templates, missing ones included, were resolved
// against the old roots.
void Resources::set_roots(std::vector<std::string> roots) {
  roots_ref() = std::move(roots);
  clear_cache();
}

const std::vector<std::string>& Resources::roots() { return roots_ref(); }

// The root loop is the outer one, so an earlier root wins with any extension: a .png in the first
// root beats a .svg in the second.
std::string Resources::resolve(const std::string& path, const std::vector<std::string>& exts) {
  if (!is_safe(path)) {
    Log::error("resource path refused: \"" + path + "\" (resource paths are relative and stay inside the roots)");
    return "";
  }
  static const std::vector<std::string> kAsIs{""};
  const auto& tries = exts.empty() ? kAsIs : exts;
  std::error_code ec;
  for (const std::string& root : roots_ref()) {
    // An empty root would turn "text/a" into the absolute path "/text/a".
    if (root.empty()) continue;
    for (const std::string& ext : tries) {
      std::string full = root + "/" + path + ext;
      // With `ec` passed, a file system error counts as "not found" instead of throwing.
      if (std::filesystem::is_regular_file(full, ec)) return full;
    }
  }
  return "";
}

// Reads the file anew on each call, in binary mode so that the bytes arrive unchanged.
std::optional<std::string> Resources::text(const std::string& path) {
  const std::string file = resolve(path, {".txt", ".json"});
  if (file.empty()) {
    Log::error("text asset missing: \"" + path + "\" (no " + path + ".txt or .json under the resource roots)");
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) {
    Log::error("text asset unreadable: \"" + path + "\" (" + file + ")");
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void Resources::clear_cache() {
  clear_template_cache();
  ++g_generation;
}

unsigned Resources::generation() { return g_generation; }

// Registering a type again replaces its factory.
void ComponentRegistry::add(const std::string& type, Factory f) { factories()[type] = std::move(f); }

bool ComponentRegistry::has(const std::string& type) { return factories().count(type) > 0; }

Component* ComponentRegistry::create(const std::string& type, GameObject& o) {
  auto it = factories().find(type);
  if (it == factories().end()) {
    Log::error("unknown component type \"" + type + "\" on \"" + o.path() + "\"");
    return nullptr;
  }
  return it->second(o);
}

}  // namespace eng
