// The resource loader by path, the JSON template format and instantiation under a parent.
#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace eng {

class Resources {
 public:
  // Folders searched in order (the assets folder, then generated content).
  static void set_roots(std::vector<std::string> roots);
  static const std::vector<std::string>& roots();

  // Full path of the first existing file for `path` with one of `exts` (".json", ".svg", ...),
  // or "" when none exists. `path` never escapes the roots: ".." segments and absolute paths fail.
  static std::string resolve(const std::string& path, const std::vector<std::string>& exts);

  // A text asset: "text/configs_sys" reads assets/text/configs_sys.txt (or .json). nullopt and a log
  // line when missing.
  static std::optional<std::string> text(const std::string& path);

  // A template with its includes expanded, cached. nullptr and a log line (with the path and the
  // reason) when missing or malformed.
  static const nlohmann::json* template_json(const std::string& path);

  // Builds the template's tree under `parent` (a root when null). A missing or malformed template
  // gives an empty object named after the path's last segment, and a log line. Awake/OnEnable run
  // once the whole tree exists.
  static GameObject* instantiate(const std::string& path, GameObject* parent);
  // Builds a tree from an already parsed node (same format as a template file).
  static GameObject* instantiate_json(const nlohmann::json& node, GameObject* parent, const std::string& origin);

  static void clear_cache();
};

// Component types that templates can name: "type": "Image" and so on.
class ComponentRegistry {
 public:
  using Factory = std::function<Component*(GameObject&)>;
  static void add(const std::string& type, Factory f);
  template <class T>
  static void add(const std::string& type) {
    add(type, [](GameObject& o) -> Component* { return o.add_component<T>(); });
  }
  // Adds a component of `type` to `o`; nullptr (logged) for an unknown type.
  static Component* create(const std::string& type, GameObject& o);
  static bool has(const std::string& type);
};

}  // namespace eng
