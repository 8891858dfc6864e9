#include "platform/core/object.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace eng {

namespace {
struct Jobs {
  std::vector<Task<void>> tasks;
  std::vector<std::shared_ptr<Scheduler::Entry>> timers;
};
// Keyed by the component; an entry goes with its component.
std::unordered_map<const Component*, Jobs>& jobs_of() {
  // Never destroyed: components may outlive static teardown.
  static auto* m = new std::unordered_map<const Component*, Jobs>;
  return *m;
}
}  // namespace

Component::~Component() {
  ++detail::lives_ended_count;
  if (has_jobs_) jobs_of().erase(this);
}

void Component::set_enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!owner_ || !owner_->active_in_hierarchy() || destroyed_) return;
  if (on)
    owner_->scene().activate(this);
  else
    owner_->scene().deactivate(this);
}

void Component::set_processing(bool on) {
  if (processing_ == on) return;
  processing_ = on;
  if (owner_) owner_->scene().refresh_live(this);
}

bool Component::active_and_enabled() const {
  return enabled_ && !destroyed_ && !pending_destroy_ && owner_ && owner_->active_in_hierarchy();
}

void Component::start(Task<void> task) {
  if (has_jobs_) std::erase_if(jobs_of()[this].tasks, [](const Task<void>& t) { return t.done(); });
  if (task.done()) return;
  has_jobs_ = true;
  jobs_of()[this].tasks.push_back(std::move(task));
}

void Component::invoke(double seconds, std::function<void()> fn, TimeKind kind) {
  has_jobs_ = true;
  Jobs& jobs = jobs_of()[this];
  std::erase_if(jobs.timers, [](const auto& e) { return e->cancelled; });
  jobs.timers.push_back(call_after(seconds, std::move(fn), kind));
}

void Component::cancel_jobs() {
  if (!has_jobs_) return;
  // The table's entries stay where they are while others are added.
  Jobs& jobs = jobs_of()[this];
  for (auto& t : jobs.tasks) t.cancel();
  jobs.tasks.clear();
  for (auto& e : jobs.timers) e->cancelled = true;
}

namespace {
// Removes and returns list[i]. A unique_ptr with the default deleter is one pointer, so the tail
// moves down as bytes: the pools' list of thousands shifts in one memmove, not an element at a
// time.
std::unique_ptr<GameObject> take_at(std::vector<std::unique_ptr<GameObject>>& list, size_t i) {
  static_assert(sizeof(std::unique_ptr<GameObject>) == sizeof(GameObject*));
  GameObject* self = list[i].release();
  std::unique_ptr<GameObject>* p = list.data();
  std::memmove(static_cast<void*>(p + i), static_cast<const void*>(p + i + 1), (list.size() - i - 1) * sizeof(p[0]));
  // The last slot's bytes were copied down: it must drop its pointer without deleting it.
  (void)list.back().release();
  list.pop_back();
  return std::unique_ptr<GameObject>(self);
}

struct MovedLists {
  std::vector<GameObject*> moved, handed;
};
MovedLists& moved_lists() {
  static MovedLists* m = new MovedLists;  // never destroyed: objects may outlive static teardown
  return *m;
}
}  // namespace

GameObject::GameObject(std::string name, Scene* scene) : scene_(scene), name_(std::move(name)) {}
GameObject::~GameObject() {
  ++detail::lives_ended_count;
  if (world_queued_) std::erase(moved_lists().moved, this);
  world_queued_ = false;
  world_watchers_ = 0;  // components destroyed after this body unwatch a dead object
}

void GameObject::set_world_watched(bool on) {
  if (on) {
    ++world_watchers_;
    return;
  }
  if (world_watchers_ > 0) --world_watchers_;
  if (world_watchers_ == 0 && world_queued_) {
    world_queued_ = false;
    std::erase(moved_lists().moved, this);
  }
}

const std::vector<GameObject*>& GameObject::take_moved() {
  MovedLists& m = moved_lists();
  m.handed.clear();
  std::swap(m.handed, m.moved);
  for (GameObject* o : m.handed) o->world_queued_ = false;
  return m.handed;
}

void GameObject::set_active(bool on) {
  if (active_self_ == on) return;
  active_self_ = on;
  update_hierarchy_state(parent_ ? parent_->active_in_hierarchy_ : true);
}

void GameObject::update_hierarchy_state(bool parent_active) {
  const bool now = parent_active && active_self_;
  if (now == active_in_hierarchy_) return;
  active_in_hierarchy_ = now;
  // Index loops: a hook may add components or children, never remove them (removal is deferred).
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->pending_destroy_) continue;
    if (now)
      scene_->activate(c);
    else
      scene_->deactivate(c);
    if (active_in_hierarchy_ != now) return;  // a hook toggled us again; that call finished the work
  }
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->update_hierarchy_state(active_in_hierarchy_);
}

void GameObject::set_parent(GameObject* parent, int index) {
  if (parent == parent_ && index < 0) return;
  if (parent && (parent == this || parent->is_descendant_of(this))) {
    Log::error("set_parent: '" + path() + "' cannot move under its own descendant");
    return;
  }
  auto& from = parent_ ? parent_->children_ : scene_->roots_;
  const size_t i = index_in(from);
  ENG_ASSERT(i < from.size());
  std::unique_ptr<GameObject> self = take_at(from, i);
  auto& to = parent ? parent->children_ : scene_->roots_;
  const size_t at = index < 0 ? to.size() : std::min<size_t>(static_cast<size_t>(index), to.size());
  to.insert(to.begin() + static_cast<std::ptrdiff_t>(at), std::move(self));
  sibling_hint_ = static_cast<uint32_t>(at);
  parent_ = parent;
  mark_world_dirty();
  update_hierarchy_state(parent_ ? parent_->active_in_hierarchy_ : true);
}

size_t GameObject::index_in(const std::vector<std::unique_ptr<GameObject>>& list) const {
  const size_t n = list.size();
  if (n == 0) return n;
  // Siblings that leave before this object move it down, so it is at or below its hint unless
  // one was inserted before it: down from the hint first, then up.
  const size_t hint = std::min<size_t>(sibling_hint_, n - 1);
  const std::unique_ptr<GameObject>* p = list.data();
  size_t found = n;
  for (size_t i = hint + 1; i-- > 0;)
    if (p[i].get() == this) {
      found = i;
      break;
    }
  if (found == n)
    for (size_t i = hint + 1; i < n; ++i)
      if (p[i].get() == this) {
        found = i;
        break;
      }
  if (found < n) sibling_hint_ = static_cast<uint32_t>(found);
  return found;
}

int GameObject::sibling_index() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  const size_t i = index_in(list);
  return i < list.size() ? static_cast<int>(i) : -1;
}

void GameObject::set_sibling_index(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  const int from = sibling_index();
  const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from == to || from < 0) return;
  // The siblings between the two places shift by one as bytes (see take_at): a bar sent to the
  // back of the world UI's thousands moves in one memmove, not an element at a time.
  GameObject* self = list[static_cast<size_t>(from)].release();
  std::unique_ptr<GameObject>* p = list.data();
  const size_t span = static_cast<size_t>(std::abs(to - from)) * sizeof(p[0]);
  if (from < to)
    std::memmove(static_cast<void*>(p + from), static_cast<const void*>(p + from + 1), span);
  else
    std::memmove(static_cast<void*>(p + to + 1), static_cast<const void*>(p + to), span);
  // The slot at `to` holds a copy of a pointer its neighbour now owns: dropped without deleting.
  (void)p[to].release();
  p[to].reset(self);
  sibling_hint_ = static_cast<uint32_t>(to);
}

bool GameObject::is_descendant_of(const GameObject* other) const {
  for (const GameObject* p = parent_; p; p = p->parent_)
    if (p == other) return true;
  return false;
}

namespace {
Vec2 rotate(Vec2 v, float degrees) {
  if (degrees == 0) return v;
  const float r = degrees * 3.14159265358979f / 180.0f;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

void GameObject::mark_world_dirty_slow() {
  world_dirty_ = true;
  if (world_watchers_ > 0 && !world_queued_) {
    world_queued_ = true;
    moved_lists().moved.push_back(this);
  }
  if (!clean_child_) return;
  clean_child_ = false;
  for (auto& ch : children_) ch->mark_world_dirty();
}

void GameObject::refresh_world_slow() const {
  if (!parent_) {
    world_position_ = transform_.position;
    world_scale_ = transform_.scale;
    world_rotation_ = transform_.rotation;
  } else {
    parent_->refresh_world();
    const Vec2 local = rotate(transform_.position * parent_->world_scale_, parent_->world_rotation_);
    world_position_ = parent_->world_position_ + local;
    world_scale_ = transform_.scale * parent_->world_scale_;
    world_rotation_ = transform_.rotation + parent_->world_rotation_;
    parent_->clean_child_ = true;
  }
  world_dirty_ = false;
}

void GameObject::set_world_position(Vec2 p) {
  if (!parent_) {
    transform().position = p;
    return;
  }
  const Vec2 s = parent_->world_scale();
  Vec2 local = rotate(p - parent_->world_position(), -parent_->world_rotation());
  transform().position = {s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0};
}

RectTransform& GameObject::ensure_rect() {
  if (!has_rect_) {
    rect_ = RectTransform{};
    has_rect_ = true;
  }
  return rect_;
}

Component* GameObject::attach(std::unique_ptr<Component> c, bool wants_update, bool wants_late_update) {
  Component* raw = c.get();
  raw->owner_ = this;
  components_.push_back(std::move(c));
  scene_->register_component(raw, wants_update, wants_late_update);
  return raw;
}

GameObject* GameObject::find(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty() && cur) {
    const size_t slash = path.find('/');
    const std::string_view seg = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (seg.empty()) continue;
    const GameObject* next = nullptr;
    for (auto& ch : cur->children_)
      if (ch->name_ == seg && !ch->pending_destroy_) {
        next = ch.get();
        break;
      }
    cur = next;
  }
  return const_cast<GameObject*>(cur);
}

GameObject* GameObject::get(std::string_view path) const {
  GameObject* o = find(path);
  if (!o) Log::warn("Node not found: \"" + std::string(path) + "\" (relative to \"" + this->path() + "\")");
  return o;
}

std::string GameObject::path() const {
  std::string p = name_;
  for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

}  // namespace eng
