// The popup that lists the researches a completion opened, each with its icon and name.
#pragma once
#include <vector>

#include "platform/core/object.h"

namespace game {

class Fx_rewardResearch : public eng::Component {
 public:
  static constexpr const char* key = "rewardResearch";
  static constexpr const char* kRowTemplate = "prefab/ui/fx_reward_research_row";

  // "fx_rewardResearch" on the effects layer.
  eng::Ref<eng::GameObject> fx;
  std::vector<eng::Ref<eng::GameObject>> poolItems;

  void Init(const std::vector<int>& ids);
  void Make_items(const std::vector<int>& ids);
  void Show();
  // The close button: advances the tutorial and closes, only when the popup is open.
  void Hide();
  void Press_close() { Hide(); }
  // A replaced popup takes its rows and its close listener with it.
  void OnDestroy() override;
  // Unwires the close button and removes the rows; a replaced popup does this at once.
  void Release();
  const char* type_name() const override { return "Fx_rewardResearch"; }

 private:
  int click_id_ = 0;
};

}  // namespace game
