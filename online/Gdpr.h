// The data-consent window component: agree stores the consent with its server date; disagree
// shows a notice that OK or the back key closes. No scene carries it yet.
#pragma once
#include "kit/tool.h"
#include "platform/core/object.h"

namespace eng {
class Label;
}

namespace game {

class Gdpr : public eng::Component {
 public:
  static constexpr const char* kChecked = "gdpr_isChecked";
  static constexpr const char* kCheckedDate = "gdpr_checkedDate";
  // The refusal notice's key in the open-window list while it is up.
  static constexpr const char* kNoticeKey = "dialog_noty";

  eng::Ref<eng::GameObject> trLayout;
  bool isChecked = false;
  DateTime checkedDate{};
  eng::Ref<eng::Label> t_title, t_desc, t_btnAgree, t_btnDisagree;

  // Binds the labels and wires agree and disagree.
  void Awake() override;
  // The back key closes the refusal notice while it is up (after the game loop has seen the key
  // held by it, so the same press never opens the settings).
  void LateUpdate() override;
  void OnDestroy() override;
  const char* type_name() const override { return "Gdpr"; }

  // Reads the stored consent, then Init.
  void Load();
  void Init();
  void SetUI_labels();
  void OnChangedLanguage();
  void Press_agree();
  // Logs the refusal and shows its notice.
  void Press_disagree();
  void Press_close() { Press_disagree(); }
  void Show() {}
  void Hide() {}

  // Whether the refusal notice is up.
  static bool isNoticeShown();
  static void Close_notice();

 private:
  bool subscribed_ = false;
};

}  // namespace game
