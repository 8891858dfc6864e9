// The research tree view: one research in the centre, the researches it needs above and those it
// opens below; a neighbour's press re-centres the view on it. It changes no data.
#pragma once
#include <vector>

#include "platform/core/object.h"

namespace eng {
class Image;
class Label;
}  // namespace eng

namespace game {

class MyResearch_tree_item : public eng::Component {
 public:
  int researchId = 0;

  void Init(int id);
  void Press();
  const char* type_name() const override { return "MyResearch_tree_item"; }
};

class MyResearch_tree {
 public:
  static constexpr const char* key = "research_tree";

  static inline int selectedTechId = 0;
  static inline eng::Ref<eng::GameObject> tr, trItem, trItems_up, trItems_down, trArrow_up, trArrow_down;
  static inline eng::Ref<eng::Label> t_title, t_desc, t_name, t_age, t_effect;
  static inline eng::Ref<eng::Image> imgIcon;
  static inline eng::Ref<eng::GameObject> trLockIcon, trCompleted, trIncompleted, trLock;

  static void Pre();
  static void Show();
  static void SetUI(int id);
  static void Press_close();
  static void OnHide();
  static void Reset();

 private:
  static void Clear_sideItems();
  static void Set_selectedItem(int id);
  static void Set_sideItems(const std::vector<int>& ids, eng::GameObject* arrow, eng::GameObject* parent);
};

}  // namespace game
