// Fetches the five design table files from the table host, keeps a cache of each, and hands them to
// the parse step; offers a retry when neither the host nor the cache can supply them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/task.h"

namespace game {

// Added to "_system" by json::get_online for the length of the download; removes itself once the
// tables are parsed. Main thread only; one request in flight at a time.
class json_downloader : public eng::Component {
 public:
  static constexpr std::string_view kSizeRecordPrefix = "last_size_json_";

  // Runs the download pass (once per component) and completes with true when the five files are
  // parsed and the title has been prepared. It does not complete with false: a pass that fails
  // shows a notice and tries again when the player asks.
  eng::Task<bool> Load_online();

  // Each file's address ("<host>/<version id>_<key>.json"), keys in fetch order; built on each read.
  // The host is `--table-host` when given, else the table host setting.
  static std::vector<std::pair<std::string, std::string>> urls();

  // One pass over the five files: size query, cache or download, then the parse step. True when the
  // tables were parsed; false (with a log line per missing file, or the parse step's own) otherwise.
  // Downloaded bodies replace the cache only after the parse step took them; a failed or odd size
  // query leaves the cache and its size records alone.
  eng::Task<bool> GetJson();

  // The size the host reports for `url` through a HEAD request; -1 when the request fails, the
  // status is not a success or "Content-Length" is missing or not a size.
  static eng::Task<int64_t> GetFileSize(std::string url);
  // "Content-Length" as a size: decimal digits only, within 64 bits; -1 for anything else.
  static int64_t ParseContentLength(std::string_view text);

  // The body of the key's file through a GET request, or nullopt (logged) when the request fails,
  // the status is not a success, the body is empty, over settings::table_max_bytes (the transfer
  // stops there), nested past settings::table_max_depth or not JSON. Moves the progress bar.
  static eng::Task<std::optional<std::string>> DownloadJson(std::string key);

  // The cache file of a key: "<key>.json" in the app's data folder.
  static std::string GetSavePath(std::string_view key);
  // The cached text of a key when its size record exists and the file on disk has that size.
  static std::optional<std::string> ReadCache(std::string_view key);

  // Sets the splash's progress bar to the share of files held so far; the argument is ignored.
  static void Set_progressbar(float progress);

  const char* type_name() const override { return "json_downloader"; }

 private:
  eng::Task<void> Run();

  bool started_ = false;
  // After a pass whose files the loaders refused: the next downloads every file, cache or not.
  bool skip_cache_ = false;
  eng::Completion<bool> done_;
};

}  // namespace game
