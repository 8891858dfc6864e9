// The rows of the upgrade window: one per upgrade item, drawn with the leader's level plus this
// battle's levels, and bought on a press.
#pragma once
#include <map>

#include "platform/core/object.h"

namespace eng {
class Label;
}

namespace game {

class Units_upgrade_list {
 public:
  // The upgrade window's node, and the rows' parent and template.
  static inline eng::Ref<eng::GameObject> tr, trContent, prefabItem;
  static inline std::map<int, eng::Ref<eng::GameObject>> upgradeItem_objs;
  // Row ids in the order the rows were made.
  static inline std::vector<int> rowOrder;
  static inline eng::Ref<eng::Label> t_title, t_close, t_desc;

  static void Pre();
  static void MakeItems(int id);
  // Redraws the rows; true when a shown row is affordable.
  static bool SetUI_items();
  // Draws one row; true when it is affordable.
  static bool SetUI_label(int id);
  static void Reset();
};

class Units_upgrade_list_item : public eng::Component {
 public:
  int upgradeItemId = 0;
  int max_level() const;
  // The effective level: the leader's saved level plus this battle's.
  int level() const;
  void Process();
  void Press_upgrade();
  void SetUI() {}
  const char* type_name() const override { return "Units_upgrade_list_item"; }
};

}  // namespace game
