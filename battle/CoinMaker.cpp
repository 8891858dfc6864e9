/*
 * Adds coins to the battle's purse at a steady interval and shows the wait on a progress bar. Init
 * must run first, as it finds the bar and starts the income; Update then feeds frame time to
 * Advance, which calls Increase for each payment due. Each payment also counts towards
 * Result::gatherCoins.
 */
#include "battle/CoinMaker.h"

#include "battle/Result.h"
#include "battle/battleui_calls.h"
#include "data/json_config.h"
#include "data/json_unit.h"
#include "data/userData.h"
#include "kit/states.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"

namespace game {

void CoinMaker::Init() {
  if (eng::GameObject* bar = eng::Scene::main().find_with_tag("resourcebar")) {
    trResourcebar = bar->ref();
    if (eng::GameObject* fill = bar->find("coin/progress/bar"))
      if (auto* img = fill->get_component<eng::Image>()) progressbar = img->ref_as<eng::Image>();
  }
  interval = 5;
  timer = 0;
  isPlay = true;
}

void CoinMaker::Stop() {
  isPlay = false;
  eng::Scene::main().destroy(this);
}

// The extra share is cut to whole coins: m = 5 and e = 0.5 give 15 + 7 = 22.
int CoinMaker::BaseAmount(int m, float e) {
  const int base = m + 10;
  return base + static_cast<int>(e * static_cast<float>(base));
}

float CoinMaker::reward_rate() {
  return (json_config::GetFloat("default_extra_resource_rate") +
          json_config::GetFloat("increase_extra_resource_rate") * static_cast<float>(userData::buff_extra_resource_rate())) *
         1.5f;
}

float CoinMaker::reward_value() {
  return json_config::GetFloat("default_extra_resource") +
         json_config::GetFloat("increase_extra_resource") * static_cast<float>(userData::buff_extra_resource());
}

void CoinMaker::Increase() {
  battleui_calls& c = battle_calls();
  int amount = BaseAmount(userData::selectedMapId(), json_unit::extracoin(c.selectedBaseId()));
  // A rate of 1 or more makes every draw a lucky one.
  if (eng::Random::shared().value() <= reward_rate()) amount += static_cast<int>(reward_value());
  c.set_coin(c.coin() + amount);
  Result::gatherCoins += amount;
}

int CoinMaker::Advance(float dt, float scale) {
  timer += dt;
  if (eng::Image* bar = progressbar.get()) bar->fill_amount = timer / interval;
  int paid = 0;
  // At a scale below 1 the first payment waits for interval / scale battle seconds.
  if (scale > 0 && timer >= interval / scale && timer >= interval) {
    while (timer >= interval) {
      Increase();
      timer -= interval;
      ++paid;
    }
  }
  return paid;
}

void CoinMaker::Update() {
  if (!isPlay || !states::isIngamePlay) return;
  Advance(static_cast<float>(eng::Time::delta_time()), static_cast<float>(eng::Time::time_scale()));
}

}  // namespace game
