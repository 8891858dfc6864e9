// The leaderboards on the game-backend service: posts, fetches, removals and the start-up.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/core/task.h"

namespace game {

class nanoo_rank {
 public:
  using Record = std::map<std::string, std::string>;
  using Top = std::map<int, Record>;

  // The main board: the score under the current nickname with the extra data "leader_age_country".
  // Counts a backend call. True when the service took it.
  static eng::Task<bool> Post_score(std::int64_t score);
  // The backend-call counter, read after its own count.
  static eng::Task<bool> Post_call();
  // The counters' boards; each counts a call, and is skipped (false, nothing sent) while its
  // counter is at its floor: diamonds used 0, diamonds acquired 10, play time 0.
  static eng::Task<bool> Post_dia_usage();
  static eng::Task<bool> Post_dia_acquisition();
  static eng::Task<bool> Post_playtime();

  // Rows [0, maxCount) of the main board keyed by rank; nullopt when the call failed (an empty
  // board is an empty map). Counts a call.
  static eng::Task<std::optional<Top>> GetRank_total(int maxCount);
  // The player's main-board record; an empty map when the board holds none, nullopt when the call
  // failed. Counts a call.
  static eng::Task<std::optional<Record>> GetRank_personal();

  // Deletes `recordId` from one board without waiting for the answer, which is only logged.
  static eng::Task<void> Remove_player_fromLeaderboard(std::string recordId);
  static eng::Task<void> Remove_player_fromLeaderboard_dia_acquisition(std::string recordId);
  static eng::Task<void> Remove_player_fromLeaderboard_dia_usage(std::string recordId);
  static eng::Task<void> Remove_player_fromLeaderboard_playtime(std::string recordId);
  // `recordId`'s records off the main, diamonds-acquired, diamonds-used and play-time boards.
  static eng::Task<void> Remove_player(std::string recordId);

  // The leaderboard start-up from the title: awaits Load.
  static eng::Task<void> Init();
  // Reads the cached lists; on a store that never held the own record posts the stored best
  // (through Rank.SendScore, nothing while it is 0) and the three counters; refills a list that is
  // empty or older than the refresh period; attaches the nickname field.
  static eng::Task<void> Load();

  // The extra data of a main-board post.
  static std::string ExtraData_main();
  // A score from the service as the caches hold it: a whole number in decimal.
  static std::string ScoreText(double score);
};

}  // namespace game
