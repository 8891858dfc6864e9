// Layout groups (horizontal, vertical, grid), the content size fitter, and the rebuild API.
#pragma once
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_props.h"

namespace eng {

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// What a layout pass knows: output pixels per canvas unit, for measuring text.
struct LayoutContext {
  float canvas_scale = 1;
};

// The size a node asks for along `axis` (0 x, 1 y), in its parent's units: a layout group's
// preferred size, a label's text extent, or else its current size.
float preferred_size(GameObject& o, int axis, const Rect& parent, const LayoutContext& ctx);

class LayoutGroup : public Component {
 public:
  Padding padding;
  Alignment child_alignment = Alignment::UpperLeft;

  // The size the group wants along `axis` for its active children; `own` is its current rect.
  virtual float preferred(int axis, const Rect& own, const LayoutContext& ctx) = 0;
  // Places (and, where the group controls them, sizes) the active children along `axis` inside
  // `own`. Children are pinned to the group's top-left corner on that axis.
  virtual void arrange(int axis, const Rect& own, const LayoutContext& ctx) = 0;

  // Keys: padding (a number, or {left, right, top, bottom}), child_alignment.
  void configure(const nlohmann::json& props) override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The active children with a rect transform, in order; reused storage.
  const std::vector<GameObject*>& layout_children();

 private:
  std::vector<GameObject*> children_;
};

// Horizontal and vertical groups: children in a row or a column, with spacing.
class LinearLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  // On: the group sets the children's size on that axis (to their preferred size, or the whole
  // room with force expand). Off: children keep their size and are only placed.
  bool control_child_width = false;
  bool control_child_height = false;
  bool child_force_expand_width = false;
  bool child_force_expand_height = false;

  float preferred(int axis, const Rect& own, const LayoutContext& ctx) override;
  void arrange(int axis, const Rect& own, const LayoutContext& ctx) override;
  // Keys: the group's keys, spacing, control_child_width, control_child_height,
  // child_force_expand_width, child_force_expand_height.
  void configure(const nlohmann::json& props) override;

 protected:
  explicit LinearLayoutGroup(int main_axis) : main_(main_axis) {}

 private:
  float child_size(GameObject& c, int axis, const Rect& own, const LayoutContext& ctx);
  int main_;
  std::vector<float> sizes_;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
 public:
  HorizontalLayoutGroup() : LinearLayoutGroup(0) {}
  const char* type_name() const final { return ui_type_name(UiKind::HorizontalLayoutGroup); }
};

class VerticalLayoutGroup : public LinearLayoutGroup {
 public:
  VerticalLayoutGroup() : LinearLayoutGroup(1) {}
  const char* type_name() const final { return ui_type_name(UiKind::VerticalLayoutGroup); }
};

// Children in cells of one size, row by row from the top-left.
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Constraint : uint8_t { Flexible, FixedColumnCount, FixedRowCount };
  Vec2 cell_size{100, 100};
  Vec2 spacing;
  Constraint constraint = Constraint::Flexible;
  int constraint_count = 2;

  // Columns for a group `width` wide holding `n` children.
  int columns(float width, size_t n) const;

  float preferred(int axis, const Rect& own, const LayoutContext& ctx) override;
  void arrange(int axis, const Rect& own, const LayoutContext& ctx) override;
  // Keys: the group's keys, cell_size, spacing ([x, y]), constraint ("flexible",
  // "fixed_column_count", "fixed_row_count"), constraint_count.
  void configure(const nlohmann::json& props) override;
  const char* type_name() const final { return ui_type_name(UiKind::GridLayoutGroup); }
};

// Sizes its own rect to the preferred size of its layout group or label.
class ContentSizeFitter : public Component {
 public:
  enum class Fit : uint8_t { Unconstrained, Preferred };
  Fit horizontal_fit = Fit::Unconstrained;
  Fit vertical_fit = Fit::Unconstrained;

  void fit(int axis, const Rect& parent, const LayoutContext& ctx);
  // Keys: horizontal_fit, vertical_fit ("unconstrained", "preferred").
  void configure(const nlohmann::json& props) override;
  const char* type_name() const final { return ui_type_name(UiKind::ContentSizeFitter); }
  void OnEnable() override;
  void OnDisable() override;
};

class LayoutRebuilder {
 public:
  // Lays out every enabled group and fitter in the subtree of `root` now, parents before children,
  // widths before heights. Use it before reading positions of rows just built.
  static void force_rebuild(GameObject* root);
  // The same for every enabled group and fitter under a canvas. The UI system runs it before it
  // routes pointers and before it draws, so layouts follow their children without being marked.
  static void rebuild_all();
};

}  // namespace eng
