// The toolkit's component kinds and the cheap type check that the per-frame UI walks use.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/core/object.h"

namespace eng {

enum class UiKind : uint8_t {
  Canvas,
  Image,
  Label,
  Button,
  Slider,
  InputField,
  ScrollRect,
  Mask,
  HorizontalLayoutGroup,
  VerticalLayoutGroup,
  GridLayoutGroup,
  ContentSizeFitter,
  CanvasGroup,
  Animator,
  Count,
  None = Count,
};

namespace detail {
inline constexpr size_t kUiNameWidth = 24;
inline constexpr char kUiTypeNames[static_cast<size_t>(UiKind::Count)][kUiNameWidth] = {
    "Canvas",     "Image",          "Label",
    "Button",     "Slider",         "InputField",
    "ScrollRect", "Mask",           "HorizontalLayoutGroup",
    "VerticalLayoutGroup",          "GridLayoutGroup",
    "ContentSizeFitter",            "CanvasGroup",
    "Animator",
};
}  // namespace detail

// The template name of a kind; the pointer is the one that kind's type_name() returns.
constexpr const char* ui_type_name(UiKind k) { return detail::kUiTypeNames[static_cast<size_t>(k)]; }

// The toolkit kind of a component, or None. Each toolkit type returns its entry of the name table
// from a final type_name(), so telling kinds apart costs one virtual call and a range check rather
// than a dynamic_cast per component per frame.
UiKind ui_kind(const Component* c);

// The first enabled, not destroyed component of `kind` on `o`, or null.
Component* find_ui(const GameObject* o, UiKind kind);

template <class T>
T* find_ui_as(const GameObject* o, UiKind kind) {
  return static_cast<T*>(find_ui(o, kind));
}

}  // namespace eng
