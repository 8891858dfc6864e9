// Stand-in for the coin maker until coin income is built: it pays nothing; Stop removes it.
#pragma once
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace game {

class CoinMaker : public eng::Component {
 public:
  bool isPlay = false;
  void Init() { isPlay = true; }
  void Stop() {
    isPlay = false;
    eng::Scene::main().destroy(this);
  }
  const char* type_name() const override { return "CoinMaker"; }
};

}  // namespace game
