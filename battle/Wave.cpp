#include "battle/Wave.h"

#include <algorithm>

#include "battle/Hud.h"
#include "battle/Pool.h"
#include "battle/Result.h"
#include "battle/StageManager.h"
#include "battle/Units.h"
#include "data/Resource.h"
#include "data/json.h"
#include "data/json_enemy.h"
#include "data/json_map.h"
#include "data/json_wave.h"
#include "data/userData.h"
#include "kit/Dialog.h"
#include "kit/SelfHider_window.h"
#include "kit/Sound.h"
#include "kit/Toast.h"
#include "kit/Tutorial.h"
#include "kit/debug.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/ui/animator.h"
#include "platform/ui/label.h"

namespace game {

bool Wave::EnemyOf(int waveUnitId, int mapId, int& enemyId) {
  enemyId = 0;
  const Record* unit = json_wave::units().find(waveUnitId);
  if (!unit) return false;
  const std::string_view cell = unit->text("map_" + tool::StrN(mapId));
  if (cell.empty()) return false;
  enemyId = tool::ToInt(cell);
  return true;
}

Wave::Entry Wave::Entry::Read(const Record& rec, int mapId) {
  Entry e;
  const std::string_view count = rec.text("count");
  e.hasCount = !count.empty();
  e.count = tool::ToInt(count);
  e.interval = tool::ToFloat(rec.text("interval"));
  e.hasEnemy = EnemyOf(tool::ToInt(rec.text("unitId")), mapId, e.enemyId);
  const std::string_view alert = rec.text("alert");
  if (alert.find("alert") != std::string_view::npos)
    e.alert = Alert::toast;
  else if (alert.find("skip") != std::string_view::npos)
    e.alert = Alert::showSkip;
  else if (alert.find("hide") != std::string_view::npos)
    e.alert = Alert::hideSkip;
  return e;
}

void Wave::set_killCount(int k) {
  _killCount = k;
  Hud::SetUI_progress_wave();
}

void Wave::New() {
  if (eng::GameObject* ui = v::trUI())
    if (eng::GameObject* banner = ui->find("window/wave")) {
      tr = banner->ref();
      if (auto* a = banner->get_component<eng::Animator>()) anim = a->ref_as<eng::Component>();
      tool::HideLayout(banner);
    }
  levelId = 0;
  leftCount = 0;
  isSkipping = false;
  Result::maxWave = 1;
  Hud::Hide_btnNextWave();
  Set_wave();
  StageManager::calls().anal_Tracking_startWave(userData::selectedMapId(), levelId);
}

void Wave::Set_wave() {
  timer = 0;
  targetKillCount = leftCount > 0 ? leftCount : 0;
  leftCount = 0;
  _killCount = 0;
  data.clear();
  const int mapId = userData::selectedMapId();
  const json_wave::WaveEntries* entries = nullptr;
  if (const json_wave::MapWaves* waves = json_wave::data().find(mapId)) entries = waves->find(levelId);
  if (!entries) debug::show("! error : the wave table has no wave " + tool::StrN(levelId) + " for map " + tool::StrN(mapId));
  if (entries)
    for (const auto& [second, rec] : *entries) {
      const Entry e = Entry::Read(rec, mapId);
      // An entry that names no enemy on this map spawns nothing; counting it would leave the wave
      // waiting for kills that never come.
      if (e.hasEnemy) targetKillCount += e.count;
      data.emplace_back(second, e);
    }
  set_killCount(0);
  Hud::Hide_btnNextWave();

  if (eng::GameObject* banner = tr.get()) {
    tool::SetLabel(v::label_at(banner, "layout/panel/t_title"), json::strUI(2009) + " " + tool::StrN(levelId + 1));
    tool::SetLabel(v::label_at(banner, "layout/panel/t_desc"), json::strUI(124));
    tool::ShowLayout(banner);
    if (auto* a = static_cast<eng::Animator*>(anim.get())) a->play("show");
    states::openedWindows.push_back("wave");
    if (auto* old = banner->get_component<SelfHider_window>()) old->HideNow();
    banner->add_component<SelfHider_window>()->Init(2);
  }

  if (!Tutorial::isTutorialClear()) {
    if (Tutorial::processId == 9) Tutorial::Show(10);
    if (Tutorial::processId < 9) return;
  }
  isPlay = true;
}

void Wave::Update() {
  if (!states::isIngamePlay) return;
  if (isPlay) {
    timer += eng::Time::delta_time();
    for (size_t i = 0; i < data.size(); ++i) {
      if (timer < static_cast<float>(data[i].first)) continue;
      const Entry e = data[i].second;
      data.erase(data.begin() + static_cast<std::ptrdiff_t>(i));
      if (data.empty()) isPlay = false;
      StartEntry(e);
      break;
    }
    return;
  }
  if (!isSkipping && Units::pool_enemy.empty() && killCount() >= targetKillCount) Next();
}

void Wave::StartEntry(const Entry& e) {
  if (e.hasCount && e.hasEnemy) Spawn(e.enemyId, e.interval, e.count);
  switch (e.alert) {
    case Alert::toast: Toast::Show("Watch out! A horde of zombies is coming!", ""); break;
    case Alert::showSkip: Hud::Show_btnNextWave(); break;
    case Alert::hideSkip: Hud::Hide_btnNextWave(); break;
    case Alert::none: break;
  }
}

void Wave::Spawn(int unitId, float interval, int targetCount) {
  game_object().add_component<Wave_generator>()->Init(unitId, interval, targetCount);
  if (json_enemy::category(unitId).find("boss") != std::string::npos) Sound::Playsfx("boss");
}

void Wave::Next() {
  StageManager::calls().anal_Tracking_endWave(userData::selectedMapId(), levelId);
  if (levelId + 1 < json_map::max_wave(userData::selectedMapId())) {
    ++levelId;
    Result::maxWave = levelId + 1;
    Set_wave();
    Sound::Playsfx("newWave");
    StageManager::calls().anal_Tracking_startWave(userData::selectedMapId(), levelId);
  } else {
    StageManager::Clear();
  }
  Pool::Reset();
}

eng::Task<void> Wave::Skip() {
  if (isSkipping) co_return;
  eng::Ref<Wave> self = ref_as<Wave>();
  isSkipping = true;
  const bool wasPlay = isPlay;
  isPlay = false;
  const int level = levelId;
  const int cost = level * 2 + 2;
  const int gems = co_await Resource::getValue("GEM");
  if (!self) co_return;
  bool paid = false;
  if (gems >= cost) paid = co_await Resource::Decrease("GEM", cost);
  if (!self) co_return;
  if (!paid) {
    Dialog::Show_alert(json::strUI(117));
    isPlay = wasPlay;
    isSkipping = false;
    co_return;
  }
  StageManager::set_coin(StageManager::coin() + level * 20 + 20);
  WaveLeft();
  isSkipping = false;
  Next();
  isPlay = true;
}

void Wave::WaveLeft() {
  for (const auto& [second, e] : data)
    if (e.hasCount && e.hasEnemy) Spawn(e.enemyId, 0.1f, e.count);
  leftCount = targetKillCount - killCount();
}

void Wave::End() {
  for (auto* g : game_object().get_components_in_children<Wave_generator>(true)) g->Stop();
  tr = {};
  anim = {};
  data.clear();
  timer = 0;
  targetKillCount = 0;
  _killCount = 0;
  isPlay = false;
  isSkipping = false;
  eng::Scene::main().destroy(this);
}

void Wave_generator::Init(int unitId, float i, int t) {
  targetUnitId = unitId;
  interval = i;
  targetCount = t;
  timer = 0;
  running_ = true;
  SpawnOne();
  // The routine's first step runs in the frame it starts.
  Tick();
}

void Wave_generator::Update() { Tick(); }

void Wave_generator::Tick() {
  if (!running_) return;
  if (targetCount <= 0) {
    Stop();
    return;
  }
  if (!states::isIngamePlay) return;
  timer += eng::Time::delta_time();
  const float scale = eng::Time::time_scale();
  // At a time scale of 0 nothing moves, spawns included: no interval divided by zero.
  if (scale <= 0) return;
  if (timer >= interval / scale) {
    SpawnOne();
    timer = 0;
  }
}

void Wave_generator::SpawnOne() {
  if (targetCount <= 0) {
    Stop();
    return;
  }
  --targetCount;
  Units::Make_newUnit(1, targetUnitId);
}

void Wave_generator::Stop() {
  running_ = false;
  if (!destroyed()) eng::Scene::main().destroy(this);
}

}  // namespace game
