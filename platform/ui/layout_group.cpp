/*
 * Writes anchors, sizes and positions into RectTransforms so that rows, columns and grids arrange
 * their children and nodes can take the size of their content. Groups and fitters register with
 * the UI system while enabled; rebuild_all orders their nodes by depth, while force_rebuild
 * gathers them from one subtree. Both hand a parents-first list to run_passes, which does the
 * whole x axis and then y. Wanted sizes are pulled from below: a linear group asks its controlled
 * children through preferred_size, which asks their own group or label in turn.
 */
#include "platform/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/ui_system.h"

namespace eng {

namespace {

float& axis_of(Vec2& v, int a) { return a == 0 ? v.x : v.y; }
float axis_of(const Rect& r, int a) { return a == 0 ? r.w : r.h; }

// A node is laid out by its first enabled group; later ones are passed over. The kind test is what
// makes the static_cast valid.
LayoutGroup* group_of(const GameObject& o) {
  for (auto& c : o.components()) {
    if (!c->enabled() || c->destroyed()) continue;
    const UiKind k = ui_kind(c.get());
    if (k == UiKind::HorizontalLayoutGroup || k == UiKind::VerticalLayoutGroup || k == UiKind::GridLayoutGroup)
      return static_cast<LayoutGroup*>(c.get());
  }
  return nullptr;
}

// Pins the child to the group's left (x) or top (y) edge and gives it `size` at `pos` from it.
void place(RectTransform& rt, int axis, float pos, float size) {
  if (axis == 0) {
    // With both anchors on one edge, size_delta is the size itself. The position is that of the
    // pivot: pos 10, size 40 and pivot 0.5 give 30.
    rt.anchor_min.x = rt.anchor_max.x = 0;
    rt.size_delta.x = size;
    rt.anchored_position.x = pos + size * rt.pivot.x;
  } else {
    rt.anchor_min.y = rt.anchor_max.y = 1;
    rt.size_delta.y = size;
    // Anchored y grows upward, so a distance down from the top is negative: pos 10, size 40 and
    // pivot 0.5 give -30.
    rt.anchored_position.y = -(pos + size * (1 - rt.pivot.y));
  }
}

// A stretched child counts with its share of the group's rect. Once place has pinned it, the same
// size comes back from size_delta, so repeated passes do not drift.
float current_size(const GameObject& c, int axis, const Rect& own) {
  return axis_of(resolve_rect(own, *c.rect()), axis);
}

// Lays out `nodes` (parents first): per axis, each node's fitter, then its group.
void run_passes(const std::vector<GameObject*>& nodes) {
  // Widths must be final for all nodes before heights are asked, because the height of wrapped
  // text and of a flexible grid depends on the width.
  for (int axis = 0; axis < 2; ++axis) {
    for (GameObject* o : nodes) {
      if (!o->active_in_hierarchy() || !o->rect()) continue;
      Canvas* canvas = nullptr;
      NodeFrame pf;
      const bool root = o->parent() == nullptr;
      // Resolved inside the loop, since a node earlier in the list may just have resized or moved
      // the parent.
      if (!UiSystem::resolve(root ? o : o->parent(), pf, &canvas)) continue;
      LayoutContext ctx{canvas ? canvas->scale_factor() : 1.0f};
      // The fitter runs before the group, and the node's rect is resolved again after it, so
      // children are arranged in the fitted size. A root has no parent rect to fit against and
      // skips this step.
      if (!root)
        if (auto* f = find_ui_as<ContentSizeFitter>(o, UiKind::ContentSizeFitter)) f->fit(axis, pf.rect, ctx);
      if (LayoutGroup* g = group_of(*o)) g->arrange(axis, root ? pf.rect : resolve_rect(pf.rect, *o->rect()), ctx);
    }
  }
}

void collect(GameObject* o, std::vector<GameObject*>& out) {
  if (!o->active_in_hierarchy()) return;
  // Pushed before its children are walked, which gives the parents-first order run_passes needs.
  if (group_of(*o) || find_ui(o, UiKind::ContentSizeFitter)) out.push_back(o);
  for (auto& c : o->children()) collect(c.get(), out);
}

}  // namespace

// A group takes precedence over a label, and a node with neither keeps its present size. A label
// answers x with its unwrapped width and y with its height at own.w, so the y answer relies on the
// x pass having set that width.
float preferred_size(GameObject& o, int axis, const Rect& parent, const LayoutContext& ctx) {
  const Rect own = o.rect() ? resolve_rect(parent, *o.rect()) : parent;
  if (LayoutGroup* g = group_of(o)) return g->preferred(axis, own, ctx);
  if (auto* l = find_ui_as<Label>(&o, UiKind::Label)) {
    const Vec2 p = l->preferred_size(own.w, ctx.canvas_scale);
    return axis == 0 ? p.x : p.y;
  }
  return axis_of(own, axis);
}

void LayoutGroup::configure(const nlohmann::json& j) {
  if (auto it = j.find("padding"); it != j.end()) {
    if (it->is_number()) {
      const float p = it->get<float>();
      padding = {p, p, p, p};
    } else if (it->is_object()) {
      props::read(*it, "left", padding.left, *this);
      props::read(*it, "right", padding.right, *this);
      props::read(*it, "top", padding.top, *this);
      props::read(*it, "bottom", padding.bottom, *this);
    } else {
      props::warn(*this, "property 'padding' should be a number or {left, right, top, bottom}");
    }
  }
  props::read(j, "child_alignment", child_alignment, *this);
}

void LayoutGroup::OnEnable() { UiSystem::add_layout(this); }
void LayoutGroup::OnDisable() { UiSystem::remove_layout(this); }

// The reference points to a buffer of this group that the next call refills, so it must not be
// kept. Nested groups measured meanwhile fill their own. Children that are inactive, being
// destroyed or without a rect take no slot and no spacing.
const std::vector<GameObject*>& LayoutGroup::layout_children() {
  children_.clear();
  for (auto& c : game_object().children())
    if (c->active_self() && !c->pending_destroy() && c->rect()) children_.push_back(c.get());
  return children_;
}

float LinearLayoutGroup::child_size(GameObject& c, int axis, const Rect& own, const LayoutContext& ctx) {
  const bool controlled = axis == 0 ? control_child_width : control_child_height;
  return controlled ? preferred_size(c, axis, own, ctx) : current_size(c, axis, own);
}

float LinearLayoutGroup::preferred(int axis, const Rect& own, const LayoutContext& ctx) {
  const auto& kids = layout_children();
  float total = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
  float sum = 0, most = 0;
  for (GameObject* c : kids) {
    const float s = child_size(*c, axis, own, ctx);
    sum += s;
    most = std::max(most, s);
  }
  // Along the main axis sizes add up with one gap fewer than children: three of 50, spacing 10 and
  // padding 5 on each side ask for 180. The empty check keeps the unsigned size() - 1 from
  // wrapping round.
  if (axis == main_) return total + sum + (kids.empty() ? 0 : spacing * float(kids.size() - 1));
  return total + most;
}

void LinearLayoutGroup::arrange(int axis, const Rect& own, const LayoutContext& ctx) {
  const auto& kids = layout_children();
  if (kids.empty()) return;
  const float start = axis == 0 ? padding.left : padding.top;
  const float inner = axis_of(own, axis) - (axis == 0 ? padding.left + padding.right : padding.top + padding.bottom);
  const float frac = axis == 0 ? align_x(child_alignment) : align_y_from_top(child_alignment);
  const bool controlled = axis == 0 ? control_child_width : control_child_height;
  const bool expand = controlled && (axis == 0 ? child_force_expand_width : child_force_expand_height);
  sizes_.clear();
  // All sizes are needed before the first child is placed, since the total decides where the row
  // starts.
  for (GameObject* c : kids) sizes_.push_back(child_size(*c, axis, own, ctx));
  if (axis == main_) {
    float total = spacing * float(kids.size() - 1);
    for (float s : sizes_) total += s;
    // Expanding shares out spare room and never shrinks: three children of 60 with spacing 10
    // total 200, so in 300 each gains 33.3. Larger totals keep their sizes and overrun.
    if (expand && inner > total) {
      const float extra = (inner - total) / float(kids.size());
      for (float& s : sizes_) s += extra;
      total = inner;
    }
    // With an overrun the difference is negative: fraction 0 lets it all pass the far edge, 0.5
    // splits it between both.
    float pos = start + (inner - total) * frac;
    for (size_t i = 0; i < kids.size(); ++i) {
      place(*kids[i]->rect(), axis, pos, sizes_[i]);
      pos += sizes_[i] + spacing;
    }
  } else {
    for (size_t i = 0; i < kids.size(); ++i) {
      // Across the main axis each child is aligned by itself, and expand gives it exactly the
      // inner size, even below its preferred one.
      const float size = expand ? inner : sizes_[i];
      place(*kids[i]->rect(), axis, start + (inner - size) * frac, size);
    }
  }
}

void LinearLayoutGroup::configure(const nlohmann::json& j) {
  LayoutGroup::configure(j);
  props::read(j, "spacing", spacing, *this);
  props::read(j, "control_child_width", control_child_width, *this);
  props::read(j, "control_child_height", control_child_height, *this);
  props::read(j, "child_force_expand_width", child_force_expand_width, *this);
  props::read(j, "child_force_expand_height", child_force_expand_height, *this);
}

int GridLayoutGroup::columns(float width, size_t n) const {
  // At least 1, as it is used as a divisor below.
  const int count = std::max(1, constraint_count);
  switch (constraint) {
    case Constraint::FixedColumnCount: return count;
    // Rounded up, so 7 children in 3 rows give (7 + 2) / 3 = 3 columns.
    case Constraint::FixedRowCount: return std::max(1, static_cast<int>((n + count - 1) / count));
    case Constraint::Flexible: break;
  }
  const float step = cell_size.x + spacing.x;
  // A step of zero or less has no meaningful column count and must not reach the division.
  if (step <= 0) return 1;
  // One spacing is added because the last column has no gap after it: width 320, cells of 100 and
  // spacing 10 give 330 / 110 = 3. The small extra keeps rounding from turning an exact fit into
  // 2.
  const float room = width - padding.left - padding.right + spacing.x + 0.001f;
  return std::max(1, static_cast<int>(std::floor(room / step)));
}

float GridLayoutGroup::preferred(int axis, const Rect& own, const LayoutContext&) {
  const size_t n = layout_children().size();
  if (axis == 0) {
    int cols;
    // A flexible grid takes its columns from the width, which is what is being asked here, so it
    // aims for a square instead: 7 children give 3 columns.
    if (constraint == Constraint::Flexible)
      cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    else
      cols = columns(own.w, n);
    // Columns that no child would reach are not asked for; with no children only the padding
    // remains.
    cols = std::max(0, std::min<int>(cols, static_cast<int>(n)));
    return padding.left + padding.right + cols * cell_size.x + std::max(0, cols - 1) * spacing.x;
  }
  const int cols = columns(own.w, n);
  const int rows = n == 0 ? 0 : static_cast<int>((n + cols - 1) / cols);
  return padding.top + padding.bottom + rows * cell_size.y + std::max(0, rows - 1) * spacing.y;
}

void GridLayoutGroup::arrange(int axis, const Rect& own, const LayoutContext&) {
  const auto& kids = layout_children();
  const size_t n = kids.size();
  if (n == 0) return;
  const int cols = columns(own.w, n);
  if (axis == 0) {
    // Alignment acts on the columns in use, so two children in a five-column grid are centred as a
    // pair. A part-filled last row still starts where the full rows do.
    const int used = std::min<int>(cols, static_cast<int>(n));
    const float block = used * cell_size.x + (used - 1) * spacing.x;
    const float inner = own.w - padding.left - padding.right;
    const float start = padding.left + (inner - block) * align_x(child_alignment);
    for (size_t i = 0; i < n; ++i)
      place(*kids[i]->rect(), 0, start + float(i % cols) * (cell_size.x + spacing.x), cell_size.x);
  } else {
    const int rows = static_cast<int>((n + cols - 1) / cols);
    const float block = rows * cell_size.y + (rows - 1) * spacing.y;
    const float inner = own.h - padding.top - padding.bottom;
    const float start = padding.top + (inner - block) * align_y_from_top(child_alignment);
    // Children fill row by row: with 3 columns, index 5 lands in row 1, column 2, both counted
    // from zero.
    for (size_t i = 0; i < n; ++i)
      place(*kids[i]->rect(), 1, start + float(i / cols) * (cell_size.y + spacing.y), cell_size.y);
  }
}

void GridLayoutGroup::configure(const nlohmann::json& j) {
  LayoutGroup::configure(j);
  props::read(j, "cell_size", cell_size, *this);
  props::read(j, "spacing", spacing, *this);
  props::read(j, "constraint_count", constraint_count, *this);
  static constexpr props::Named<Constraint> kConstraints[] = {{"flexible", Constraint::Flexible},
                                                               {"fixed_column_count", Constraint::FixedColumnCount},
                                                               {"fixed_row_count", Constraint::FixedRowCount}};
  props::read_enum(j, "constraint", constraint, kConstraints, *this);
}

void ContentSizeFitter::fit(int axis, const Rect& parent, const LayoutContext& ctx) {
  if ((axis == 0 ? horizontal_fit : vertical_fit) == Fit::Unconstrained) return;
  GameObject& o = game_object();
  RectTransform* rt = o.rect();
  if (!rt) return;
  const Rect own = resolve_rect(parent, *rt);
  float want;
  if (LayoutGroup* g = group_of(o)) {
    want = g->preferred(axis, own, ctx);
  } else if (auto* l = find_ui_as<Label>(&o, UiKind::Label)) {
    const Vec2 p = l->preferred_size(own.w, ctx.canvas_scale);
    want = axis == 0 ? p.x : p.y;
  } else {
    // Without a group or a label there is no content to measure, so the size stays as it is.
    return;
  }
  // size_delta is added to what the anchors span, so the span is taken off first: anchors 0 and 1
  // in a parent 400 wide, with 250 wanted, give -150.
  const float span = axis == 0 ? (rt->anchor_max.x - rt->anchor_min.x) * parent.w
                               : (rt->anchor_max.y - rt->anchor_min.y) * parent.h;
  axis_of(rt->size_delta, axis) = want - span;
}

void ContentSizeFitter::configure(const nlohmann::json& j) {
  static constexpr props::Named<Fit> kFits[] = {{"unconstrained", Fit::Unconstrained}, {"preferred", Fit::Preferred}};
  props::read_enum(j, "horizontal_fit", horizontal_fit, kFits, *this);
  props::read_enum(j, "vertical_fit", vertical_fit, kFits, *this);
}

void ContentSizeFitter::OnEnable() { UiSystem::add_layout(this); }
void ContentSizeFitter::OnDisable() { UiSystem::remove_layout(this); }

// Lays out the active part of one subtree at once; nodes above root are not arranged again.
void LayoutRebuilder::force_rebuild(GameObject* root) {
  if (!root) return;
  std::vector<GameObject*> nodes;
  collect(root, nodes);
  run_passes(nodes);
}

void LayoutRebuilder::rebuild_all() {
  // Static so that the buffers keep their capacity between calls; one call has to finish before
  // another starts.
  static std::vector<std::pair<int, GameObject*>> order;
  static std::vector<GameObject*> nodes;
  order.clear();
  nodes.clear();
  for (Component* c : UiSystem::layouts()) {
    GameObject* o = &c->game_object();
    int depth = 0;
    for (GameObject* p = o->parent(); p; p = p->parent()) ++depth;
    order.emplace_back(depth, o);
  }
  if (order.empty()) return;
  // Depth puts parents before children. Equal depths fall in pointer order, so a node listed
  // twice, for its group and its fitter, has its entries side by side for the duplicate check
  // below; run_passes handles both components in one visit.
  std::sort(order.begin(), order.end());
  for (size_t i = 0; i < order.size(); ++i)
    if (i == 0 || order[i].second != order[i - 1].second) nodes.push_back(order[i].second);
  run_passes(nodes);
}

}  // namespace eng
