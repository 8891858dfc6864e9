// Stand-in for the research overview window until it is built: its operations do nothing.
#pragma once
#include "platform/core/task.h"

namespace game {

class MyResearch {
 public:
  static constexpr const char* key_MY_RESEARCH = "MY_RESEARCH";
  static void Pre() {}
  static void OnHide() {}
  // Opens the overview (the lobby's research button).
  static void Show() {}
  // Redraws the overview for the focused leader (the lobby refresh).
  static void SetUI() {}
  // Recomputes the overview button's badge.
  static void Check_new() {}
  // Rebuilds the items for a newly focused leader (leader paging).
  static void Refresh_items() {}
  // A research completed: its entry moves to the completed group.
  static void SetItem_complete(int researchId) {}
  // A research opened: its entry moves to the open group.
  static void SetItem_unlock(int researchId) {}
  // Redraws the tab counters.
  static void SetUI_tap() {}
};

}  // namespace game
