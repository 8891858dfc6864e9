// A template hook that asks the Play_fx registry for the new-act sting.
#pragma once
#include "kit/Sound.h"
#include "platform/core/object.h"

namespace game {

class soundPlayer : public eng::Component {
 public:
  void PlayFx_newAct() { Sound::Play_fx("newAct"); }
  const char* type_name() const override { return "soundPlayer"; }
};

}  // namespace game
