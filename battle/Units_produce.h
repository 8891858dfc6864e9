// The two production windows share one shape: the soldier window ("produce_unit") makes soldiers,
// the camp window ("produce_camp") replaces the base. Each lists every unit of its kind in a fixed
// order, split into an open section and a folded locked section, with one free special item per
// battle for a player who owns only the starting one.
#pragma once
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace eng {
class Animator;
class Label;
}  // namespace eng

namespace game {

class Units_produceItem;

struct ProduceWindow {
  bool isCamp = false;
  std::string key;          // "produce_unit" / "produce_camp"
  std::string kindName;     // "unit" / "base": the content's section names
  int titleText = 0;        // 2015 / 2019
  int tutorialStep = 0;     // 10 / 11
  std::vector<int> orderIds;

  eng::Ref<eng::GameObject> tr, trContent, itemPrefab, trContentOpen, trContentLocked, trBtnFold;
  eng::Ref<eng::Animator> anim;
  eng::Ref<eng::Label> t_title, t_desc, t_close;
  std::vector<eng::Ref<eng::GameObject>> produceItems;
  bool isFold = true;
  bool isNew = true;
  bool isInit = false;
  int specialId = 0;

  void Pre();
  void Show();
  void OnHide();
  void Press_close();
  void RefreshUI_all();
  void Set_isNew();
  void End();
  void InitItems();
  void Press_fold();
  void SetPivot();
  // Places the open section, the fold button and the locked section by their item counts.
  void Layout();
  bool isActive() const;
  // The items made in this battle that are still alive.
  std::vector<Units_produceItem*> items() const;
  Units_produceItem* item(int id) const;
  void Reset();
};

// The soldiers' display order, then the camps' (the camp order is also the upgrade order).
const std::vector<int>& unitOrderIds();
const std::vector<int>& baseOrderIds();

}  // namespace game
