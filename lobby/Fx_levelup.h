// The level-up popup: the upgrade item a level unlocked.
#pragma once
#include <vector>

#include "platform/core/object.h"

namespace game {

class Fx_levelup : public eng::Component {
 public:
  static constexpr const char* key = "levelup";
  static constexpr const char* kTileTemplate = "prefab/ui/fx_levelup_item";

  // "fx_levelup" on the effects layer.
  eng::Ref<eng::GameObject> fx;
  std::vector<eng::Ref<eng::GameObject>> poolItems;

  void Init(int upgradeItemId);
  void Make_item(int upgradeItemId);
  void Show();
  void Press_close() { Hide(); }
  // Advances the tutorial and closes, only when the popup is open.
  void Hide();
  // A replaced popup takes its tiles and its close listener with it.
  void OnDestroy() override;
  // Unwires the close button and removes the rows; a replaced popup does this at once.
  void Release();
  const char* type_name() const override { return "Fx_levelup"; }

 private:
  int click_id_ = 0;
};

}  // namespace game
