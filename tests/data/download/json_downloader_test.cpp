// The design table download against a real local HTTP server: request order and headers, sizes and
// their records, the cache and its checks, the splash's progress bar, the parse step's place, and
// the notice with its retry when the tables cannot be had.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "data/json.h"
#include "data/json_downloader.h"
#include "data/json_reading.h"
#include "data/json_unit.h"
#include "data/prefs.h"
#include "kit/Dialog_notice.h"
#include "kit/config_sys.h"
#include "kit/settings.h"
#include "kit/strs_system.h"
#include "kit/v.h"
#include "platform/core/log.h"
#include "platform/io/app_paths.h"
#include "platform/io/files.h"
#include "platform/io/prefs.h"
#include "platform/res/resources.h"
#include "platform/ui/image.h"
#include "shell/Splash.h"
#include "tests/data/download/table_host.h"
#include "tests/kit/dialogs/game_ui.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

using game::json;
using game::json_downloader;
using test::TableFile;

namespace {

// Points the download step at a scripted local host and compares what it asked for with what it
// kept. The fixture opens a temporary data folder and preference store, aims the table settings at
// the host, and counts parses through a hook. A test sets the host's answers and any cache first,
// then drives either the whole step, with its parse, splash bar and retry notice, or one bare pass
// that just returns a result. It then reads the request log, the held texts, the cache files and
// the size records.
std::string record_of(const std::string& key) { return "last_size_json_" + key; }

// Run keeps its task in pass_, so a step can wait at the notice and go on later. Pass keeps its
// task local and adds its own downloader, so pending_at_parse_ says nothing about it.
class TableDownload : public testing::Test {
 protected:
  void SetUp() override {
    ui_ = std::make_unique<test::GameUi>();
    ASSERT_FALSE(dir_.path().empty());
    eng::AppPaths::set_data_dir(dir_.path());
    ASSERT_TRUE(eng::prefs().open(dir_.file("prefs.json")));
    // The version becomes the prefix of each requested file name, and the host's route matches
    // this number alone. Change both together, or every request is a 404.
    game::config_sys::version_id = 8390;
    ASSERT_TRUE(host_.start());
    // The base URL has no trailing slash, and the file name is appended directly to this setting.
    game::settings::table_host = host_.base_url() + "/";
    game::settings::table_connect_timeout_s = 2;
    game::settings::table_head_timeout_s = 2;
    game::settings::table_get_timeout_s = 2;
    // The state has to be noted during the parse, since the step is over once Run returns. A parse
    // that ran inside the get_online call itself would count as not pending, because pass_ is
    // assigned after that call.
    json::SetAfterParse([this] {
      ++parses_;
      pending_at_parse_ = pass_.valid() && !pass_.done();
      downloader_at_parse_ = downloader() != nullptr;
    });

    // The real splash, without the component that would start the whole start-up chain.
    eng::GameObject* splash = eng::Resources::instantiate("prefab/ui/splash", game::v::trUI());
    eng::Scene::main().destroy(splash->get_component<game::Splash>());
    eng::Scene::main().flush_destroys();
    eng::GameObject* bar = splash->find("progress/bar");
    bar_ = bar ? bar->get_component<eng::Image>() : nullptr;
    ASSERT_NE(bar_, nullptr) << "the splash has no image \"progress/bar\"";
    bar_->fill_amount = 1;  // not a value the pass sets, so its first move shows
  }
  // The release comes first, because a stalled handler otherwise sleeps for up to 1000 waits of 10
  // ms, about ten seconds. The task goes before the hook and the UI, so nothing is left running
  // that could use them.
  void TearDown() override {
    host_.release();
    pass_ = {};
    json::SetAfterParse(nullptr);
    ui_.reset();
    eng::AppPaths::set_data_dir("");
  }

  static json_downloader* downloader() {
    eng::GameObject* sys = game::v::trSystem();
    return sys ? sys->get_component<json_downloader>() : nullptr;
  }

  // Starts the download step and runs frames until it ends or `until` holds.
  bool Run(const std::function<bool()>& until = nullptr) {
    // A task that already exists is continued, not restarted. This lets a test stop at the notice,
    // press retry and call Run again on the same step; a test that wants a new step must clear
    // pass_ first.
    if (!pass_.valid()) pass_ = json::get_online();
    return test::frames_until([&] { return pass_.done() || (until && until()); });
  }
  // One download pass on its own (no retry, no start-up); nullopt when it did not end.
  static std::optional<bool> Pass() {
    auto* d = game::v::trSystem()->add_component<json_downloader>();
    auto pass = d->GetJson();
    const bool ended = test::frames_until([&] { return pass.done(); });
    std::optional<bool> result;
    // The result is read only from a finished task, so a pass that hangs gives nullopt instead of
    // being mistaken for a failed one, which gives false.
    if (ended) result = pass.result();
    eng::Scene::main().destroy(d);
    // Completes the removal now, so a following Pass in the same test does not find this
    // downloader still on the system object.
    eng::Scene::main().flush_destroys();
    return result;
  }
  // Run also returns true when the step ends, so the second check is what proves the step is still
  // waiting behind the notice.
  bool RunToNotice() { return Run([] { return game::Dialog_notice::isShow(); }) && !pass_.done(); }
  void PressRetry() {
    // A failed ASSERT here leaves only this helper; the calling test goes on and fails at its next
    // Run.
    eng::GameObject* ok = test::GameUi::ui("dialog_notice/layout/btns/btn_ok");
    ASSERT_NE(ok, nullptr);
    ui_->tap(ok);
  }

  // A complete cache of `key` from an earlier run: the file and a record of its size.
  void Cache(const std::string& key, const std::string& text) {
    ASSERT_TRUE(eng::fs::write(json_downloader::GetSavePath(key), text));
    // The record counts bytes and must equal the file's size, or the cache is not taken as
    // complete.
    game::prefs::Set_long(record_of(key), static_cast<int64_t>(text.size()));
  }
  // The placeholder is not valid table text, so a file that is not held cannot pass for one held
  // with an empty body.
  static std::string held(const std::string& key) {
    for (auto& [k, text] : json::downloads())
      if (k == key) return text;
    return "<not held>";
  }
  static std::string cached(const std::string& key) {
    return eng::fs::read(json_downloader::GetSavePath(key)).value_or("<no cache file>");
  }

  std::unique_ptr<test::GameUi> ui_;
  test::TempDir dir_;
  test::TableHost host_;
  // Lives across several Run calls; an empty task means that the next Run starts a new step.
  eng::Task<void> pass_;
  eng::Image* bar_ = nullptr;
  int parses_ = 0;
  bool pending_at_parse_ = false;
  bool downloader_at_parse_ = false;
};

}  // namespace

// The host logs requests as they arrive, so the exact list proves that no file's size query starts
// before the previous file's download was requested.
TEST_F(TableDownload, EachFileIsSizedThenDownloadedOneAfterAnotherInTheFixedOrder) {
  ASSERT_TRUE(Run());
  const std::vector<std::string> want = {
      "HEAD /8390_wave.json",       "GET /8390_wave.json",       "HEAD /8390_strs.json",
      "GET /8390_strs.json",        "HEAD /8390_news.json",      "GET /8390_news.json",
      "HEAD /8390_wave_units.json", "GET /8390_wave_units.json", "HEAD /8390_language.json",
      "GET /8390_language.json"};
  EXPECT_EQ(host_.seen_lines(), want);
  // The reported length is compared with sizes of uncompressed text, so the query must ask for an
  // unencoded answer; a compressed length would not match the record.
  for (auto& r : host_.seen())
    if (r.method == "HEAD") { EXPECT_EQ(r.accept_encoding, "identity") << r.path; }
  std::vector<std::string> order;
  for (auto& [key, text] : json::downloads()) order.push_back(key);
  EXPECT_EQ(order, (std::vector<std::string>{"wave", "strs", "news", "wave_units", "language"}));
}

TEST_F(TableDownload, TheTablesAreParsedOnceBeforeTheDownloadStepCompletesAndTheDownloaderThenGoes) {
  ASSERT_TRUE(Run());
  EXPECT_EQ(parses_, 1);
  EXPECT_TRUE(pending_at_parse_) << "the step completed before the parse";
  EXPECT_TRUE(downloader_at_parse_);
  // The downloader's removal is queued, so it has to be carried out before looking for it.
  eng::Scene::main().flush_destroys();
  EXPECT_EQ(downloader(), nullptr) << "the downloader stayed on \"_system\"";
}

TEST_F(TableDownload, TheProgressBarShowsTheShareHeldBeforeEachDownloadedFileIsAdded) {
  std::vector<float> shown{bar_->fill_amount};
  pass_ = json::get_online();
  ASSERT_TRUE(test::frames_until([&] {
    // Sampled once per frame and kept only on change, so the list does not depend on how many
    // frames a download takes.
    if (bar_->fill_amount != shown.back()) shown.push_back(bar_->fill_amount);
    return pass_.done();
  }));
  EXPECT_EQ(shown, (std::vector<float>{1, 0, 0.2f, 0.4f, 0.6f, 0.8f}));
}

TEST_F(TableDownload, DownloadedFilesAreCachedWithTheirSizeRecorded) {
  host_.set("strs", {.body = R"({"config": []})"});
  ASSERT_TRUE(Run());
  EXPECT_EQ(cached("strs"), R"({"config": []})");
  // The text {"config": []} is 14 bytes long; the host's default for wave, [], is 2.
  EXPECT_EQ(game::prefs::Get_long(record_of("strs")), 14);
  EXPECT_EQ(cached("wave"), "[]");
  EXPECT_EQ(game::prefs::Get_long(record_of("wave")), 2);
}

// Minus one stands for an unknown size and is distinct from a genuine 0. The largest 64-bit value
// is accepted and the next one up is refused, not wrapped; signs, spaces and trailing characters
// refuse the whole text.
TEST(ContentLength, ReadsAsASizeOnlyWhenItIsPlainDecimalDigitsWithin64Bits) {
  const struct {
    const char* text;
    int64_t want;
  } cases[] = {
      {"0", 0},   {"1", 1},     {"130498", 130498}, {"9223372036854775807", INT64_MAX},
      {"", -1},   {"abc", -1},  {"12a", -1},        {"-5", -1},
      {"+5", -1}, {"1 2", -1},  {"1.5", -1},        {"9223372036854775808", -1},
  };
  for (auto& c : cases) EXPECT_EQ(json_downloader::ParseContentLength(c.text), c.want) << '"' << c.text << '"';
}

// The text [1, 2, 3] gives 9. A chunked answer has no length, a 500 is not trusted for one, and
// the host answers 404 for a key it does not hold.
TEST_F(TableDownload, TheSizeQueryGivesTheReportedLengthOrMinusOne) {
  host_.set("wave", {.body = "[1, 2, 3]"});
  host_.set("strs", {.body = "{}", .no_length = true});
  host_.set("news", {.body = "{}", .status = 500});
  const struct {
    std::string url;
    int64_t want;
  } cases[] = {
      {host_.base_url() + "/8390_wave.json", 9},
      {host_.base_url() + "/8390_strs.json", -1},
      {host_.base_url() + "/8390_news.json", -1},
      {host_.base_url() + "/8390_missing.json", -1},
  };
  for (auto& c : cases) {
    auto size = json_downloader::GetFileSize(c.url);
    ASSERT_TRUE(test::frames_until([&] { return size.done(); }));
    EXPECT_EQ(size.result(), c.want) << c.url;
  }
}

// The size query only decides whether the cache can be used. What gets recorded is the length of
// the body that was stored, so a wrong, missing or failed answer cannot make a record that
// disagrees with its file.
TEST_F(TableDownload, TheSizeRecordOfACachedBodyIsItsOwnSizeWhateverTheSizeQuerySaid) {
  const struct {
    const char* name;
    TableFile news;
    bool recorded;
  } cases[] = {
      {"a reported size that is the body's", {.body = R"({"news": []})"}, true},
      {"no Content-Length", {.body = R"({"news": []})", .no_length = true}, true},
      {"a reported size of 1", {.body = "{}", .head_body = "x"}, true},
      {"a reported size of 0", {.body = R"({"news": []})", .head_body = ""}, true},
      {"a reported size that is not the body's", {.body = R"({"news": []})", .head_body = "{}"}, true},
      {"a failed size query", {.body = R"({"news": []})", .head_status = 500}, true},
      {"an empty body", {.body = "", .head_body = "{\"news\":1}"}, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, the record left by the previous case could match the reported size, and the
    // file would come from the cache with no download to examine.
    game::prefs::Del(record_of("news"));
    host_.set("news", c.news);
    // Only the end of the pass is required, since the case with an empty body has no usable text
    // for news.
    ASSERT_TRUE(Pass().has_value());
    EXPECT_EQ(game::prefs::Is(record_of("news")), c.recorded);
    if (c.recorded) {
      EXPECT_EQ(game::prefs::Get_long(record_of("news")), static_cast<int64_t>(c.news.body.size()));
      EXPECT_EQ(cached("news"), c.news.body);
    }
  }
}

TEST_F(TableDownload, AFileWhoseSizeMatchesItsRecordIsReadFromACompleteCacheWithoutDownloading) {
  const std::string old_text = R"({"config": [], "shop": []})";
  Cache("strs", old_text);
  // The 26 spaces matter only for their count: they make the size query report the length of
  // old_text, which is also the record. The body differs, so a download made by mistake would show
  // in the held text.
  host_.set("strs", {.body = "{\"shop\": []}", .head_body = std::string(old_text.size(), ' ')});
  std::vector<float> shown{bar_->fill_amount};
  pass_ = json::get_online();
  ASSERT_TRUE(test::frames_until([&] {
    if (bar_->fill_amount != shown.back()) shown.push_back(bar_->fill_amount);
    return pass_.done();
  }));
  EXPECT_EQ(host_.count("HEAD", "strs"), 1);
  EXPECT_EQ(host_.count("GET", "strs"), 0) << "a cached file was downloaded";
  EXPECT_EQ(held("strs"), old_text);
  EXPECT_EQ(parses_, 1);
  // Only the four downloads move the bar; the cached file is counted among those held.
  EXPECT_EQ(shown, (std::vector<float>{1, 0, 0.4f, 0.6f, 0.8f}));
}

// In both cases the reported size and the record agree at 14, so the cache is chosen first. The
// file on disk then fails its own check, being absent or 2 bytes long, and the pass falls back to
// a download.
TEST_F(TableDownload, ACachedFileThatIsGoneOrNotItsRecordedSizeIsDownloadedInstead) {
  const std::string fresh = R"({"config": []})";
  const struct {
    const char* name;
    std::optional<std::string> on_disk;  // nullopt: no file
    const char* warning;
  } cases[] = {
      {"the file is gone", std::nullopt, "File not found: "},
      {"the file is shorter than its record", std::string("{}"), "not the 14 recorded"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case wrote a good file, so each case clears the disk before laying out its own.
    eng::fs::remove(json_downloader::GetSavePath("strs"));
    if (c.on_disk) { ASSERT_TRUE(eng::fs::write(json_downloader::GetSavePath("strs"), *c.on_disk)); }
    game::prefs::Set_long(record_of("strs"), static_cast<int64_t>(fresh.size()));
    host_.set("strs", {.body = fresh});
    test::LogCapture log;
    EXPECT_EQ(Pass(), std::optional<bool>(true));
    EXPECT_TRUE(log.has({c.warning})) << log.dump();
    EXPECT_EQ(held("strs"), fresh);
    EXPECT_EQ(cached("strs"), fresh);
  }
  // The host's log runs across both cases, so this is one download for each.
  EXPECT_EQ(host_.count("GET", "strs"), 2);
}

TEST_F(TableDownload, AStalledSizeQueryTimesOutAndTheFileIsStillDownloaded) {
  // The host holds the query back until teardown, so this short limit is what ends it. The size is
  // then unknown, which leads to a download and not to an error.
  game::settings::table_head_timeout_s = 0.2;
  host_.set("news", {.body = "{}", .stall_head = true});
  ASSERT_TRUE(Run());
  EXPECT_EQ(parses_, 1);
  EXPECT_EQ(host_.count("GET", "news"), 1);
  EXPECT_EQ(game::prefs::Get_long(record_of("news")), 2) << "the record is the cached body's size";
}

// One way for the strs download to fail, shared by the tests with and without a cached copy.
struct FailedFile {
  const char* name;
  TableFile strs;
  const char* logged;  // what the log says about it
};

// The slow entry gets no answer until the host is released, so a test that uses this table should
// shorten the download time-out first.
const FailedFile kFailedFiles[] = {
    {"status 500", {.body = "{}", .status = 500}, "status 500"},
    {"an empty body", {.body = ""}, "empty body"},
    {"a download slower than its time-out", {.body = "{}", .slow_get = true}, "timeout"},
    {"a body that is not JSON", {.body = "{\"config\": ["}, "not valid JSON"},
};

TEST_F(TableDownload, AFailedDownloadUsesTheCompleteCachedCopyAndLeavesItAsItWas) {
  game::settings::table_get_timeout_s = 0.3;
  // This text is 25 bytes, while the failing answers report no size, 0, 2 and 12. None matches the
  // record, so each case really attempts the download before it turns to the cache.
  const std::string good = R"({"config": [], "map": []})";
  for (auto& c : kFailedFiles) {
    SCOPED_TRACE(c.name);
    json::Reset();
    Cache("strs", good);
    host_.set("strs", c.strs);
    test::LogCapture log;
    // The pass still succeeds, because a complete cached copy counts as having the table.
    EXPECT_EQ(Pass(), std::optional<bool>(true));
    EXPECT_EQ(held("strs"), good);
    EXPECT_EQ(cached("strs"), good) << "a failed download touched the cache";
    EXPECT_EQ(game::prefs::Get_long(record_of("strs")), static_cast<int64_t>(good.size()));
    EXPECT_TRUE(log.has({"# error download key. strs", c.logged})) << log.dump();
  }
}

TEST_F(TableDownload, WithNeitherADownloadNorACacheANoticeOffersARetryThatCompletesStartUp) {
  game::settings::table_get_timeout_s = 0.3;
  for (auto& c : kFailedFiles) {
    SCOPED_TRACE(c.name);
    json::Reset();
    parses_ = 0;
    // Record and file both go, so no part of an earlier case can serve as a fallback.
    game::prefs::Del(record_of("strs"));
    eng::fs::remove(json_downloader::GetSavePath("strs"));
    host_.set("strs", c.strs);
    test::LogCapture log;
    ASSERT_TRUE(RunToNotice()) << "no notice; the splash would wait silently";
    EXPECT_EQ(parses_, 0);
    EXPECT_EQ(game::Dialog_notice::t_desc->text(), game::strs_system::network_error()[1]);
    EXPECT_TRUE(log.has({"# error download key. strs", c.logged})) << log.dump();
    EXPECT_TRUE(log.has({"no text for strs"})) << log.dump();
    EXPECT_EQ(cached("strs"), "<no cache file>");

    host_.set("strs", {.body = "{}"});
    PressRetry();
    // Continues the step that was waiting at the notice; the retry does not need a new call to
    // get_online.
    ASSERT_TRUE(Run());
    EXPECT_EQ(parses_, 1);
    EXPECT_FALSE(game::Dialog_notice::isShow());
    // Run reuses a valid task even when it is finished, so without this the next case would return
    // at once without downloading.
    pass_ = {};
    eng::Scene::main().flush_destroys();
  }
}

// An empty array is well-formed JSON, so the download check passes it and the refusal comes from
// the loader, which wants an object for strs.
TEST_F(TableDownload, AFileTheLoadersRejectTakesTheRetryPathAndTheLogNamesItAndWhy) {
  host_.set("strs", {.body = "[]"});
  test::LogCapture log;
  ASSERT_TRUE(RunToNotice());
  EXPECT_EQ(parses_, 0);
  EXPECT_TRUE(log.has({"strs", "expected an object of sections"})) << log.dump();
  // wave arrived intact before strs, yet it has no record: caching waits until the loaders have
  // accepted the tables.
  EXPECT_FALSE(game::prefs::Is(record_of("wave"))) << "nothing the loaders refused was cached";
  EXPECT_EQ(cached("strs"), "<no cache file>");

  host_.set("strs", {.body = "{}"});
  PressRetry();
  ASSERT_TRUE(Run());
  EXPECT_EQ(parses_, 1);
  // One download before the notice and one after it, as the refused round left nothing in the
  // cache to reuse.
  EXPECT_EQ(host_.count("GET", "wave"), 2) << "the retry did not fetch afresh";
}

TEST_F(TableDownload, TheDefaultHostIsTheShippedTablesFolder) {
  // Undoes the fixture's host setting, so the tables come from the default location and the local
  // host should see no request.
  game::settings::Reset();
  ASSERT_TRUE(Run());
  EXPECT_EQ(parses_, 1);
  EXPECT_TRUE(host_.seen().empty());
  for (auto key : json::file_keys) {
    const std::string k(key);
    const std::string shipped = std::string(GAME_ASSETS_DIR) + "/tables/8390_" + k + ".json";
    // The two placeholders differ, so a table missing on both sides still fails the comparison.
    EXPECT_EQ(held(k), eng::fs::read(shipped).value_or("<unreadable>")) << k;
    EXPECT_EQ(game::prefs::Get_long(record_of(k)), eng::fs::file_size(shipped)) << k;
  }
  EXPECT_FALSE(game::json_unit::data().empty());
}

// A host that misbehaves: every answer below is refused or kept out of the cache, the good cache
// and its records survive, and an offline start afterwards still has every table.
TEST_F(TableDownload, AMisbehavingHostNeverReplacesAGoodCacheAndAnOfflineStartAfterwardsHasTheTables) {
  // The cap is 262,144 bytes. The padded body has 307,214 and is over it, while the deep one has
  // 100,014 and stays under, so that one is refused for its nesting and not its size.
  game::settings::table_max_bytes = 256 * 1024;
  const std::string deep = "{\"config\": [" + std::string(50000, '[') + std::string(50000, ']') + "]}";
  const struct {
    const char* name;
    TableFile strs;
    const char* logged;
  } cases[] = {
      {"a cell 50,000 arrays deep", {.body = deep}, "nested deeper than"},
      {"a wrong top-level type", {.body = "[]"}, "expected an object of sections"},
      {"a section that is not rows", {.body = R"({"config": 5})"}, "is not an array of rows"},
      {"a body past the size cap", {.body = "{\"config\": [" + std::string(300 * 1024, ' ') + "]}"}, "size cap"},
      {"a failed size query and a failed download", {.body = "{}", .status = 500, .head_status = 503}, "status 500"},
      {"a size query with a wrong length and a refused body",
       {.body = "[1]", .head_body = std::string(40, ' ')},
       "expected an object of sections"},
  };
  const std::string good = R"({"config": [], "map": []})";
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    json::Reset();
    // The previous case left every file answering 500, so all are restored first; strs then gets
    // its good text, which this loop would otherwise overwrite.
    for (auto& [key, text] : test::TableHost::minimal_texts()) host_.set(key, {.body = text});
    host_.set("strs", {.body = good});
    ASSERT_EQ(Pass(), std::optional<bool>(true));
    ASSERT_EQ(cached("strs"), good);
    // None of the lengths reported from here on equals the 25 recorded bytes, so the bad body is
    // really requested instead of being skipped in favour of the cache.
    host_.set("strs", c.strs);
    test::LogCapture log;
    ASSERT_TRUE(Pass().has_value()) << "the pass ended";
    EXPECT_TRUE(log.has({c.logged})) << log.dump();
    EXPECT_EQ(cached("strs"), good) << "the good cache was replaced";
    EXPECT_EQ(game::prefs::Get_long(record_of("strs")), static_cast<int64_t>(good.size()));

    // Offline: every request fails, and the cache alone carries the start.
    for (auto& [key, text] : test::TableHost::minimal_texts()) host_.set(key, {.body = text, .status = 500});
    // Drops the texts held from the pass before, so what is held afterwards comes from this
    // offline pass.
    json::Reset();
    EXPECT_EQ(Pass(), std::optional<bool>(true)) << "an offline start has its tables";
    EXPECT_EQ(held("strs"), good);
  }
  // The fixture does not set the size cap, so the lowered value would carry over into later tests.
  game::settings::Reset();
}

TEST(TableCells, ACellNestedPastTheLimitReadsAsEmptyInsteadOfRecursingWithoutBound) {
  nlohmann::json cell = nlohmann::json::array();
  // Each turn wraps the previous value in one more array, which ends 10,001 levels deep without
  // any recursion here.
  for (int i = 0; i < 10000; ++i) cell = nlohmann::json::array({std::move(cell)});
  test::LogCapture log;
  EXPECT_EQ(game::reading::value_text(cell), "");
  EXPECT_TRUE(log.has({"nests deeper"})) << log.dump();
  // Ordinary nesting still comes back as its compact JSON text, so the limit does not affect
  // normal cells.
  EXPECT_EQ(game::reading::value_text(nlohmann::json::parse("[[1],[2]]")), "[[1],[2]]");
}
