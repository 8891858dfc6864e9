// The scene: root objects, the frame loop's phases, lifecycle calls and deferred destroys.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"

namespace eng {

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene the game runs in.
  static Scene& main();

  // Creates an object under `parent`, or a root when parent is null.
  GameObject* create(std::string name, GameObject* parent = nullptr);
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

  // Path lookup whose first segment names a root ("ui/window/lobby"); inactive objects are found.
  GameObject* find(std::string_view path) const;
  GameObject* get(std::string_view path) const;
  // The first active object with the tag, depth-first over the roots.
  GameObject* find_with_tag(std::string_view tag) const;

  // Deferred to the end of the frame; children and components go with the object.
  void destroy(GameObject* o);
  void destroy(Component* c);
  // Goes as destroy goes (no more updates from now, OnDisable at the end of the frame in order with
  // the destroys) but keeps the component, disabled: a part that comes and goes is enabled again
  // rather than built anew, and nothing is freed. Nothing happens to a disabled component.
  void disable_later(Component* c);

  // One frame after input polling: time, dispatch queue, Update, timers and coroutines,
  // LateUpdate, deferred destroys. Rendering follows, outside the scene.
  void frame(double unscaled_dt);
  // Runs at the start of each frame, after time advances: the UI routes the frame's input here.
  void set_input_phase(std::function<void()> fn) { input_phase_ = std::move(fn); }
  // Runs right after Update each frame, before timers and LateUpdate: the world layer's step.
  void set_world_phase(std::function<void()> fn) { world_phase_ = std::move(fn); }
  void run_updates();
  void run_late_updates();
  void flush_destroys();

  // Destroys everything now, without waiting for the frame's end. For resets and tests.
  void clear();

  // While batched (template instantiation), Awake/OnEnable wait until the outermost end_batch,
  // so a whole tree is built before any of its components wakes.
  void begin_batch() { ++batch_depth_; }
  // Runs a started component's Start again, at the next start phase, as if it had just been
  // added: a one-shot part is re-armed instead of being destroyed and built again. False (and
  // nothing done) for a component not started yet or going away.
  bool restart(Component* c);
  void end_batch();

  size_t object_count() const;

 private:
  friend class GameObject;
  friend class Component;
  void register_component(Component* c, bool update, bool late_update);
  void activate(Component* c);
  void deactivate(Component* c);
  void destroy_now(GameObject* o, std::vector<Component*>& gone);
  void destroy_component_now(Component* c);
  void run_destroy_hooks(GameObject* o);
  // Updates the per-slot flag the frame loop reads: started, enabled, in an active object and
  // not being removed. Kept beside the lists so the loop needn't touch idle components.
  void refresh_live(Component* c);
  void unlist(Component* c);
  void compact_lists();

  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Component*> updatables_;
  std::vector<Component*> late_updatables_;
  std::vector<uint8_t> update_live_;
  std::vector<uint8_t> late_live_;
  size_t unlisted_ = 0;  // null slots left by removals, compacted between frames
  // Reused by flush_destroys, so a frame that removes something allocates nothing.
  std::vector<Ref<GameObject>> flush_objects_;
  std::vector<Ref<Component>> flush_components_;
  std::vector<Component*> flush_gone_;
  std::vector<GameObject*> flush_detach_;
  int iterating_ = 0;
  std::vector<Ref<Component>> pending_start_;
  std::vector<Ref<GameObject>> pending_objects_;
  std::vector<Ref<Component>> pending_components_;
  std::vector<Ref<Component>> batched_;
  int batch_depth_ = 0;
  // Emptied lists kept for the next start or batch run to swap with, so a steady frame allocates
  // none; more than one because a Start or an Awake may open a batch of its own.
  std::vector<std::vector<Ref<Component>>> spare_lists_;
  std::vector<Ref<Component>> take_spare();
  void give_spare(std::vector<Ref<Component>>&& list);
  std::function<void()> input_phase_;
  std::function<void()> world_phase_;
};

}  // namespace eng
