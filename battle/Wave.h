// The waves of one battle: the current wave's entries from the wave table start on their second,
// each through a spawner; a wave ends when every entry has started, the field is clear and its
// kills are met; after the map's last wave the battle is won. A wave can be skipped for gems.
#pragma once
#include <utility>
#include <vector>

#include "data/json_reading.h"
#include "platform/core/object.h"
#include "platform/core/task.h"

namespace game {

class Wave : public eng::Component {
 public:
  // What the entry's "alert" text asks for when the entry starts.
  enum class Alert { none, toast, showSkip, hideSkip };
  // A wave table entry, read once when its wave starts.
  struct Entry {
    bool hasCount = false;  // "count" is not empty
    int count = 0;
    float interval = 0;
    // The enemy its wave unit is on the map being played; hasEnemy false when it names none.
    bool hasEnemy = false;
    int enemyId = 0;
    Alert alert = Alert::none;

    static Entry Read(const Record& rec, int mapId);
  };

  eng::Ref<eng::GameObject> tr;
  eng::Ref<eng::Component> anim;
  int levelId = 0;
  // The entries not yet started, by second, in table order.
  std::vector<std::pair<int, Entry>> data;
  float timer = 0;
  bool isPlay = false;
  int targetKillCount = 0;
  int _killCount = 0;
  int leftCount = 0;
  // A skip is waiting for its payment: the wave neither starts entries nor ends meanwhile.
  bool isSkipping = false;

  void New();
  void Next();
  // Skips the current wave for gems: spawns what is left, pays coins and moves on one wave.
  // Refused while another skip runs or the gems are short.
  eng::Task<void> Skip();
  void End();

  int cost_skipWave() const { return levelId * 2 + 2; }
  int killCount() const { return _killCount; }
  void set_killCount(int k);
  void Pause() { isPlay = false; }
  void Resume() { isPlay = true; }

  void Update() override;
  const char* type_name() const override { return "Wave"; }

  // The enemy wave unit `waveUnitId` is on map `mapId`; 0 and false when it names none.
  static bool EnemyOf(int waveUnitId, int mapId, int& enemyId);

 private:
  void Set_wave();
  void StartEntry(const Entry& e);
  void Spawn(int unitId, float interval, int targetCount);
  void WaveLeft();
};

// One entry's spawner: an enemy at once, then one every interval.
class Wave_generator : public eng::Component {
 public:
  int targetUnitId = 0;
  float interval = 0;
  int targetCount = 0;
  float timer = 0;

  void Init(int unitId, float i, int t);
  void Update() override;
  void Stop();
  const char* type_name() const override { return "Wave_generator"; }

 private:
  void Tick();
  void SpawnOne();
  bool running_ = false;
};

}  // namespace game
