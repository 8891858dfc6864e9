/*
 * Tells toolkit components apart by the address of their type name, not its characters, and finds
 * one of a given kind on an object.
 */
#include "platform/ui/ui_element.h"

#include <functional>

namespace eng {

UiKind ui_kind(const Component* c) {
  const char* n = c->type_name();
  const char* first = &detail::kUiTypeNames[0][0];
  const char* end = first + sizeof(detail::kUiTypeNames);
  // std::less gives a total order over pointers into unrelated objects.
  if (std::less<const char*>()(n, first) || !std::less<const char*>()(n, end)) return UiKind::None;
  const auto offset = static_cast<size_t>(n - first);
  // Offset 48 is entry 48 / 24 = 2, Label; an address inside an entry is no kind.
  if (offset % detail::kUiNameWidth != 0) return UiKind::None;
  return static_cast<UiKind>(offset / detail::kUiNameWidth);
}

Component* find_ui(const GameObject* o, UiKind kind) {
  for (auto& c : o->components())
    if (c->enabled() && !c->destroyed() && ui_kind(c.get()) == kind) return c.get();
  return nullptr;
}

}  // namespace eng
