// Template loading (JSON with includes, expanded once and cached) and instantiation into a scene.
// The format is described in platform/res/TEMPLATES.md.
#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/res/resources.h"

namespace eng {

using nlohmann::json;

namespace {

// Limits the stack of templates being loaded, the outermost included: a chain of 16 works, and an
// include inside the sixteenth is refused.
constexpr int kMaxIncludeDepth = 16;
// The root counts as depth 0 and nodes at depth 64 are the last ones kept. Both expand() and
// Builder check it, since expand() starts again at 0 in each included template and the merged tree
// can be deeper than any single file.
constexpr int kMaxNodeDepth = 64;
// An internal key that merge_include sets on the root of an included tree. Builder reads it to
// name the right template in log lines and does not report it as unknown.
constexpr const char* kOrigin = "$origin";
const std::string kChildName = "node";

// A null pointer records a load that failed, which differs from having no entry. Each document has
// its own allocation, so pointers to it survive growth of the map.
std::unordered_map<std::string, std::unique_ptr<json>>& cache() {
  static std::unordered_map<std::string, std::unique_ptr<json>> map;
  return map;
}

// "prefab/ui/button" gives "button"; an empty path or one ending in a slash gives "template".
std::string last_segment(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  std::string s = slash == std::string::npos ? path : path.substr(slash + 1);
  return s.empty() ? "template" : s;
}

std::string in_quotes(const std::string& s) { return "\"" + s + "\""; }

// Declared early because the calls form a loop: load() expands, expand() merges includes, and
// merge_include() loads.
const json* load(const std::string& path, std::vector<std::string>& stack);

// Applies one "override" entry to the included tree: props merged into the first component of
// that type on the node at "path" below the included root.
void apply_override(json& root, const json& entry, const std::string& where) {
  if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
    Log::error(where + ": an \"override\" entry needs a \"type\" string; skipped");
    return;
  }
  const std::string type = entry["type"].get<std::string>();
  // Without a "path" the walk below does not run and the target is the included root itself.
  std::string path = entry.contains("path") && entry["path"].is_string() ? entry["path"].get<std::string>() : "";
  json* node = &root;
  size_t start = 0;
  // "panel/label" goes to the first child named "panel", then to its first child named "label".
  // Empty segments, as in "panel//label", are skipped, and a name without a match ends the walk
  // with null.
  while (node && start < path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    const std::string seg = path.substr(start, slash - start);
    start = slash + 1;
    if (seg.empty()) continue;
    json* next = nullptr;
    if (auto it = node->find("children"); it != node->end() && it->is_array())
      for (auto& ch : *it)
        if (ch.is_object() && ch.contains("name") && ch["name"] == seg) {
          next = &ch;
          break;
        }
    node = next;
  }
  if (!node) {
    Log::error(where + ": override target " + in_quotes(path) + " not found; skipped");
    return;
  }
  if (auto it = node->find("components"); it != node->end() && it->is_array())
    for (auto& comp : *it)
      if (comp.is_object() && comp.contains("type") && comp["type"] == type) {
        // Each value replaces the old one whole; nested objects are not merged. "type" and "path"
        // only address the entry, so they are not copied.
        for (auto& [key, value] : entry.items())
          if (key != "type" && key != "path") comp[key] = value;
        return;
      }
  Log::error(where + ": override target " + in_quotes(path) + " has no " + type + " component; skipped");
}

// rect and transform merge key by key; a "fill": true rect drops the included placement first.
void merge_placement(json& into, const json& from, const char* key) {
  // With nothing to merge into, or a value of the wrong type, the node's value is taken as it is;
  // read_rect or read_transform reports a wrong type later.
  if (!into.contains(key) || !into[key].is_object() || !from.is_object()) {
    into[key] = from;
    return;
  }
  json& dst = into[key];
  // Builder applies "fill" first and the other keys on top, so an included "pos" of [10, 20] would
  // still shift a rect that asks to fill. The pivot is kept, and placement keys the node gives
  // itself come back in the loop below.
  if (from.contains("fill") && from["fill"] == true)
    for (const char* k : {"anchor_min", "anchor_max", "pos", "size"}) dst.erase(k);
  for (auto& [k, v] : from.items()) dst[k] = v;
}

// Replaces an include node by a copy of the included template with the node's own keys on top.
json merge_include(const json& node, const std::string& origin, std::vector<std::string>& stack) {
  const std::string inc = node["include"].get<std::string>();
  const std::string where = "template " + in_quotes(origin) + ", include " + in_quotes(inc);
  const json* base = nullptr;
  // The stack holds the templates whose expansion is not finished. They are not cached yet, so
  // loading one again would recurse without end. Including one template twice side by side is no
  // cycle, as it leaves the stack after its load. If "a" includes "b" and "b" includes "a", the
  // log shows a -> b -> a.
  if (std::find(stack.begin(), stack.end(), inc) != stack.end()) {
    std::string chain;
    for (auto& s : stack) chain += s + " -> ";
    Log::error(where + ": include cycle (" + chain + inc + "); an empty object stands in");
  } else if (static_cast<int>(stack.size()) >= kMaxIncludeDepth) {
    Log::error(where + ": includes nested deeper than " + std::to_string(kMaxIncludeDepth) +
               "; an empty object stands in");
  } else {
    base = load(inc, stack);
    if (!base) Log::error(where + ": no usable template (see above); an empty object stands in");
  }
  // These keys are only reported: the result starts from the included template and takes just the
  // known keys from the node.
  for (auto& [key, value] : node.items())
    if (key != "include" && key != "override" && key != "name" && key != "active" && key != "tag" &&
        key != "sorting_order" && key != "rect" && key != "transform" && key != "components" && key != "children")
      Log::warn(where + ": unknown key " + in_quotes(key) + " ignored");
  // A copy, so the changes below do not reach the cached template that other includes share.
  // Without a base, the node's own keys still apply to the empty object; only its overrides are
  // dropped.
  json out = base ? *base : json::object({{"name", last_segment(inc)}});
  // Replaces the marker the base already has when its own root was an include.
  if (base) out[kOrigin] = inc;
  for (const char* k : {"name", "active", "tag", "sorting_order"})
    if (node.contains(k)) out[k] = node[k];
  for (const char* k : {"rect", "transform"})
    if (node.contains(k)) merge_placement(out, node[k], k);
  // Overrides run before the node's components and children are appended, so their paths and types
  // match only what the included template brought.
  if (auto it = node.find("override"); it != node.end()) {
    if (!it->is_array())
      Log::error(where + ": \"override\" must be an array; ignored");
    else if (base)
      for (const json& entry : *it) apply_override(out, entry, where);
  }
  for (const char* k : {"components", "children"}) {
    auto it = node.find(k);
    if (it == node.end()) continue;
    if (!it->is_array()) {
      out[k] = *it;  // instantiation reports the wrong type
      continue;
    }
    // A missing key is created here as null and then made an array. The node's items go after the
    // included ones, which keep their positions.
    json& list = out[k];
    if (!list.is_array()) list = json::array();
    for (const json& extra : *it) list.push_back(extra);
  }
  return out;
}

// Works from the leaves up. Children are expanded before the node's own include because
// merge_include copies them into the result, which is not walked again; the included part arrives
// already expanded from load(). Values that are not objects are left for Builder to report.
void expand(json& node, const std::string& origin, std::vector<std::string>& stack, int depth) {
  if (!node.is_object()) return;
  if (depth > kMaxNodeDepth) {
    Log::error("template " + in_quotes(origin) + ": nodes nested deeper than " + std::to_string(kMaxNodeDepth) +
               "; the deeper ones are dropped");
    // Both keys go, since either could bring in still deeper nodes.
    node.erase("children");
    node.erase("include");
    return;
  }
  if (auto it = node.find("children"); it != node.end() && it->is_array())
    for (auto& ch : *it) expand(ch, origin, stack, depth + 1);
  if (auto it = node.find("include"); it != node.end()) {
    if (it->is_string()) {
      // The merged value is complete before it replaces the node, which merge_include reads until
      // it returns. `it` must not be used after this.
      node = merge_include(node, origin, stack);
    } else {
      Log::error("template " + in_quotes(origin) + ": \"include\" must be a template path; ignored");
      node.erase("include");
    }
  }
}

// The expanded template, cached (failures too, so each is logged once until clear_cache).
const json* load(const std::string& path, std::vector<std::string>& stack) {
  auto& map = cache();
  // A hit may be a null from an earlier failure; callers have to test the result.
  if (auto it = map.find(path); it != map.end()) return it->second.get();
  const std::string file = Resources::resolve(path, {".json"});
  std::unique_ptr<json> doc;
  if (file.empty()) {
    Log::error("template missing: " + in_quotes(path) + " (no " + path + ".json under the resource roots)");
  } else {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    if (in.is_open()) ss << in.rdbuf();
    try {
      // Thrown so that an unreadable file, a parse error and a wrong root type all reach the one
      // log line below. `doc` is set after the last check and stays null in each case.
      if (!in.is_open()) throw std::runtime_error("cannot be read");
      auto parsed = std::make_unique<json>(json::parse(ss.str()));
      if (!parsed->is_object()) throw std::runtime_error("the root must be an object");
      doc = std::move(parsed);
    } catch (const std::exception& e) {
      Log::error("template malformed: " + in_quotes(path) + " (" + file + "): " + e.what());
    }
  }
  if (doc) {
    // The path is on the stack while its includes are expanded, which is what the cycle and depth
    // checks in merge_include look at.
    stack.push_back(path);
    expand(*doc, path, stack, 0);
    stack.pop_back();
  }
  // Stored only now, because expanding may have added other templates to the map; no iterator from
  // the lookup above is kept across that.
  return map.emplace(path, std::move(doc)).first->second.get();
}

class Builder {
 public:
  // Builder expects includes to be expanded already and a batch to be open on the scene, as
  // build_tree arranges. Problems in the content are logged and the build goes on.
  Builder(Scene& scene) : scene_(scene) {}

  // `origin` is the template the node came from; log lines name it and the node's path, which are
  // only built when something is wrong.
  GameObject* build(const json& node, GameObject* parent, const std::string* origin, const std::string& fallback_name,
                    int depth) {
    // The marker applies to this node and, passed down through the recursion, to its descendants
    // until another one replaces it. The pointer refers into the JSON, which must outlive the
    // build.
    if (auto it = node.find(kOrigin); it != node.end() && it->is_string()) origin = &it->get_ref<const std::string&>();
    bool bad_name = false;
    const std::string* name = &fallback_name;
    if (auto it = node.find("name"); it != node.end()) {
      if (it->is_string() && !it->get_ref<const std::string&>().empty())
        name = &it->get_ref<const std::string&>();
      else
        bad_name = true;
    }
    GameObject* o = scene_.create(*name, parent);
    // Reported after creation because the log line needs the object's path.
    if (bad_name) bad(*origin, *o, "\"name\" must be a non-empty string");
    for (auto& [key, value] : node.items()) {
      // Components wait until this loop is done. JSON objects iterate in key order, where
      // "components" comes before "rect" and "transform", so handling them here would configure
      // them before the object is placed.
      if (key == "name" || key == "components" || key == "children" || key == kOrigin) continue;
      if (key == "active") {
        if (value.is_boolean())
          o->set_active(value.get<bool>());
        else
          bad(*origin, *o, "\"active\" must be true or false");
      } else if (key == "tag") {
        if (value.is_string())
          o->set_tag(value.get<std::string>());
        else
          bad(*origin, *o, "\"tag\" must be a string");
      } else if (key == "sorting_order") {
        if (value.is_number_integer())
          o->sorting_order = value.get<int>();
        else
          bad(*origin, *o, "\"sorting_order\" must be an integer");
      } else if (key == "rect") {
        read_rect(value, *o, *origin);
      } else if (key == "transform") {
        read_transform(value, *o, *origin);
      } else {
        unknown(*origin, *o, key);
      }
    }
    if (auto it = node.find("components"); it != node.end()) {
      if (it->is_array())
        for (const json& c : *it) add_component(c, *o, *origin);
      else
        bad(*origin, *o, "\"components\" must be an array");
    }
    if (auto it = node.find("children"); it != node.end()) {
      if (!it->is_array()) {
        bad(*origin, *o, "\"children\" must be an array");
      } else if (depth >= kMaxNodeDepth) {
        bad(*origin, *o, "nodes nested deeper than " + std::to_string(kMaxNodeDepth) + "; children dropped");
      } else {
        // Runs after this node's own components exist, so parents are built before their children.
        // A child without a usable name is called "node".
        for (const json& ch : *it) {
          if (!ch.is_object()) {
            bad(*origin, *o, "a child is not an object; skipped");
            continue;
          }
          build(ch, o, origin, kChildName, depth + 1);
        }
      }
    }
    return o;
  }

 private:
  static void bad(const std::string& origin, const GameObject& o, const std::string& what) {
    Log::error("template " + in_quotes(origin) + ", node " + in_quotes(o.path()) + ": " + what);
  }
  static void unknown(const std::string& origin, const GameObject& o, const std::string& key) {
    Log::warn("template " + in_quotes(origin) + ", node " + in_quotes(o.path()) + ": unknown key " + in_quotes(key) +
              " ignored");
  }

  // Writes `out` only when both numbers are valid, so a bad pair leaves the earlier value in
  // place.
  static bool vec2(const json& v, Vec2& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
  }

  void read_rect(const json& r, GameObject& o, const std::string& origin) {
    if (!r.is_object()) {
      bad(origin, o, "\"rect\" must be an object");
      return;
    }
    RectTransform& rt = o.ensure_rect();
    // Handled ahead of the loop because "anchor_min" sorts before "fill": taken in key order,
    // filling could undo anchors the node sets itself.
    if (auto it = r.find("fill"); it != r.end()) {
      if (!it->is_boolean())
        bad(origin, o, "\"rect.fill\" must be true or false");
      else if (it->get<bool>())
        rt.fill();
    }
    // Maps template keys to the rect's members. A new placement key needs a row here, and a place
    // in merge_placement's erase list if "fill" should drop an included value.
    struct Field {
      const char* key;
      Vec2* dst;
    } fields[] = {{"anchor_min", &rt.anchor_min}, {"anchor_max", &rt.anchor_max}, {"pivot", &rt.pivot},
                  {"pos", &rt.anchored_position}, {"size", &rt.size_delta}};
    for (auto& [key, value] : r.items()) {
      if (key == "fill") continue;
      auto f = std::find_if(std::begin(fields), std::end(fields), [&](const Field& x) { return key == x.key; });
      if (f == std::end(fields))
        unknown(origin, o, "rect." + key);
      else if (!vec2(value, *f->dst))
        bad(origin, o, "\"rect." + key + "\" must be [x, y]");
    }
  }

  void read_transform(const json& t, GameObject& o, const std::string& origin) {
    if (!t.is_object()) {
      bad(origin, o, "\"transform\" must be an object");
      return;
    }
    // Values are written straight into the object's transform, so keys that are absent or
    // malformed keep what it already has.
    Transform& tr = o.transform();
    for (auto& [key, value] : t.items()) {
      if (key == "pos") {
        if (!vec2(value, tr.position)) bad(origin, o, "\"transform.pos\" must be [x, y]");
      } else if (key == "scale") {
        if (!vec2(value, tr.scale)) bad(origin, o, "\"transform.scale\" must be [x, y]");
      } else if (key == "rot") {
        if (value.is_number())
          tr.rotation = value.get<float>();
        else
          bad(origin, o, "\"transform.rot\" must be a number");
      } else {
        unknown(origin, o, "transform." + key);
      }
    }
  }

  void add_component(const json& c, GameObject& o, const std::string& origin) {
    auto t = c.is_object() ? c.find("type") : c.end();
    if (!c.is_object() || t == c.end() || !t->is_string()) {
      bad(origin, o, "a component needs a \"type\" string; skipped");
      return;
    }
    const std::string& type = t->get_ref<const std::string&>();
    // Tested before create() so the log line can name the template and node as well as the type.
    if (!ComponentRegistry::has(type)) {
      bad(origin, o, "unknown component type " + in_quotes(type) + "; skipped");
      return;
    }
    // Declared outside the try so the handler can tell the cases apart: null if the factory threw,
    // set if configure() did and the half-configured component has to be removed.
    Component* comp = nullptr;
    try {
      comp = ComponentRegistry::create(type, o);
      if (comp) comp->configure(c);
    } catch (const std::exception& e) {
      bad(origin, o, "component " + type + " has bad properties (" + e.what() + "); skipped");
      // Not awake yet (the build is batched), so it goes without running any hook.
      if (comp) scene_.destroy(comp);
    }
  }

  Scene& scene_;
};

// Ends the batch however the build leaves.
struct BatchScope {
  Scene& s;
  explicit BatchScope(Scene& scene) : s(scene) { s.begin_batch(); }
  // Being a destructor, this also runs when an exception leaves the build, so each begin_batch has
  // its end_batch.
  ~BatchScope() { s.end_batch(); }
};

}  // namespace

// Failed loads are forgotten too, so a template that was missing is looked for, and logged, again.
void clear_template_cache() { cache().clear(); }

const json* Resources::template_json(const std::string& path) {
  // Each outside request starts a new include chain; the stack grows only through nested loads.
  std::vector<std::string> stack;
  return load(path, stack);
}

namespace {
// Builds an already expanded node.
GameObject* build_tree(const json& node, GameObject* parent, const std::string& origin) {
  Scene& scene = parent ? parent->scene() : Scene::main();
  // Only instantiate_json can get here with such a node, as load() rejects templates whose root is
  // not an object.
  if (!node.is_object()) {
    Log::error("template " + in_quotes(origin) + ": the root must be an object; an empty object stands in");
    return scene.create(last_segment(origin), parent);
  }
  // One batch covers the whole recursion. It closes after build() has returned the root, so Awake
  // and OnEnable find the finished tree.
  BatchScope batch(scene);
  return Builder(scene).build(node, parent, &origin, last_segment(origin), 0);
}

// Looks where expand() does, at the node and down its children. An "include" key inside a
// component's properties does not count.
bool has_include(const json& node) {
  if (!node.is_object()) return false;
  if (node.contains("include")) return true;
  if (auto it = node.find("children"); it != node.end() && it->is_array())
    for (const json& ch : *it)
      if (has_include(ch)) return true;
  return false;
}
}  // namespace

GameObject* Resources::instantiate(const std::string& path, GameObject* parent) {
  // load() has already logged the reason for a null, now or on an earlier call, so the empty
  // object is made without another message.
  if (const json* t = template_json(path)) return build_tree(*t, parent, path);
  Scene& scene = parent ? parent->scene() : Scene::main();
  return scene.create(last_segment(path), parent);
}

GameObject* Resources::instantiate_json(const json& node, GameObject* parent, const std::string& origin) {
  // Most of the cost of expanding is avoided here: with no includes, the caller's node is built
  // directly and not copied.
  if (!has_include(node)) return build_tree(node, parent, origin);
  // expand() rewrites nodes in place, and the caller's node is const. The expanded copy is not
  // cached, so each call expands again.
  json copy = node;
  // Starting with `origin` on the stack makes an include of that same path count as a cycle.
  std::vector<std::string> stack{origin};
  expand(copy, origin, stack, 0);
  return build_tree(copy, parent, origin);
}

}  // namespace eng
