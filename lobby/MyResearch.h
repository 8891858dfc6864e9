// The research overview: every research of the table for the focused leader in three groups
// (researched, open, locked), the one-off reward of each researched entry, and the lobby badge.
#pragma once
#include <map>
#include <string>

#include "platform/core/object.h"
#include "platform/core/task.h"

namespace eng {
class Animator;
class Label;
}  // namespace eng

namespace game {

// One entry of the overview, named by its research id.
class MyResearch_item : public eng::Component {
 public:
  int researchId = 0;
  bool isPress_reward = false;

  bool isCompleted() const;
  bool isRewarded() const;
  bool isUnlocked() const;

  void Start() override;
  void Press_tree();
  // Pays the entry's reward once: leader and entry are taken at the press, so paging to another
  // leader while the gems are paid neither moves the reward nor marks another leader's entry.
  eng::Task<void> Press_reward();
  const char* type_name() const override { return "MyResearch_item"; }

 private:
  bool wired_ = false;
};

// The fixed labels of the window.
class MyResearch_ui : public eng::Component {
 public:
  eng::Ref<eng::Label> t_title, t_desc, t_btnTapComplete, t_btnTapUnlock, t_btnTapLock, t_close;
  eng::Ref<eng::GameObject> tr, trContent;

  static void Pre();
  static void Refresh();
  const char* type_name() const override { return "MyResearch_ui"; }
};

class MyResearch_tap {
 public:
  static inline std::string selectedTap = "complete";
  static inline eng::Ref<eng::GameObject> trComplete, trUnlock, trLock;

  static void Pre();
  static void Press_setComplete();
  static void Press_setUnlock();
  static void Press_setLock();
  static void Select(const std::string& name, bool sound);
  static void Reset();
};

class MyResearch {
 public:
  static constexpr const char* key_MY_RESEARCH = "MY_RESEARCH";

  static inline eng::Ref<eng::GameObject> tr, trContent, trContent_complete, trContent_unlock, trContent_lock,
      entryTemplate, obj_badgeNew;
  static inline eng::Ref<eng::Animator> anim;
  static inline eng::Ref<MyResearch_ui> ui;
  static inline std::map<std::string, eng::Ref<eng::GameObject>> trsPool;

  static void Pre();
  static void Show();
  static void Press_close();
  static void OnHide();
  static void SetUI();
  static void Refresh_items();
  static void SetItem_complete(int researchId);
  static void SetItem_unlock(int researchId);
  static void SetItem_notFound(int researchId);
  static void SetUI_tap();
  static void Check_new();
  static void SetPivot(int itemCount);

  // Counts for the tabs: rows of the research table (all of them), researched, open.
  static int RowCount();
  static int ResearchedCount();
  static int OpenCount();

  // A research's description with its first "##" replaced by "+" and the effect's value, as the
  // entries and the tree view show it.
  static std::string EffectText(int researchId);

  static void Reset();

 private:
  static void Make_items();
};

}  // namespace game
