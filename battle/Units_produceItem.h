// One item of a production window: draws a soldier or camp with its price and state, buys it on a
// press and opens its info window from its picture.
#pragma once
#include "platform/core/object.h"

namespace eng {
class Image;
class Label;
}  // namespace eng

namespace game {

struct ProduceWindow;

class Units_produceItem : public eng::Component {
 public:
  int id = 0;
  eng::Label* t_price = nullptr;
  eng::Label* t_name = nullptr;
  eng::Label* t_population = nullptr;
  eng::Image* img_icon = nullptr;
  eng::Image* img_bg = nullptr;
  eng::GameObject* trLock = nullptr;
  eng::GameObject* trIcon_coin = nullptr;
  eng::GameObject* trIcon_ad = nullptr;
  bool isSpecialItem = false;
  bool isSpecialItem_used = false;

  void Init(int i);
  void Refresh();
  void Press();
  void Press_info();
  bool isCamp() const;
  const char* type_name() const override { return "Units_produceItem"; }
  void OnDestroy() override;

 private:
  ProduceWindow& window() const;
  void Press_camp(int price);
  void Press_soldier(int price, int pop);
  void Press_special(int pop);
  void Press_special_tutorial(int pop);
  void set_icon(bool full);
};

// The locked toast's requirement list: the researches before the first research that unlocks
// "unit." + id (or "base." + id), their names joined by ", " in yellow.
std::string produce_requirements(int id, bool isCamp);

}  // namespace game
