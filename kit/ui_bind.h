// Binding a window's nodes once in its Pre: logged look-ups, handles that outlive awaits, wired buttons.
#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace game::ui {

// The node at `path` below `from`; a missing node (or a null `from`) is logged with both paths.
eng::GameObject* get(eng::GameObject* from, std::string_view path);
// A handle to the node at `path`, empty (and logged) when it is missing. Keep handles, not raw
// pointers, across waits: the node may be destroyed while a coroutine sleeps.
eng::Ref<eng::GameObject> node_ref(eng::GameObject* from, std::string_view path);

// A handle to the component T on the node at `path`; empty and logged when either is missing.
template <class T>
eng::Ref<T> ref(eng::GameObject* from, std::string_view path) {
  eng::GameObject* o = get(from, path);
  T* c = o ? o->get_component<T>() : nullptr;
  if (o && !c) eng::Log::warn("ui: \"" + o->path() + "\" has no such component");
  return c ? c->template ref_as<T>() : eng::Ref<T>{};
}

inline eng::Ref<eng::Label> label_ref(eng::GameObject* from, std::string_view path) {
  return ref<eng::Label>(from, path);
}

// Adds `fn` to the click list of the button at `path`; false (and logged) when there is none.
bool wire(eng::GameObject* from, std::string_view path, std::function<void()> fn);
// Sets the label at `path` with the language font; silent when the node is missing.
void set_label(eng::GameObject* from, std::string_view path, std::string_view text);
// Shows or hides the node at `path`; silent when it is missing.
void set_active(eng::GameObject* from, std::string_view path, bool on);
// Shows or hides a bound node; nothing once it is gone.
void set_active(const eng::Ref<eng::GameObject>& o, bool on);
// Sets the sprite of the image at `path`; silent when the node or its image is missing.
void set_sprite(eng::GameObject* from, std::string_view path, const std::string& sprite);

inline bool contains(const std::vector<int>& v, int id) { return std::find(v.begin(), v.end(), id) != v.end(); }

}  // namespace game::ui
