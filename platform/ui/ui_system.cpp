/*
 * Routes pointer, wheel and typing input to components and draws the canvases. Both jobs walk down
 * from the root canvases, deriving each node's frame from its parent's, so layouts have to be
 * rebuilt before a walk. Drawing goes parent first and then children in order; hit testing goes
 * the opposite way, so what is drawn last is hit first. A down event picks the press and drag
 * targets, which are kept per pointer id until the up. Handlers may change the tree or this state,
 * so the routing code looks things up again after calling them.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "platform/res/resources.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/mask.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"

namespace eng {

namespace {

constexpr float kDragThreshold = 10;  // canvas units the pointer moves before a drag starts

// Lives from a pointer's down to its up. Handlers run in between, so each use of a target fetches
// it again and copes with null.
struct PointerState {
  int id = 0;
  Ref<GameObject> press;  // got the down, or takes the click
  Ref<GameObject> drag;   // would take a drag
  bool dragging = false;
  bool eligible_for_click = true;
  Vec2 press_position;
  Vec2 last_position;
  float threshold = kDragThreshold;  // pixels
};

// The canvas and layout pointers are not owned and are used without a liveness check, so a
// component must be removed from its list before it is destroyed.
struct State {
  std::vector<Canvas*> canvases;
  std::vector<Canvas*> roots;  // scratch: the canvases drawn this frame, in tree order
  std::vector<Component*> layouts;
  std::vector<PointerState> pointers;
  Ref<Component> focused;
};

State& state() {
  static State s;
  return s;
}

// The parts of one node the walks care about, found in one pass over its components.
struct NodeParts {
  Graphic* graphic = nullptr;
  Button* button = nullptr;
  Mask* mask = nullptr;
  CanvasGroup* group = nullptr;
  InputField* input = nullptr;
};

// Disabled and destroyed components are skipped. The first Image or Label becomes the graphic; for
// the other kinds the last one found wins.
NodeParts parts_of(const GameObject* o) {
  NodeParts p;
  for (auto& c : o->components()) {
    if (!c->enabled() || c->destroyed()) continue;
    switch (ui_kind(c.get())) {
      case UiKind::Image:
      case UiKind::Label:
        if (!p.graphic) p.graphic = static_cast<Graphic*>(c.get());
        break;
      case UiKind::Button: p.button = static_cast<Button*>(c.get()); break;
      case UiKind::Mask: p.mask = static_cast<Mask*>(c.get()); break;
      case UiKind::CanvasGroup: p.group = static_cast<CanvasGroup*>(c.get()); break;
      case UiKind::InputField: p.input = static_cast<InputField*>(c.get()); break;
      default: break;
    }
  }
  return p;
}

// Rects that do not overlap give a size of 0, not a negative one: spans 0..10 and 20..30 yield x
// 20 and width 0.
Rect intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The topmost canvas at or above `o`.
Canvas* top_canvas(const GameObject* o, const GameObject** holder) {
  // Overwritten on the way up, so the canvas nearest the root wins. The holder is set only when a
  // canvas is found.
  Canvas* found = nullptr;
  for (const GameObject* p = o; p; p = p->parent())
    if (auto* c = find_ui_as<Canvas>(p, UiKind::Canvas)) {
      found = c;
      *holder = p;
    }
  return found;
}

// Recurses up to the canvas holder and composes frames on the way back down. The object must be
// the holder or lie below it, or the climb runs past the root.
void frame_below(const GameObject* top, const Canvas* canvas, const GameObject* o, NodeFrame& out) {
  if (o == top) {
    out = NodeFrame::root(canvas->root_rect());
    return;
  }
  NodeFrame parent;
  frame_below(top, canvas, o->parent(), parent);
  out = child_frame(parent, *o);
}

// Starts at the parent, so a canvas does not count itself. A canvas below another enabled one is
// drawn as part of that one's tree.
bool has_canvas_above(const GameObject* o) {
  for (const GameObject* p = o->parent(); p; p = p->parent())
    if (find_ui(p, UiKind::Canvas)) return true;
  return false;
}

int depth_of(const GameObject* o) {
  int d = 0;
  for (; o->parent(); o = o->parent()) ++d;
  return d;
}

// Tree order: a before b when a is drawn first.
bool tree_before(const GameObject* a, const GameObject* b) {
  // Lifts the deeper object until both are at the same depth, then both together until they share
  // a parent, where sibling order decides.
  int da = depth_of(a), db = depth_of(b);
  while (da > db) a = a->parent(), --da;
  while (db > da) b = b->parent(), --db;
  // One object is an ancestor of the other, or they are the same, so neither sorts first.
  if (a == b) return false;
  while (a->parent() != b->parent()) a = a->parent(), b = b->parent();
  return a->sibling_index() < b->sibling_index();
}

// The canvases to draw, in draw order.
const std::vector<Canvas*>& root_canvases() {
  // The result is shared scratch, refilled by the next call, so nothing may call this again while
  // a caller is still iterating.
  State& s = state();
  s.roots.clear();
  for (Canvas* c : s.canvases)
    if (c->active_and_enabled() && !has_canvas_above(&c->game_object())) s.roots.push_back(c);
  if (s.roots.size() > 1)
    std::stable_sort(s.roots.begin(), s.roots.end(),
                     [](Canvas* a, Canvas* b) { return tree_before(&a->game_object(), &b->game_object()); });
  return s.roots;
}

// Shared by the whole recursion. The clip stack mirrors the clips pushed on the renderer, so the
// two must be pushed and popped together.
struct Walk {
  Renderer* r;
  ScreenMap map;
  std::vector<Rect> clips;  // output pixels
};

void draw_node(Walk& w, GameObject* o, const NodeFrame& f, float alpha, bool interactable, float rotation) {
  const NodeParts p = parts_of(o);
  // Groups add up on the way down: alpha 0.5 inside 0.5 draws at 0.25, and once interactable is
  // false it stays false for the subtree.
  if (p.group) {
    alpha *= p.group->alpha;
    if (!p.group->interactable) interactable = false;
  }
  if (alpha <= 0) return;
  rotation += o->transform().rotation;
  const Rect px = w.map.to_screen(f.world());
  // A mask can hide its own graphic and still clip its children.
  if (p.graphic && (!p.mask || p.mask->show_mask_graphic)) {
    DrawContext dc;
    dc.renderer = w.r;
    dc.alpha = alpha;
    if (p.button) dc.tint = p.button->tint(interactable);
    dc.canvas_scale = w.map.scale;
    dc.world_scale = f.scale;
    dc.rotation = rotation;
    if (!w.clips.empty()) dc.clip = w.clips.back();
    p.graphic->draw(dc, px);
  }
  if (p.mask) {
    // Already cut by the outer masks, so the top of the stack is enough for drawing. The early
    // return below comes before the push, which keeps both stacks balanced.
    const Rect clip = w.clips.empty() ? px : intersect(w.clips.back(), px);
    if (clip.w <= 0 || clip.h <= 0) return;  // nothing below can show
    w.clips.push_back(clip);
    w.r->push_clip(clip);
  }
  for (auto& child : o->children()) {
    GameObject* c = child.get();
    if (!c->active_in_hierarchy()) continue;
    draw_node(w, c, child_frame(f, *c), alpha, interactable, rotation);
  }
  // Drawn after the children so that it lies over them, and before the pop so that this node's own
  // mask still clips it.
  if (p.input) p.input->draw_caret(*w.r, alpha);
  if (p.mask) {
    w.r->pop_clip();
    w.clips.pop_back();
  }
}

// Children are tried from last to first and before the node itself, because later ones are drawn
// on top. The point and clip are in canvas units.
GameObject* hit_node(GameObject* o, const NodeFrame& f, Vec2 pt, const Rect& clip) {
  const NodeParts p = parts_of(o);
  // Shuts out the whole subtree, so the search goes on to whatever lies behind it.
  if (p.group && !p.group->blocks_raycasts) return nullptr;
  const Rect world = f.world();
  const Rect inner = p.mask ? intersect(clip, world) : clip;
  if (!p.mask || (inner.w > 0 && inner.h > 0)) {
    const auto& kids = o->children();
    for (size_t i = kids.size(); i-- > 0;) {
      GameObject* c = kids[i].get();
      if (!c->active_in_hierarchy()) continue;
      if (GameObject* h = hit_node(c, child_frame(f, *c), pt, inner)) return h;
    }
  }
  // A mask's own graphic is tested against the outer clip; the narrowed one applies to its
  // children.
  if (p.graphic && p.graphic->raycast_target && world.contains(pt) && clip.contains(pt)) return o;
  return nullptr;
}

GameObject* hit_any(Vec2 screen) {
  const auto& roots = root_canvases();
  // Large enough to stand for no clipping until a mask narrows it.
  const Rect everything{-1e9f, -1e9f, 2e9f, 2e9f};
  for (size_t i = roots.size(); i-- > 0;) {
    Canvas* c = roots[i];
    c->sync_rect();
    if (GameObject* h = hit_node(&c->game_object(), NodeFrame::root(c->root_rect()), c->screen_to_canvas(screen), everything))
      return h;
  }
  return nullptr;
}

// One matching bit is enough. The cast is needed because a component need not be a PointerHandler.
bool takes(const Component* c, uint32_t events) {
  if (!c->active_and_enabled()) return false;
  auto* h = dynamic_cast<const PointerHandler*>(c);
  return h && (h->pointer_events() & events);
}

// The nearest object at or above `o` with an active component that takes any of `events`.
GameObject* find_target(GameObject* o, uint32_t events) {
  // Climbing lets a hit on a label inside a button reach the button.
  for (; o; o = o->parent())
    for (auto& c : o->components())
      if (takes(c.get(), events)) return o;
  return nullptr;
}

bool object_takes(const GameObject* o, uint32_t events) {
  for (auto& c : o->components())
    if (takes(c.get(), events)) return true;
  return false;
}

// Calls `fn` on every component of `o` that takes `event`, in component order. Components added
// by a handler wait for the next event; removals are deferred, so the list stays valid.
template <class Fn>
void deliver(GameObject* o, uint32_t event, Fn fn) {
  if (!o) return;
  const size_t n = o->components().size();
  for (size_t i = 0; i < n && i < o->components().size(); ++i) {
    Component* c = o->components()[i].get();
    // Tested just before each call, so a component disabled by an earlier handler gets nothing.
    if (takes(c, event)) fn(*dynamic_cast<PointerHandler*>(c));
  }
}

// The result points into the vector and goes stale when a pointer is added or removed. Look it up
// again after handlers have run.
PointerState* find_pointer(int id) {
  for (auto& p : state().pointers)
    if (p.id == id) return &p;
  return nullptr;
}

// The delta counts from the last handled position: from (10, 10) to (14, 10) it is (4, 0).
PointerData data_for(const PointerState& s, Vec2 pos) {
  PointerData d;
  d.id = s.id;
  d.position = pos;
  d.press_position = s.press_position;
  d.delta = pos - s.last_position;
  return d;
}

// Sends up, then click, then end of drag. Callers pass a copy already removed from the list, so a
// handler cannot cause the same press to be released twice.
void release(PointerState& s, Vec2 pos, bool allow_click) {
  const PointerData d = data_for(s, pos);
  deliver(s.press.get(), PointerHandler::Up, [&](PointerHandler& h) { h.on_pointer_up(d); });
  // A click needs the release point to resolve to the object that was pressed. Dragging on that
  // same object does not cancel it.
  if (allow_click && s.eligible_for_click)
    if (GameObject* press = s.press.get(); press && find_target(hit_any(pos), PointerHandler::Click) == press)
      deliver(press, PointerHandler::Click, [&](PointerHandler& h) { h.on_pointer_click(d); });
  if (s.dragging) deliver(s.drag.get(), PointerHandler::Drag, [&](PointerHandler& h) { h.on_end_drag(d); });
}

void pointer_down(const PointerEvent& e) {
  State& s = state();
  if (PointerState* old = find_pointer(e.id)) {  // a down without its up: finish the old press
    // Copied before the erase, which invalidates the pointer.
    PointerState prev = *old;
    std::erase_if(s.pointers, [&](const PointerState& p) { return p.id == e.id; });
    release(prev, e.screen, false);
  }
  GameObject* hit = hit_any(e.screen);
  GameObject* press = find_target(hit, PointerHandler::Down);
  // Used only when nothing at or above the hit takes Down, so an object that handles clicks alone
  // can still be pressed.
  if (!press) press = find_target(hit, PointerHandler::Click);
  GameObject* drag = find_target(hit, PointerHandler::Drag);

  // Pressing anything other than the field being edited ends its editing.
  if (InputField* f = UiSystem::focused_field(); f && &f->game_object() != press) f->deactivate();

  PointerState st;
  st.id = e.id;
  st.press = press ? press->ref() : Ref<GameObject>();
  st.drag = drag ? drag->ref() : Ref<GameObject>();
  st.press_position = st.last_position = e.screen;
  if (hit) {
    const GameObject* holder = nullptr;
    // Converts canvas units to pixels: at a scale factor of 1.5 the pointer must move 15 pixels.
    if (Canvas* c = top_canvas(hit, &holder)) st.threshold = kDragThreshold * c->scale_factor();
  }
  // Stored before the handlers run, so a reset from inside one also drops this press. The data
  // below comes from the local copy.
  s.pointers.push_back(st);
  const PointerData d = data_for(st, e.screen);
  deliver(press, PointerHandler::Down, [&](PointerHandler& h) { h.on_pointer_down(d); });
}

void pointer_move(const PointerEvent& e) {
  PointerState* sp = find_pointer(e.id);
  // A move without a press, such as a hovering mouse, has nothing to route.
  if (!sp) return;
  const int id = e.id;
  GameObject* drag = sp->drag.get();
  // Asked again here because the target may have been disabled since the down.
  if (drag && !sp->dragging && object_takes(drag, PointerHandler::Drag)) {
    const bool immediate = object_takes(drag, PointerHandler::ImmediateDrag);
    // Measured from the press, so slow movement adds up: with a threshold of 15, two moves of 9
    // the same way start the drag on the second.
    if (immediate || (e.screen - sp->press_position).length() >= sp->threshold) {
      sp->dragging = true;
      const PointerData d = data_for(*sp, e.screen);
      if (GameObject* press = sp->press.get(); press && press != drag) {
        // A drag elsewhere takes the pointer over: the press ends without a click.
        sp->eligible_for_click = false;
        // Cleared before the handlers are called, so the later release does not send a second up.
        sp->press = {};
        deliver(press, PointerHandler::Up, [&](PointerHandler& h) { h.on_pointer_up(d); });
      }
      if ((sp = find_pointer(id)))
        deliver(sp->drag.get(), PointerHandler::Drag, [&](PointerHandler& h) { h.on_begin_drag(d); });
    }
  }
  // The move that starts a drag also delivers its first on_drag. The last position is updated only
  // at the end, so both calls see the same delta.
  if ((sp = find_pointer(id)) && sp->dragging) {
    const PointerData d = data_for(*sp, e.screen);
    deliver(sp->drag.get(), PointerHandler::Drag, [&](PointerHandler& h) { h.on_drag(d); });
  }
  if ((sp = find_pointer(id))) sp->last_position = e.screen;
}

void pointer_up(const PointerEvent& e) {
  State& s = state();
  PointerState* sp = find_pointer(e.id);
  if (!sp) return;
  PointerState st = *sp;
  std::erase_if(s.pointers, [&](const PointerState& p) { return p.id == e.id; });
  release(st, e.screen, true);
}

}  // namespace

void UiSystem::dispatch_input() {
  const auto& events = Input::pointer_events();
  // Hit tests need current rects; frames without pointer events or wheel skip the work.
  if (!events.empty() || Input::wheel() != 0) LayoutRebuilder::rebuild_all();
  // Handlers may push more input; only the events present when routing began are routed.
  const size_t n = events.size();
  for (size_t i = 0; i < n && i < Input::pointer_events().size(); ++i) {
    // A copy, because a handler that pushes input may reallocate the list.
    const PointerEvent e = Input::pointer_events()[i];
    switch (e.kind) {
      case PointerEvent::Kind::Down: pointer_down(e); break;
      case PointerEvent::Kind::Move: pointer_move(e); break;
      case PointerEvent::Kind::Up: pointer_up(e); break;
    }
  }
  if (const float wheel = Input::wheel(); wheel != 0) {
    const Vec2 at = Input::pointer_position();
    PointerData d;
    d.position = d.press_position = at;
    d.wheel = wheel;
    deliver(find_target(hit_any(at), PointerHandler::Scroll), PointerHandler::Scroll,
            [&](PointerHandler& h) { h.on_scroll(d); });
  }
  // Runs after the pointer events, so a press elsewhere in this frame has already ended editing
  // and the old field gets no typing.
  if (InputField* f = focused_field()) f->process_typing();
}

void UiSystem::render(Renderer& r) {
  LayoutRebuilder::rebuild_all();
  // Static so that the clip vector keeps its capacity between frames.
  static Walk w{};
  for (Canvas* c : root_canvases()) {
    c->sync_rect();
    w.r = &r;
    w.map = c->screen_map();
    w.clips.clear();
    draw_node(w, &c->game_object(), NodeFrame::root(c->root_rect()), 1, true, 0);
  }
}

GameObject* UiSystem::hit_test(Vec2 screen) {
  LayoutRebuilder::rebuild_all();
  return hit_any(screen);
}

Rect UiSystem::screen_rect(const GameObject* o) {
  LayoutRebuilder::rebuild_all();
  NodeFrame f;
  Canvas* c = nullptr;
  // A null object, or one with no enabled canvas at or above it, gives an empty rect.
  if (!o || !resolve(o, f, &c)) return {};
  return c->canvas_to_screen(f.world());
}

// Does not rebuild layouts, so a pending layout change is not reflected. The outputs are written
// only on success.
bool UiSystem::resolve(const GameObject* o, NodeFrame& out, Canvas** canvas) {
  if (!o) return false;
  const GameObject* holder = nullptr;
  Canvas* c = top_canvas(o, &holder);
  if (!c) return false;
  frame_below(holder, c, o, out);
  if (canvas) *canvas = c;
  return true;
}

std::optional<Rect> UiSystem::world_rect(const GameObject* o) {
  NodeFrame f;
  if (!resolve(o, f)) return std::nullopt;
  return f.world();
}

std::optional<Vec2> UiSystem::screen_to_canvas(const GameObject* o, Vec2 screen) {
  const GameObject* holder = nullptr;
  Canvas* c = o ? top_canvas(o, &holder) : nullptr;
  if (!c) return std::nullopt;
  return c->screen_to_canvas(screen);
}

// The cast relies on set_focus being the one place that stores a component here, and it takes only
// an InputField.
InputField* UiSystem::focused_field() { return static_cast<InputField*>(state().focused.get()); }

void UiSystem::set_focus(InputField* f) { state().focused = f ? f->ref_as<Component>() : Ref<Component>(); }

// Forgets presses without sending up or end of drag, and drops focus without deactivating the
// field. Canvases and layouts stay registered.
void UiSystem::reset() {
  state().pointers.clear();
  state().focused = {};
}

// Adding twice is harmless: a duplicate would otherwise put the canvas among the roots twice and
// draw it twice.
void UiSystem::add_canvas(Canvas* c) {
  auto& v = state().canvases;
  if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
}
void UiSystem::remove_canvas(Canvas* c) { std::erase(state().canvases, c); }
void UiSystem::add_layout(Component* c) {
  auto& v = state().layouts;
  if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
}
void UiSystem::remove_layout(Component* c) { std::erase(state().layouts, c); }
// This is the live list, so adding or removing a layout while iterating over it invalidates the
// iteration.
const std::vector<Component*>& UiSystem::layouts() { return state().layouts; }

// The names repeat the entries of the kind name table, so a new toolkit component needs a UiKind,
// a table entry and a line here.
void register_ui_components() {
  ComponentRegistry::add<Canvas>("Canvas");
  ComponentRegistry::add<Image>("Image");
  ComponentRegistry::add<Label>("Label");
  ComponentRegistry::add<Button>("Button");
  ComponentRegistry::add<Slider>("Slider");
  ComponentRegistry::add<InputField>("InputField");
  ComponentRegistry::add<ScrollRect>("ScrollRect");
  ComponentRegistry::add<Mask>("Mask");
  ComponentRegistry::add<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  ComponentRegistry::add<VerticalLayoutGroup>("VerticalLayoutGroup");
  ComponentRegistry::add<GridLayoutGroup>("GridLayoutGroup");
  ComponentRegistry::add<ContentSizeFitter>("ContentSizeFitter");
  ComponentRegistry::add<CanvasGroup>("CanvasGroup");
  ComponentRegistry::add<Animator>("Animator");
}

}  // namespace eng
