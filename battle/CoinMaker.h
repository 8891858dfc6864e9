// The coin maker: pays battle coins every 5 battle seconds while the battle plays, with a chance of
// a bonus from the leader's extra-resource levels.
#pragma once
#include "platform/core/object.h"

namespace eng {
class Image;
}

namespace game {

class CoinMaker : public eng::Component {
 public:
  eng::Ref<eng::GameObject> trResourcebar;
  eng::Ref<eng::Image> progressbar;
  float interval = 5;
  bool isPlay = false;
  // Battle seconds since the last payment.
  float timer = 0;

  void Init();
  // Income ends and the component removes itself.
  void Stop();
  // One payment: (m + 10) plus its extra-coin share, plus a bonus on a lucky draw.
  void Increase();
  // The payment without the bonus draw, for map `m` and a camp's extra-coin rate `e`.
  static int BaseAmount(int m, float e);
  static float reward_rate();
  static float reward_value();
  // Runs the income for `dt` battle seconds at time scale `scale`; returns how many payments fell due.
  int Advance(float dt, float scale);
  void Update() override;
  const char* type_name() const override { return "CoinMaker"; }
};

}  // namespace game
