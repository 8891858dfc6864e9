// The design tables' parse step: dispatches the five downloaded files to the table loaders in a fixed
// order, and looks up the localised UI texts.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/task.h"

namespace game {

class json {
 public:
  // The five table files, in the order they are fetched and parsed.
  static constexpr std::array<std::string_view, 5> file_keys = {"wave", "strs", "news", "wave_units",
                                                                 "language"};

  // The download step (data/json_downloader): fetches the five files or reads their cache, runs the
  // parse step, and ends once the title is prepared. Called once, by the start-up chain.
  static eng::Task<void> get_online();

  // The downloaded texts by file key, in arrival order. A key handed in again replaces its text
  // and keeps its place.
  static void SetDownload(std::string key, std::string text);
  static const std::vector<std::pair<std::string, std::string>>& downloads();

  // Parses one file's text and hands it to its loaders. Unknown keys are ignored (true).
  // Returns false, after one log line naming the file and the reason, when the text is not JSON,
  // a section has the wrong shape, or a loader fails. The shapes of a file's sections are checked
  // before any of its loaders runs; a row that is not an object is logged and skipped, not a failure.
  static bool ParseFile(std::string_view key, std::string_view text);

  // The parse step: empties every table, then parses `downloads()` in stored order, stopping at the
  // first file that fails. Fails too when one of the five files is missing. On success runs the
  // after-parse hook (the title screen's preparation) once and returns true; on failure returns false
  // and does not run it, so the caller can offer a retry (which parses from empty tables again).
  static bool ParsingJson();

  // What runs after a successful parse step (the title screen's preparation).
  static void SetAfterParse(std::function<void()> fn);
  // Where the player's language code comes from (the save's system section); "en" until set.
  static void SetLanguageSource(std::function<std::string()> fn);
  // The player's language code; "en" for a code that is not one of the ten (logged once).
  static std::string language();

  // The UI text of a numeric id in the player's language; "" (logged once) for an id the table
  // lacks, and "" when the row lacks that language's column.
  static std::string strUI(int id);
  // The same by a text id ("knockback", "tip_3", stat keys).
  static std::string strUIs(std::string_view sId);

  // Forgets the downloads, the reported lookups and every table. The after-parse hook and the
  // language source are wiring, set once by start-up, and stay.
  static void Reset();
  // Empties every table (not the downloads or the hooks).
  static void ResetTables();
};

}  // namespace game
