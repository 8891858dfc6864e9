// The resource loader by path, the JSON template format and instantiation under a parent.
//
// A template node (every key optional; platform/res/TEMPLATES.md has the details):
//   {"name": "title", "active": true, "tag": "", "sorting_order": 0,
//    "rect": {"anchor_min": [0,0], "anchor_max": [1,1], "pivot": [0.5,0.5], "pos": [0,0], "size": [0,0]},
//            ("fill": true stretches to the parent first; the other rect keys apply on top)
//    "transform": {"pos": [0,0], "scale": [1,1], "rot": 0},
//    "components": [{"type": "Image", ...props passed whole to Component::configure}],
//    "children": [...]}
// An include node {"include": "prefab/ui/button", ...} becomes a copy of that template with the node's
// name/active/tag/sorting_order replacing the included root's, rect/transform merged key by key,
// components/children appended, and
//   "override": [{"path": "label", "type": "Label", "text": "Start"}]
// merging props into the first component of that type on the node at that path below the included root.
// Bad content never stops the game: it is logged with the template path, node path and reason, a bad
// key keeps its default, a bad child or component is skipped, and a missing or malformed template (or a
// cyclic include) gives an empty object.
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
  // or "" when none exists (no exts: the path as given). `path` never escapes the roots: ".." segments,
  // absolute paths and backslashes are refused with a log line.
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
  // Builds a tree from an already parsed node (same format as a template file, includes expanded;
  // `origin` names it in log lines).
  static GameObject* instantiate_json(const nlohmann::json& node, GameObject* parent, const std::string& origin);

  // Drops cached templates; renderers drop their sprite files and fonts too (see generation()).
  // Pointers from template_json are invalid afterwards.
  static void clear_cache();
  // Changes whenever the roots change or the cache is cleared, so other caches keyed by resource
  // path (sprites, fonts) know to drop what they resolved.
  static unsigned generation();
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
