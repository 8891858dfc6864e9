// The scene tree: game objects with transforms, rect transforms and components.
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/object_heap.h"
#include "platform/core/task.h"
#include "platform/core/types.h"

namespace eng {

class GameObject;
class Scene;

// A weak handle: get() is null once the object or component is destroyed.
// Game objects and components freed so far. A raw pointer checked through its handle stays good
// while the count is unchanged, so a hot path can skip the handle's control block (a cache miss of
// its own) on every frame in which nothing was freed.
namespace detail {
inline uint64_t lives_ended_count = 0;
}  // namespace detail
inline uint64_t lives_ended() { return detail::lives_ended_count; }

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* p, std::weak_ptr<void> life) : p_(p), life_(std::move(life)) {}
  T* get() const { return life_.expired() ? nullptr : p_; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }

 private:
  T* p_ = nullptr;
  std::weak_ptr<void> life_;
};

// A handle for hot paths: it keeps what it last resolved to and asks the handle again only after
// something was freed, so a frame in which nothing was freed reads no control block.
template <class T>
class HotRef {
 public:
  HotRef() = default;
  HotRef(Ref<T> r) : ref_(std::move(r)) {}  // NOLINT: a handle converts
  T* get() const {
    if (lives_ != lives_ended()) {
      p_ = ref_.get();
      lives_ = lives_ended();
    }
    return p_;
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  const Ref<T>& ref() const { return ref_; }

 private:
  // What a read in a frame without frees touches comes first.
  mutable T* p_ = nullptr;
  mutable uint64_t lives_ = ~uint64_t{0};
  Ref<T> ref_;
};

struct Transform {
  Vec2 position;         // local, relative to the parent
  Vec2 scale{1, 1};      // local
  float rotation = 0;    // local, degrees counter-clockwise
};

// UI layout relative to the parent rect, as anchors, pivot and offsets.
struct RectTransform {
  Vec2 anchor_min{0.5f, 0.5f};
  Vec2 anchor_max{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchored_position;
  Vec2 size_delta{100, 100};

  // Stretches to fill the parent.
  void fill() {
    anchor_min = {0, 0};
    anchor_max = {1, 1};
    size_delta = {0, 0};
    anchored_position = {0, 0};
  }
};

class Component {
 public:
  virtual ~Component();
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  static void* operator new(size_t n) { return ObjectHeap::components().allocate(n); }
  static void operator delete(void* p, size_t n) noexcept { ObjectHeap::components().deallocate(p, n); }

  GameObject& game_object() const { return *owner_; }
  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  bool active_and_enabled() const;
  bool destroyed() const { return destroyed_; }
  bool pending_destroy() const { return pending_destroy_; }
  // Scene::disable_later was called and the frame has not ended yet.
  bool pending_disable() const { return pending_disable_; }
  // Whether Update and LateUpdate run (default true). Unlike the enabled flag it runs no hooks:
  // a component with nothing to do for a while takes itself out of the frame loop.
  bool processing() const { return processing_; }
  void set_processing(bool on);

  // Reads the component's properties from a template node. Unknown keys are ignored.
  virtual void configure(const nlohmann::json& props) {}
  // The name templates use for this component ("Image", "Label", ...).
  virtual const char* type_name() const { return "Component"; }

  // Runs a task owned by this component: it is cancelled when the component is destroyed.
  void start(Task<void> task);
  // A timed call that dies with this component.
  void invoke(double seconds, std::function<void()> fn, TimeKind kind = TimeKind::Scaled);

  template <class T>
  Ref<T> ref_as() {
    return Ref<T>(static_cast<T*>(this), life_);
  }
  template <class T>
  T* get_component() const;

  // Lifecycle hooks. Overrides stay public: whether a type overrides Update or LateUpdate is
  // read at compile time, and a component that doesn't costs nothing per frame.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Scene;
  // The base ends 42 bytes in, so a subclass's first fields share the table pointer's cache line
  // (the heap starts every component on one): a frame step that reads only those touches one line.
  GameObject* owner_ = nullptr;
  std::shared_ptr<char> life_ = std::make_shared<char>(0);
  // Indices in the scene's update lists (-1 when not listed).
  int update_slot_ = -1;
  int late_slot_ = -1;
  bool enabled_ : 1 = true;
  bool awoken_ : 1 = false;
  bool started_ : 1 = false;
  bool enable_called_ : 1 = false;  // OnEnable ran and OnDisable has not
  bool destroyed_ : 1 = false;
  bool pending_destroy_ : 1 = false;
  bool pending_disable_ : 1 = false;
  bool wants_update_ : 1 = false;
  bool wants_late_update_ : 1 = false;
  bool processing_ : 1 = true;
  // Tasks and timers live in a side table, made on the first start or invoke: nearly no component
  // runs either.
  bool has_jobs_ : 1 = false;
  // Cancels the tasks (dropping them) and the timers.
  void cancel_jobs();
};

class GameObject {
 public:
  explicit GameObject(std::string name, Scene* scene);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  static void* operator new(size_t n) { return ObjectHeap::objects().allocate(n); }
  static void operator delete(void* p, size_t n) noexcept { ObjectHeap::objects().deallocate(p, n); }

  const std::string& name() const { return name_; }
  void set_name(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string t) { tag_ = std::move(t); }
  Scene& scene() const { return *scene_; }

  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  // Runs OnEnable/OnDisable (and first Awake) in the subtree whose hierarchy state changes.
  void set_active(bool on);
  bool pending_destroy() const { return pending_destroy_; }

  GameObject* parent() const { return parent_; }
  size_t child_count() const { return children_.size(); }
  GameObject* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  // Moves this object under `parent` (nullptr makes it a root), at `index` or last.
  void set_parent(GameObject* parent, int index = -1);
  int sibling_index() const;
  void set_sibling_index(int index);
  void set_as_last_sibling() { set_sibling_index(1 << 30); }
  void set_as_first_sibling() { set_sibling_index(0); }
  bool is_descendant_of(const GameObject* other) const;

  // The mutable form marks the world transforms of this object and its subtree stale; hold the
  // reference only for immediate writes.
  Transform& transform() {
    mark_world_dirty();
    return transform_;
  }
  const Transform& transform() const { return transform_; }
  // World transforms are cached and recomputed on the first read after a change up the chain.
  Vec2 world_position() const {
    refresh_world();
    return world_position_;
  }
  void set_world_position(Vec2 p);
  Vec2 world_scale() const {
    refresh_world();
    return world_scale_;
  }
  // Degrees counter-clockwise, summed up the parent chain.
  float world_rotation() const {
    refresh_world();
    return world_rotation_;
  }
  // Watched objects (counted: each watcher calls this with true, then false) are listed once when
  // their world transform goes stale, until take_moved() hands the list over. The physics sync
  // uses it to move only the colliders that moved.
  void set_world_watched(bool on);
  // The watched objects moved since the last call; the returned list is valid until the next.
  static const std::vector<GameObject*>& take_moved();

  RectTransform* rect() { return has_rect_ ? &rect_ : nullptr; }
  const RectTransform* rect() const { return has_rect_ ? &rect_ : nullptr; }
  RectTransform& ensure_rect();

  // Draw order for world sprites; UI draws in tree order.
  int sorting_order = 0;

  template <class T, class... A>
  T* add_component(A&&... args);
  template <class T>
  T* get_component() const;
  template <class T>
  std::vector<T*> get_components() const;
  // Depth-first, this object first.
  template <class T>
  T* get_component_in_children(bool include_inactive = false) const;
  template <class T>
  std::vector<T*> get_components_in_children(bool include_inactive = false) const;
  template <class T>
  T* get_component_in_parent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Adds a component created elsewhere (the template registry).
  Component* attach(std::unique_ptr<Component> c, bool wants_update, bool wants_late_update);

  // Slash-path lookup below this object; inactive objects are found too. The first child with a
  // matching name wins. find() is silent; get() logs what was missing and where.
  GameObject* find(std::string_view path) const;
  GameObject* get(std::string_view path) const;
  std::string path() const;

  Ref<GameObject> ref() { return Ref<GameObject>(this, life_); }

 private:
  friend class Scene;
  friend class Component;
  void update_hierarchy_state(bool parent_active);
  // This object's index in `list` (its parent's children or the scene's roots).
  size_t index_in(const std::vector<std::unique_ptr<GameObject>>& list) const;
  // A stale object has only stale descendants, so marking stops at the first stale node.
  void mark_world_dirty() {
    if (!world_dirty_) mark_world_dirty_slow();
  }
  void mark_world_dirty_slow();
  void refresh_world() const {
    if (world_dirty_) refresh_world_slow();
  }
  void refresh_world_slow() const;

  // The heap starts every object on a cache line: the first holds what the per-frame transform
  // work reads (after sorting_order: the flags, local and world transform, the parent), the
  // lists the second; the rect, names and the handle's life come last.
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool pending_destroy_ = false;
  mutable bool world_dirty_ = true;
  bool world_queued_ = false;  // listed in the moved list
  bool has_rect_ = false;
  // Set when a child caches its world transform. Without it every child is stale already, so
  // marking stops here without reading the child list.
  mutable bool clean_child_ = false;
  uint16_t world_watchers_ = 0;
  Transform transform_;
  mutable float world_rotation_ = 0;
  mutable Vec2 world_position_;
  mutable Vec2 world_scale_{1, 1};
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Scene* scene_;
  // The index this object last had among its siblings: lists of thousands (the pools, the world
  // UI) are searched from there rather than from the front.
  mutable uint32_t sibling_hint_ = 0;
  RectTransform rect_;  // in use when has_rect_
  std::string name_;
  std::string tag_;
  std::shared_ptr<char> life_ = std::make_shared<char>(0);
};

// True when T overrides the hook, so objects that don't cost nothing per frame.
template <class T>
constexpr bool overrides_update() {
  return !std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>;
}
template <class T>
constexpr bool overrides_late_update() {
  return !std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>;
}

template <class T, class... A>
T* GameObject::add_component(A&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto c = std::make_unique<T>(std::forward<A>(args)...);
  T* raw = c.get();
  attach(std::move(c), overrides_update<T>(), overrides_late_update<T>());
  return raw;
}

template <class T>
T* GameObject::get_component() const {
  for (auto& c : components_)
    if (!c->pending_destroy_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::get_components() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (!c->pending_destroy_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::get_component_in_children(bool include_inactive) const {
  if (!include_inactive && !active_in_hierarchy_) return nullptr;
  if (auto* t = get_component<T>()) return t;
  for (auto& ch : children_)
    if (auto* t = ch->get_component_in_children<T>(include_inactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::get_components_in_children(bool include_inactive) const {
  std::vector<T*> out;
  if (!include_inactive && !active_in_hierarchy_) return out;
  for (auto* t : get_components<T>()) out.push_back(t);
  for (auto& ch : children_) {
    auto sub = ch->get_components_in_children<T>(include_inactive);
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

template <class T>
T* GameObject::get_component_in_parent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (auto* t = o->get_component<T>()) return t;
  return nullptr;
}

template <class T>
T* Component::get_component() const {
  return owner_->get_component<T>();
}

}  // namespace eng
