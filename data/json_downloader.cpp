// The design table download: size query, cache or download per file, the parse step, and the retry
// notice when the tables cannot be had.
#include "data/json_downloader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <functional>
#include <memory>

#include "data/json.h"
#include "data/json_reading.h"
#include "data/prefs.h"
#include "kit/Dialog_notice.h"
#include "kit/config_sys.h"
#include "kit/debug.h"
#include "kit/settings.h"
#include "kit/states.h"
#include "kit/strs_system.h"
#include "kit/v.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/io/app_paths.h"
#include "platform/io/files.h"
#include "platform/io/prefs.h"
#include "platform/net/http.h"
#include "platform/ui/image.h"

namespace game {
namespace {

// Without a notice to answer (a broken scene), the pass tries again on its own after this long.
constexpr double kRetryWithoutNotice_s = 5;

std::string record_key(std::string_view key) { return std::string(json_downloader::kSizeRecordPrefix) + std::string(key); }

bool success(const eng::HttpResponse& r) { return r.ok && r.status >= 200 && r.status < 300; }

std::string failure_reason(const eng::HttpResponse& r) {
  if (!r.ok) return r.error.empty() ? std::string("request failed") : r.error;
  return "status " + std::to_string(r.status);
}

std::string url_of(std::string_view key) {
  for (auto& [k, url] : json_downloader::urls())
    if (k == key) return url;
  return {};
}

// Why `text` is not a JSON document the tables can take, or "" when it is one.
std::string json_error(const std::string& text) {
  if (!reading::depth_within(std::string_view(text), settings::table_max_depth))
    return "nested deeper than " + std::to_string(settings::table_max_depth) + " levels";
  if (nlohmann::json::accept(text)) return {};
  try {
    nlohmann::json doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    return e.what();
  }
  return "not a JSON document";
}

// Replaces the key's cache file with a body the tables' loaders accepted. The size record is the
// body's own size, so a record always vouches for the file beside it; a host that reports
// another size (or none) only means the next start downloads again.
// The cache can always be downloaded again, so it is replaced atomically (a temp file renamed
// over it) but not synced to disk like the save: a crash loses at most the new copy.
bool ReplaceFile(const std::string& path, const std::string& body) {
  const std::string temp = path + ".part";
  if (!eng::fs::write(temp, body)) {
    eng::fs::remove(temp);
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) eng::fs::remove(temp);
  return !ec;
}

void StoreCache(const std::string& key, const std::string& body) {
  const std::string path = json_downloader::GetSavePath(key);
  if (!ReplaceFile(path, body)) {
    // The earlier copy and its record are untouched, and still match each other.
    eng::Log::warn("table \"" + key + "\": could not update the cache file " + path);
    return;
  }
  prefs::Set_long(record_key(key), static_cast<int64_t>(body.size()));
}

bool held(std::string_view key) {
  for (const auto& d : json::downloads())
    if (d.first == key) return true;
  return false;
}

// Shows the notice and waits until the player asks to try again (or the notice goes away).
eng::Task<void> OfferRetry() {
  auto pressed = std::make_shared<bool>(false);
  const auto& texts = strs_system::network_error();
  Dialog_notice::Show_back_submit(texts[0], texts[1], [pressed] { *pressed = true; });
  if (!Dialog_notice::isShow()) {
    eng::Log::error("design tables: no notice to offer a retry on; trying again in " +
                    std::to_string(static_cast<int>(kRetryWithoutNotice_s)) + " s");
    co_await eng::wait_seconds_unscaled(kRetryWithoutNotice_s);
    co_return;
  }
  // Named, not a temporary in the co_await: GCC 12 mishandles those.
  eng::WaitUntil answered = eng::wait_until([pressed] { return *pressed || !Dialog_notice::isShow(); });
  co_await answered;
}

}  // namespace

// The download step lives with its downloader; json.cpp keeps the parse step.
eng::Task<void> json::get_online() {
  json_downloader* downloader = states::system_object().add_component<json_downloader>();
  co_await downloader->Load_online();
}

std::vector<std::pair<std::string, std::string>> json_downloader::urls() {
  std::string host = eng::App::setting("table-host");
  if (host.empty()) host = settings::table_host;
  while (!host.empty() && host.back() == '/') host.pop_back();
  std::vector<std::pair<std::string, std::string>> out;
  for (auto key : json::file_keys)
    out.emplace_back(std::string(key),
                     host + "/" + std::to_string(config_sys::version_id) + "_" + std::string(key) + ".json");
  return out;
}

eng::Task<bool> json_downloader::Load_online() {
  if (!started_) {
    started_ = true;
    start(Run());
  }
  eng::Completion<bool> done = done_;
  co_return co_await done;
}

eng::Task<void> json_downloader::Run() {
  while (!co_await GetJson()) {
    eng::Log::error("design tables: start-up cannot go on without them; offering a retry");
    co_await OfferRetry();
  }
  eng::prefs().flush();
  eng::Completion<bool> done = done_;
  eng::Scene::main().destroy(this);
  done.set(true);
}

eng::Task<bool> json_downloader::GetJson() {
  // Bodies downloaded in this pass; they replace the cache only once the loaders took them all.
  std::vector<std::pair<std::string, std::string>> fresh;
  for (const auto& [key, url] : urls()) {
    const int64_t size = co_await GetFileSize(url);
    const std::string record = record_key(key);
    if (!skip_cache_ && size > 1 && prefs::Is(record) && prefs::Get_long(record) == size) {
      if (auto cached = ReadCache(key)) {
        json::SetDownload(key, std::move(*cached));
        continue;
      }
    }
    if (auto body = co_await DownloadJson(key)) {
      fresh.emplace_back(key, *body);
      json::SetDownload(key, std::move(*body));
      continue;
    }
    // The host failed us: a complete copy from an earlier run will do.
    if (auto cached = ReadCache(key)) {
      debug::show("# table \"" + key + "\": using the cached copy");
      json::SetDownload(key, std::move(*cached));
    }
  }

  std::string missing;
  for (auto key : json::file_keys)
    if (!held(key)) missing += (missing.empty() ? "" : ", ") + std::string(key);
  if (!missing.empty()) {
    eng::Log::error("design tables: no text for " + missing + " (neither downloaded nor cached)");
    co_return false;
  }
  if (json::ParsingJson()) {
    for (const auto& [key, body] : fresh) StoreCache(key, body);
    skip_cache_ = false;
    co_return true;
  }
  // A body the loaders refused never reaches the cache, so the cache and its records stay as
  // they were and an offline start still has them. The retry downloads every file afresh.
  if (!fresh.empty()) eng::Log::warn("design tables: the downloaded files were refused; the cache is kept as it was");
  skip_cache_ = true;
  co_return false;
}

int64_t json_downloader::ParseContentLength(std::string_view text) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return -1;
  int64_t n = -1;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  return ec == std::errc() && end == text.data() + text.size() ? n : -1;
}

eng::Task<int64_t> json_downloader::GetFileSize(std::string url) {
  // A named callable, not a temporary inside the co_await: GCC 12 mishandles non-trivial
  // temporaries in a co_await's operand.
  std::function<void(std::function<void(eng::HttpResponse)>)> send = [url](std::function<void(eng::HttpResponse)> done) {
    // "identity": the length reported must be that of the plain file.
    eng::Http::send({.method = "HEAD",
                     .url = url,
                     .headers = {{"Accept-Encoding", "identity"}},
                     .connect_timeout_s = settings::table_connect_timeout_s,
                     .total_timeout_s = settings::table_head_timeout_s},
                    std::move(done));
  };
  eng::HttpResponse r = co_await eng::wait_callback<eng::HttpResponse>(std::move(send));
  if (!success(r)) {
    debug::show("# table size query failed: " + url + " (" + failure_reason(r) + ")");
    co_return -1;
  }
  auto it = r.headers.find("content-length");
  co_return it == r.headers.end() ? -1 : ParseContentLength(it->second);
}

eng::Task<std::optional<std::string>> json_downloader::DownloadJson(std::string key) {
  std::function<void(std::function<void(eng::HttpResponse)>)> send = [url = url_of(key)](std::function<void(eng::HttpResponse)> done) {
    eng::Http::send({.method = "GET",
                     .url = url,
                     .connect_timeout_s = settings::table_connect_timeout_s,
                     .total_timeout_s = settings::table_get_timeout_s,
                     .max_body_bytes = settings::table_max_bytes},
                    std::move(done));
  };
  eng::HttpResponse r = co_await eng::wait_callback<eng::HttpResponse>(std::move(send));
  std::string reason;
  if (!success(r))
    reason = failure_reason(r);
  else if (r.body.empty())
    reason = "empty body";
  else if (std::string why = json_error(r.body); !why.empty())
    reason = "not valid JSON: " + why;
  if (!reason.empty()) {
    debug::show("# error download key. " + key + " (" + reason + ")");
    co_return std::nullopt;
  }
  Set_progressbar(0);
  co_return std::move(r.body);
}

std::string json_downloader::GetSavePath(std::string_view key) {
  return eng::AppPaths::join(eng::AppPaths::data_dir(), std::string(key) + ".json");
}

std::optional<std::string> json_downloader::ReadCache(std::string_view key) {
  const std::string record = record_key(key);
  if (!prefs::Is(record)) return std::nullopt;
  const int64_t want = prefs::Get_long(record);
  const std::string path = GetSavePath(key);
  const int64_t have = eng::fs::file_size(path);
  if (have < 0) {
    eng::Log::warn("File not found: " + path);
    return std::nullopt;
  }
  if (have != want) {
    eng::Log::warn("table cache " + path + " holds " + std::to_string(have) + " bytes, not the " +
                   std::to_string(want) + " recorded; not used");
    return std::nullopt;
  }
  std::optional<std::string> text = eng::fs::read(path, settings::table_max_bytes);
  if (!text || static_cast<int64_t>(text->size()) != want) {
    eng::Log::warn("table cache " + path + " could not be read whole; not used");
    return std::nullopt;
  }
  // Not parsed here: only bodies the loaders took are cached, whole-file and size-checked, so the
  // parse step reads each table once. The cheap depth scan still guards a file changed on disk.
  if (!reading::depth_within(std::string_view(*text), settings::table_max_depth)) {
    eng::Log::warn("table cache " + path + " is nested too deep; not used");
    return std::nullopt;
  }
  return text;
}

void json_downloader::Set_progressbar(float) {
  eng::GameObject* ui = v::trUI();
  eng::GameObject* splash = ui ? ui->find("splash") : nullptr;
  eng::GameObject* bar = splash ? splash->find("progress/bar") : nullptr;
  auto* image = bar ? bar->get_component<eng::Image>() : nullptr;
  if (!image) return;
  const float share = static_cast<float>(json::downloads().size()) / json::file_keys.size();
  image->fill_amount = std::min(share, 1.0f);
}

}  // namespace game
