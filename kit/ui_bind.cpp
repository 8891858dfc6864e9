/*
 * Turns a root node and a slash path into a node, a handle or a wired button, and sets labels,
 * sprites and visibility by path. `node_ref` and `wire` look nodes up through `get`, which reports
 * a miss, while the setters search quietly and skip what is absent.
 */
#include "kit/ui_bind.h"

#include <string>

#include "kit/tool.h"
#include "kit/v.h"
#include "platform/ui/image.h"

namespace game::ui {

eng::GameObject* get(eng::GameObject* from, std::string_view path) {
  if (!from) {
    eng::Log::warn("Node not found: \"" + std::string(path) + "\" (no root to search from)");
    return nullptr;
  }
  return from->get(path);
}

eng::Ref<eng::GameObject> node_ref(eng::GameObject* from, std::string_view path) {
  eng::GameObject* o = get(from, path);
  return o ? o->ref() : eng::Ref<eng::GameObject>{};
}

bool wire(eng::GameObject* from, std::string_view path, std::function<void()> fn) {
  eng::GameObject* o = get(from, path);
  auto* b = o ? o->get_component<eng::Button>() : nullptr;
  if (!b) {
    // `get` has already logged a missing node, so this reports just a node without a button.
    if (o) eng::Log::warn("ui: \"" + o->path() + "\" is not a button");
    return false;
  }
  // Adds to the list and replaces nothing: wiring a node twice runs `fn` twice per click.
  b->on_click.add(std::move(fn));
  return true;
}

void set_label(eng::GameObject* from, std::string_view path, std::string_view text) {
  if (eng::Label* l = v::label_at(from, path)) tool::SetLabel(l, text);
}

void set_active(eng::GameObject* from, std::string_view path, bool on) {
  if (eng::GameObject* o = from ? from->find(path) : nullptr) o->set_active(on);
}

void set_active(const eng::Ref<eng::GameObject>& o, bool on) {
  if (eng::GameObject* g = o.get()) g->set_active(on);
}

void set_sprite(eng::GameObject* from, std::string_view path, const std::string& sprite) {
  eng::GameObject* o = from ? from->find(path) : nullptr;
  if (auto* img = o ? o->get_component<eng::Image>() : nullptr) img->set_sprite(sprite);
}

}  // namespace game::ui
