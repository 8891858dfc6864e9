/*
 * Owns the object tree and drives its components through their lifecycle. Components wake through
 * activate, wait in pending_start_ for their Start, and are then called from flat lists whose
 * parallel live flags say which slots to run. Destroys only mark and queue; flush_destroys runs
 * the hooks, clears list slots and then frees memory, in that order. Hooks may re-enter the scene
 * at nearly every call, so state is set before a hook runs and queues are swapped out before they
 * are walked.
 */
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/dispatch.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace eng {

namespace {
constexpr size_t kPrefetchAhead = 6;
// The header line (the table pointer the call reads) and the line after the base, where the
// component's own fields begin.
inline void prefetch_component(const Component* c) {
  __builtin_prefetch(c);
  __builtin_prefetch(reinterpret_cast<const char*>(c) + sizeof(Component));
}
}  // namespace

Scene::Scene() = default;
Scene::~Scene() { clear(); }

Scene& Scene::main() {
  static Scene scene;
  return scene;
}

GameObject* Scene::create(std::string name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(std::move(name), this);
  GameObject* raw = obj.get();
  raw->parent_ = parent;
  raw->active_in_hierarchy_ = parent ? parent->active_in_hierarchy_ : true;
  auto& list = parent ? parent->children_ : roots_;
  // The index the object is about to get, so it must be read before the push. Later removals of
  // siblings can shift the real index.
  raw->sibling_hint_ = static_cast<uint32_t>(list.size());
  list.push_back(std::move(obj));
  return raw;
}

// For "/ui/window/lobby" the leading slash is dropped, "ui" picks the root and "window/lobby" is
// looked up beneath it. The first root with a matching name decides: if the rest isn't found
// there, later roots of the same name aren't tried.
GameObject* Scene::find(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (auto& r : roots_) {
    if (r->name_ != first || r->pending_destroy_) continue;
    if (slash == std::string_view::npos) return r.get();
    return r->find(path.substr(slash + 1));
  }
  return nullptr;
}

GameObject* Scene::get(std::string_view path) const {
  GameObject* o = find(path);
  if (!o) Log::warn("Node not found: \"" + std::string(path) + "\" (from the scene roots)");
  return o;
}

namespace {
// An inactive or going object hides its whole subtree, since the search returns before looking at
// the children.
GameObject* find_tag(GameObject* o, std::string_view tag) {
  if (!o->active_in_hierarchy() || o->pending_destroy()) return nullptr;
  if (o->tag() == tag) return o;
  for (auto& c : o->children())
    if (auto* f = find_tag(c.get(), tag)) return f;
  return nullptr;
}
size_t count_objects(const GameObject* o) {
  size_t n = 1;
  for (auto& c : o->children()) n += count_objects(c.get());
  return n;
}
}  // namespace

GameObject* Scene::find_with_tag(std::string_view tag) const {
  for (auto& r : roots_)
    if (auto* f = find_tag(r.get(), tag)) return f;
  return nullptr;
}

size_t Scene::object_count() const {
  size_t n = 0;
  for (auto& r : roots_) n += count_objects(r.get());
  return n;
}

// A component's slot number indexes both the list and its live flag, so the two vectors must grow,
// shrink and move together. The flag starts at 0 and stays so until Start is due.
void Scene::register_component(Component* c, bool update, bool late_update) {
  c->wants_update_ = update;
  c->wants_late_update_ = late_update;
  if (update) {
    c->update_slot_ = static_cast<int>(updatables_.size());
    updatables_.push_back(c);
    update_live_.push_back(0);
  }
  if (late_update) {
    c->late_slot_ = static_cast<int>(late_updatables_.size());
    late_updatables_.push_back(c);
    late_live_.push_back(0);
  }
  if (c->owner_->active_in_hierarchy_) activate(c);
}

void Scene::refresh_live(Component* c) {
  // Equals started_ && active_and_enabled() for every component outside a batch: enable_called_
  // follows the object's hierarchy state and the enabled flag through activate/deactivate.
  const uint8_t live = c->processing_ && c->started_ && c->enable_called_ && !c->pending_destroy_ &&
                       !c->pending_disable_ && !c->destroyed_;
  // A negative slot means the component isn't in that list.
  if (c->update_slot_ >= 0) update_live_[static_cast<size_t>(c->update_slot_)] = live;
  if (c->late_slot_ >= 0) late_live_[static_cast<size_t>(c->late_slot_)] = live;
}

// Nulls the slot instead of erasing it, so other components keep their slot numbers and a running
// loop keeps its indexes. Calling it twice is harmless because the slot number is reset to -1.
void Scene::unlist(Component* c) {
  if (c->update_slot_ >= 0) {
    updatables_[static_cast<size_t>(c->update_slot_)] = nullptr;
    update_live_[static_cast<size_t>(c->update_slot_)] = 0;
    c->update_slot_ = -1;
    ++unlisted_;
  }
  if (c->late_slot_ >= 0) {
    late_updatables_[static_cast<size_t>(c->late_slot_)] = nullptr;
    late_live_[static_cast<size_t>(c->late_slot_)] = 0;
    c->late_slot_ = -1;
    ++unlisted_;
  }
}

void Scene::compact_lists() {
  // Squeezes only when at least a quarter of all slots are null: with 1000 slots, 249 holes give
  // 996 and are left, 250 give 1000 and are removed. It must not run inside an update loop, whose
  // indexes would then point at other components.
  if (iterating_ > 0 || unlisted_ == 0 || unlisted_ * 4 < updatables_.size() + late_updatables_.size()) return;
  const auto squeeze = [](std::vector<Component*>& list, std::vector<uint8_t>& live, int Component::*slot) {
    size_t j = 0;
    // Moves the surviving entries down in place, keeping their order, and so the order of updates.
    // j never passes i, so no unread entry is overwritten.
    for (size_t i = 0; i < list.size(); ++i) {
      Component* c = list[i];
      if (!c) continue;
      list[j] = c;
      live[j] = live[i];
      c->*slot = static_cast<int>(j);
      ++j;
    }
    list.resize(j);
    live.resize(j);
  };
  squeeze(updatables_, update_live_, &Component::update_slot_);
  squeeze(late_updatables_, late_live_, &Component::late_slot_);
  unlisted_ = 0;
}

// Runs whatever part of Awake and OnEnable is still due, so it can be called again at any time. In
// a batch it only queues a reference, and end_batch calls it again.
void Scene::activate(Component* c) {
  if (batch_depth_ > 0) {
    batched_.push_back(c->ref_as<Component>());
    return;
  }
  if (c->destroyed_ || c->pending_destroy_ || !c->owner_->active_in_hierarchy_) return;
  if (!c->awoken_) {
    // Set before the call, so an Awake that leads back here doesn't run twice.
    c->awoken_ = true;
    c->Awake();
    // Awake may have destroyed the component or switched its object off, so the conditions are
    // checked again before OnEnable.
    if (c->destroyed_ || c->pending_destroy_ || !c->owner_->active_in_hierarchy_) return;
  }
  if (c->enabled_ && !c->enable_called_) {
    c->enable_called_ = true;
    refresh_live(c);
    c->OnEnable();
    if (!c->started_) pending_start_.push_back(c->ref_as<Component>());
  }
}

bool Scene::restart(Component* c) {
  if (!c || !c->started_ || c->destroyed_ || c->pending_destroy_) return false;
  c->started_ = false;
  refresh_live(c);
  // Enabled now, it waits for the next start phase; otherwise activate queues it when enabled.
  if (c->enable_called_) pending_start_.push_back(c->ref_as<Component>());
  return true;
}

// Acts only when enable_called_ is set, which pairs each OnDisable with an earlier OnEnable.
// Clearing the flag first keeps a nested call from running the hook again.
void Scene::deactivate(Component* c) {
  if (!c->enable_called_) return;
  c->enable_called_ = false;
  refresh_live(c);
  c->OnDisable();
}

std::vector<Ref<Component>> Scene::take_spare() {
  if (spare_lists_.empty()) return {};
  std::vector<Ref<Component>> list = std::move(spare_lists_.back());
  spare_lists_.pop_back();
  return list;
}

void Scene::give_spare(std::vector<Ref<Component>>&& list) {
  list.clear();
  // Eight lists at most are kept; further ones are simply freed.
  if (list.capacity() > 0 && spare_lists_.size() < 8) spare_lists_.push_back(std::move(list));
}

void Scene::end_batch() {
  // Inner batches only lower the depth. The outermost one reaches 0, so the activate calls below
  // run the hooks instead of queueing again.
  if (--batch_depth_ > 0) return;
  std::vector<Ref<Component>> batch = take_spare();
  // The loop walks its own list because an Awake may open another batch and fill batched_
  // meanwhile. Entries are references, so a component freed in the meantime reads as null and is
  // skipped.
  batch.swap(batched_);
  for (auto& r : batch)
    if (Component* c = r.get()) activate(c);
  give_spare(std::move(batch));
}

// Only marks and queues the object. Its components' live flags are left alone, so they can still
// update until the flush, unlike a component destroyed on its own.
void Scene::destroy(GameObject* o) {
  if (!o || o->pending_destroy_) return;
  o->pending_destroy_ = true;
  pending_objects_.push_back(o->ref());
}

void Scene::destroy(Component* c) {
  if (!c || c->pending_destroy_) return;
  c->pending_destroy_ = true;
  refresh_live(c);
  pending_components_.push_back(c->ref_as<Component>());
}

void Scene::disable_later(Component* c) {
  // A pending destroy wins over a disable, and a second request is dropped.
  if (!c || c->pending_destroy_ || c->pending_disable_ || !c->enabled_) return;
  c->pending_disable_ = true;
  refresh_live(c);
  pending_components_.push_back(c->ref_as<Component>());
}

void Scene::frame(double unscaled_dt) {
  Time::advance(unscaled_dt);
  if (input_phase_) input_phase_();
  Dispatch::run_pending();
  run_updates();
  if (world_phase_) world_phase_();
  Scheduler::tick();
  run_late_updates();
  // Last, so objects queued for destroying in any earlier phase stay in memory until the phases
  // are over.
  flush_destroys();
}

void Scene::run_updates() {
  if (!pending_start_.empty()) {
    std::vector<Ref<Component>> starting = take_spare();
    // A Start that adds or enables components queues them in the emptied pending_start_, so they
    // start next frame.
    starting.swap(pending_start_);
    for (auto& r : starting) {
      Component* c = r.get();
      // A component enabled, disabled and enabled again before starting is queued twice. The first
      // entry sets started_ and the second is skipped here.
      if (!c || c->started_) continue;
      if (!c->active_and_enabled()) {
        pending_start_.push_back(r);  // starts when it is next enabled
        continue;
      }
      c->started_ = true;
      refresh_live(c);
      c->Start();
    }
    give_spare(std::move(starting));
  }
  // Components added during this phase update from the next frame on.
  ++iterating_;
  // The count is fixed but the vectors are indexed afresh each turn, since an Update may add
  // components and move their storage.
  const size_t n = updatables_.size();
  // The lists hold thousands of components scattered over the heap: fetching a few slots ahead
  // overlaps their loads instead of stalling on each one in turn.
  for (size_t i = 0; i < n; ++i) {
    if (i + kPrefetchAhead < n && update_live_[i + kPrefetchAhead]) prefetch_component(updatables_[i + kPrefetchAhead]);
    // The flag is read just before the call, so a component that an earlier Update disabled or
    // destroyed is skipped in this same pass. Nulled slots have a zero flag and are never
    // dereferenced.
    if (update_live_[i]) updatables_[i]->Update();
  }
  --iterating_;
}

void Scene::run_late_updates() {
  ++iterating_;
  const size_t n = late_updatables_.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + kPrefetchAhead < n && late_live_[i + kPrefetchAhead]) prefetch_component(late_updatables_[i + kPrefetchAhead]);
    if (late_live_[i]) late_updatables_[i]->LateUpdate();
  }
  --iterating_;
}

void Scene::run_destroy_hooks(GameObject* o) {
  // Children go first, so a parent's components are still undestroyed while the hooks below them
  // run.
  for (auto& ch : o->children_) run_destroy_hooks(ch.get());
  for (auto& c : o->components_) {
    if (c->destroyed_) continue;
    deactivate(c.get());
    // A component that never woke gets no OnDestroy.
    if (c->awoken_) c->OnDestroy();
    c->destroyed_ = true;
    c->cancel_jobs();
  }
}

// Frees nothing: it runs the hooks of the whole tree, then lists every component in it so that
// flush_destroys can unlist them before the memory goes.
void Scene::destroy_now(GameObject* o, std::vector<Component*>& gone) {
  o->pending_destroy_ = true;
  run_destroy_hooks(o);
  std::vector<GameObject*> stack{o};
  while (!stack.empty()) {
    GameObject* cur = stack.back();
    stack.pop_back();
    for (auto& c : cur->components_) gone.push_back(c.get());
    for (auto& ch : cur->children_) stack.push_back(ch.get());
  }
}

void Scene::flush_destroys() {
  // Destroy hooks may destroy more; keep flushing until the queues are empty.
  for (int round = 0; round < 16 && (!pending_objects_.empty() || !pending_components_.empty()); ++round) {
    std::vector<Component*>& gone = flush_gone_;
    std::vector<GameObject*>& detach = flush_detach_;
    gone.clear();
    detach.clear();
    std::vector<Ref<Component>>& comps = flush_components_;
    comps.clear();
    // Hooks append to pending_components_, so the entries being walked must be in another list.
    std::swap(comps, pending_components_);
    for (auto& r : comps) {
      Component* c = r.get();
      if (!c || c->destroyed_) continue;
      // A component both disabled and destroyed is queued twice. Its first entry falls through to
      // the destroy, and its second is skipped by the destroyed_ check.
      if (c->pending_disable_) {
        c->pending_disable_ = false;
        if (!c->pending_destroy_) {
          c->set_enabled(false);
          refresh_live(c);
          continue;
        }
      }
      deactivate(c);
      if (c->awoken_) c->OnDestroy();
      c->destroyed_ = true;
      c->cancel_jobs();
      gone.push_back(c);
    }
    comps.clear();
    std::vector<Ref<GameObject>>& objs = flush_objects_;
    objs.clear();
    std::swap(objs, pending_objects_);
    for (auto& r : objs) {
      GameObject* o = r.get();
      if (!o) continue;
      bool ancestor_pending = false;
      for (GameObject* p = o->parent_; p; p = p->parent_)
        if (p->pending_destroy_) ancestor_pending = true;
      if (ancestor_pending) continue;  // goes with its ancestor
      destroy_now(o, gone);
      detach.push_back(o);
    }
    objs.clear();
    if (gone.empty() && detach.empty()) continue;
    // A component destroyed on its own and again with an ancestor is listed twice: handle it once,
    // or the second visit reads what the first one freed. Sorting keeps it allocation-free; the
    // order of removal from an object's list doesn't matter.
    std::sort(gone.begin(), gone.end());
    gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
    // All slots are cleared before anything is freed, while every pointer in gone is still valid.
    for (Component* c : gone) unlist(c);
    for (Component* c : gone) {
      if (!c->owner_ || c->owner_->pending_destroy_) continue;  // freed with its object below
      auto& list = c->owner_->components_;
      std::erase_if(list, [c](auto& p) { return p.get() == c; });
    }
    // Objects with a going ancestor were skipped above, so no entry lies inside another's subtree
    // and no erase frees a later entry.
    for (GameObject* o : detach) {
      auto& list = o->parent_ ? o->parent_->children_ : roots_;
      std::erase_if(list, [o](auto& p) { return p.get() == o; });
    }
    gone.clear();
    detach.clear();
  }
  compact_lists();
}

void Scene::clear() {
  // Destroying only queues here, so roots_ doesn't change under the loop.
  for (auto& r : roots_) destroy(r.get());
  flush_destroys();
  roots_.clear();  // frees every component, so the lists are dropped without touching them
  updatables_.clear();
  late_updatables_.clear();
  update_live_.clear();
  late_live_.clear();
  unlisted_ = 0;
  pending_start_.clear();
  pending_objects_.clear();
  pending_components_.clear();
  batched_.clear();
  batch_depth_ = 0;
  spare_lists_.clear();
}

}  // namespace eng
