// Keeps a scroll item's "layout" child active only while the item lies between the UI's side markers,
// so items scrolled out of view cost nothing to draw.
#pragma once
#include "platform/core/object.h"

namespace game {

class SelfScrollItemHider : public eng::Component {
 public:
  bool isCheck = false;
  bool isShow = false;
  eng::Ref<eng::GameObject> trLayout;
  float limitLeft = 0, limitRight = 0;  // canvas x

  void Start() override;
  // Limits: "pos/left" minus 1 and "pos/right" plus 1 under the UI root; "layout" is active exactly
  // while the item's x lies strictly between them.
  void Update() override;
  const char* type_name() const override { return "SelfScrollItemHider"; }

 private:
  eng::Ref<eng::GameObject> left_, right_;
};

}  // namespace game
