// The save text: its sections and date forms, the packed form as other tools read it, the texts
// that are refused whole, and the local file's writes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/compressor.h"
#include "data/userData_defaultValues.h"
#include "platform/io/base64.h"
#include "platform/io/gzip.h"
#include "tests/data/save/save_harness.h"
#include "tests/support/shell.h"

using namespace game;
using save_test::SaveTest;
using save_test::utc;

namespace {

// Fills the process-wide userData maps, writes them out as text and reads them back.
// MakeStoredData gives the packed text behind PREFIX, Decompress turns that into plain text, and
// MakeLoadData parses plain text back into the same maps. Because the maps are shared, a test that
// changes them and needs the old state takes a Model snapshot first and compares afterwards. Parse
// failures are observed through the alerts list, file failures through the log history.
class SaveText : public SaveTest {
 protected:
  static std::string fixture(const char* name) {
    // Uses EXPECT because ASSERT cannot return from a function that returns a string; a missing
    // fixture is reported by name and the test goes on with an empty text.
    auto text = eng::fs::read(std::string(GAME_FIXTURES_DIR) + "/save/" + name);
    EXPECT_TRUE(text) << name;
    return text.value_or("");
  }
  // Members are copies, so a snapshot keeps its contents when userData is later reset or loaded
  // over.
  struct Model {
    Section sys, outgame;
    Sections ingame;
    Stamps stamps;
    bool operator==(const Model&) const = default;
  };
  static Model model() {
    return {userData::data_sys, userData::data_outgame, userData::data_ingame, userData::data_timestamp};
  }
  // A tick is 100 ns, so 1234567 ticks are .1234567 s and 5000000 are .5 s. The zone flag is set
  // last and overrides whatever from() chose.
  static StampTime stamp(DateTime t, int64_t ticks, bool utc_zone) {
    StampTime s = StampTime::from(t);
    s.time += StampTime::Ticks{ticks};
    s.utc = utc_zone;
    return s;
  }
  // Every section, awkward characters and both kinds of date-time.
  static void awkward_model() {
    small_model("awkward");
    userData::data_sys["LANGUAGE"] = "kr";
    // The space after \x01 matters: an "e" directly behind it would be read as another hex digit
    // of the escape.
    userData::data_outgame["NICK"] = "따옴표 \"quoted\" \\ back\nline\ttab \x01 end";
    userData::data_outgame["EMOJI"] = "😀 é 漢";
    userData::data_ingame["1"] = {{"tech_0", "12.20250308120000"}, {"buff_hp", "7"}};
    // A leader without entries has to survive as an empty object rather than vanish.
    userData::data_ingame["2"] = {};
    // Assigning the whole map leaves exactly these six stamps, the ones the Python test later
    // checks by text.
    userData::data_timestamp = {
        {"UTC", stamp(utc(2025, 3, 8, 12), 0, true)},
        {"FRACTION_7", stamp(utc(2025, 3, 8, 23, 59, 59), 1234567, true)},
        {"FRACTION_1", stamp(utc(2025, 3, 8), 5000000, true)},
        {"NO_ZONE", stamp(utc(2024, 2, 29, 23, 59, 59), 0, false)},
        {"NO_ZONE_TICK", stamp(utc(2024, 2, 29), 1, false)},
        {"MIN", StampTime::min()},
    };
  }
};

TEST_F(SaveText, AFullModelComesBackEqualThroughTheStoredForm) {
  awkward_model();
  const Model before = model();
  const std::string stored = nanoo_data::MakeStoredData();
  ASSERT_TRUE(stored.starts_with(nanoo_data::PREFIX));
  // Reset comes between packing and loading so that equality must come from the text and not from
  // maps left in place.
  userData::Reset();
  ASSERT_TRUE(nanoo_data::MakeLoadData(nanoo_data::Decompress(stored)));
  EXPECT_TRUE(model() == before);
  EXPECT_TRUE(alerts.empty());

  // The late-game fixture is written in the same canonical form the model writes.
  const std::string late = fixture("late_game.txt");
  ASSERT_TRUE(nanoo_data::MakeLoadData(late));
  // This compares bytes, so the fixture must keep the writer's section order, key order and
  // escaping; a reformatted fixture fails even if its data is the same.
  EXPECT_EQ(nanoo_data::getMakeSaveData(), late);
}

TEST_F(SaveText, ANewSectionKeepsTheOrderOfItsDefaultsAndTheTextRoundTripsByteForByte) {
  userData::data_sys = userData_sys::getSysDefaultData();
  userData::data_outgame = userData_outgame::getDefault();
  userData::data_ingame = {{"0", userData_defaultValues::getLeaderDefaultData()}};
  userData::set_loaded(true);
  const std::string text = nanoo_data::getMakeSaveData();
  // rfind with position 0 can match only at the very start, so 0 means "starts with" and anything
  // else gives npos.
  EXPECT_EQ(text.rfind("data_sys@{\"PLAY_TIME\":\"0\",\"PLAY_COUNT\":\"0\",\"TOTAL_KILL_COUNT\"", 0), 0u)
      << text.substr(0, 80);
  std::vector<std::string> keys;
  for (const auto& [k, v] : userData::data_sys) keys.push_back(k);
  std::vector<std::string> defaults;
  for (const auto& [k, v] : userData_sys::getSysDefaultData()) defaults.push_back(k);
  // Compared as vectors, since the order of the keys is what counts here.
  EXPECT_EQ(keys, defaults);
  // A value changed in place keeps its key's position; a new key goes last.
  userData::data_sys.insert_or_assign("PLAY_COUNT", "3");
  userData::data_sys.insert_or_assign("zz_new", "1");
  const std::string changed = nanoo_data::getMakeSaveData();
  ASSERT_TRUE(nanoo_data::MakeLoadData(changed));
  // Writing again after a load gives the same bytes only if the parser keeps the order of the
  // text, including zz_new at the end.
  EXPECT_EQ(nanoo_data::getMakeSaveData(), changed);
  EXPECT_NE(changed.find("\"PLAY_TIME\":\"0\",\"PLAY_COUNT\":\"3\""), std::string::npos);
}

TEST_F(SaveText, PythonsGzipBase64AndJsonModulesReadTheStoredForm) {
  awkward_model();
  const std::string in = dir.file("stored.txt"), out = dir.file("sections.json");
  ASSERT_TRUE(eng::fs::write(in, nanoo_data::MakeStoredData()));
  const std::string script = std::string(GAME_FIXTURES_DIR) + "/save/read_save.py";
  ASSERT_EQ(test::run_shell("python3 " + test::shell_quote(script) + " " + test::shell_quote(in) + " " +
                            test::shell_quote(out)),
            0);
  // With exceptions off, a missing or malformed output becomes a discarded value, which the
  // is_object check below turns into a test failure instead of a throw.
  const nlohmann::json j = nlohmann::json::parse(eng::fs::read(out).value_or(""), nullptr, false);
  ASSERT_TRUE(j.is_object());
  // The four data sections plus the summary.
  EXPECT_EQ(j.size(), 5u);
  // Copied into a sorted map because the JSON object does not keep the section's insertion order;
  // only keys and values are compared.
  const std::map<std::string, std::string> sys(userData::data_sys.begin(), userData::data_sys.end());
  EXPECT_EQ((j["data_sys"].get<std::map<std::string, std::string>>()), sys);
  EXPECT_EQ(j["data_outgame"]["NICK"], userData::data_outgame.at("NICK"));
  EXPECT_EQ(j["data_outgame"]["EMOJI"], "😀 é 漢");
  EXPECT_EQ(j["data_ingame"]["1"]["tech_0"], "12.20250308120000");
  // is_object is needed beside empty, because a JSON null also counts as empty.
  EXPECT_TRUE(j["data_ingame"]["2"].is_object() && j["data_ingame"]["2"].empty());
  // Z is written only for stamps marked UTC, and trailing zeros of the fraction are dropped:
  // 5000000 ticks become .5, while a single tick needs all seven digits.
  const std::pair<const char*, const char*> dates[] = {
      {"UTC", "2025-03-08T12:00:00Z"},          {"FRACTION_7", "2025-03-08T23:59:59.1234567Z"},
      {"FRACTION_1", "2025-03-08T00:00:00.5Z"}, {"NO_ZONE", "2024-02-29T23:59:59"},
      {"NO_ZONE_TICK", "2024-02-29T00:00:00.0000001"}, {"MIN", "0001-01-01T00:00:00"},
  };
  for (const auto& [key, text] : dates) EXPECT_EQ(j["data_timestamp"][key], text) << key;
  EXPECT_EQ(j["summary"], nlohmann::json({{"diamond", 10}}));
}

TEST_F(SaveText, PackingIsLosslessAndAPlainTextPassesUnchanged) {
  for (const std::string& text : {std::string(), std::string("data_sys@{}"), std::string("한글 #@|||"),
                                 std::string(100000, 'x')}) {
    // CompressString returns the packed part alone, so the prefix that Decompress recognises is
    // added here.
    const std::string stored = std::string(nanoo_data::PREFIX) + compressor::CompressString(text);
    EXPECT_EQ(nanoo_data::Decompress(stored), text);
    // The stored form must stay on one line, even for the long text, where a wrapping base64
    // encoder would insert breaks.
    EXPECT_EQ(stored.find_first_of("\r\n"), std::string::npos);
  }
  EXPECT_EQ(nanoo_data::Decompress("data_sys@{}#x@{}"), "data_sys@{}#x@{}");
}

TEST_F(SaveText, ADamagedTruncatedOrOversizedTextIsRefusedWholeWithTheAlert) {
  // Sections are joined by # and each name is split from its JSON by @; the cases below are
  // assembled from these pieces.
  const std::string good_sys = R"(data_sys@{"LANGUAGE":"en"})";
  const std::string good_out = R"(data_outgame@{"MAPS":"0*0"})";
  const std::string good_in = R"(data_ingame@{"0":{"levelId":"1"}})";
  const std::string good = good_sys + "#" + good_out + "#" + good_in;
  const std::string stored_good = std::string(nanoo_data::PREFIX) + compressor::CompressString(good);
  // 12u << 20 is 12,582,912 spaces, which gzip shrinks to a tiny fraction, so the stored size
  // gives no hint of the inflated size.
  const std::string bomb = std::string(nanoo_data::PREFIX) +
                           eng::base64::encode(eng::gzip::compress(good + "#pad@" + std::string(12u << 20, ' ')));
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"two sections", good_sys + "#" + good_out},
      {"a part without @", good + "#data_timestamp"},
      {"broken JSON", good_sys + "#" + R"(data_outgame@{"MAPS":"0*0")" + "#" + good_in},
      {"a number value", R"(data_sys@{"PLAY_TIME":5})" + std::string("#") + good_out + "#" + good_in},
      {"a leader that is not an object", good_sys + "#" + good_out + R"(#data_ingame@{"0":"x"})"},
      {"an inner number", good_sys + "#" + good_out + R"(#data_ingame@{"0":{"exp":1}})"},
      {"a date that is not a date", good + R"(#data_timestamp@{"K":"2025-02-30T00:00:00Z"})"},
      {"a date of the wrong kind", good + R"(#data_timestamp@{"K":20250101})"},
      {"three sections without data_ingame", good_sys + "#" + good_out + R"(#data_timestamp@{})"},
      {"three sections without data_sys", good_out + "#" + good_in + R"(#data_timestamp@{})"},
      {"truncated stored form", nanoo_data::Decompress(stored_good.substr(0, stored_good.size() - 8))},
      {"a gzip bomb", nanoo_data::Decompress(bomb)},
      {"too large", good + "#pad@" + std::string(nanoo_data::kMaxSaveText, ' ')},
  };
  // The model is filled beforehand so that a load which stored some sections before failing would
  // show up as a difference.
  awkward_model();
  const Model before = model();
  for (const auto& [what, text] : cases) {
    // Cleared for each case, so the comparison below demands exactly one alert per refused text.
    alerts.clear();
    EXPECT_FALSE(nanoo_data::MakeLoadData(text)) << what;
    EXPECT_EQ(alerts, std::vector<std::string>{"The save data could not be read."}) << what;
    EXPECT_TRUE(model() == before) << what;
  }
  // The bomb never inflated past the limit.
  EXPECT_FALSE(compressor::DecompressString(bomb.substr(nanoo_data::PREFIX.size())).has_value());
}

TEST_F(SaveText, OptionalAndUnknownSectionsAreAcceptedAndTheLaterCopyOfASectionWins) {
  awkward_model();
  const Stamps stamps = userData::data_timestamp;
  // The smallest complete save: the maps, and leader 0 with its level, experience, first slot and a stat.
  const std::string leader0 = R"({"0":{"levelId":"0","exp":"0","exp_max":"10","tech_0":"","buff_ap":"0"}})";
  // summary holds a string where a number is usual and other holds unfinished JSON; the load still
  // succeeds, so neither is held to the rules of the data sections.
  ASSERT_TRUE(nanoo_data::MakeLoadData(
      R"(data_sys@{"A":"1"}#data_outgame@{"B":"2","MAPS":"0*0"}#data_ingame@)" + leader0 +
      R"(#summary@{"diamond":"many"}#other@[1,2)"
      R"(#data_sys@{"A":"3"})"));
  // Whole-map equality also shows that LANGUAGE from the earlier model is gone: a load replaces a
  // section and does not merge into it.
  EXPECT_EQ(userData::data_sys, (Section{{"A", "3"}}));
  EXPECT_EQ(userData::data_outgame, (Section{{"B", "2"}, {"MAPS", "0*0"}}));
  ASSERT_EQ(userData::data_ingame.size(), 1u);
  EXPECT_EQ(userData::data_ingame.at("0").at("exp_max"), "10");
  EXPECT_EQ(userData::data_timestamp, stamps) << "a text without timestamps leaves them";
  ASSERT_TRUE(nanoo_data::MakeLoadData(R"(data_sys@{}#data_outgame@{"MAPS":"0*0"}#data_ingame@)" + leader0 +
                                       R"(#data_timestamp@{"K":"2025-03-08T09:00:00+09:00"})"));
  // 09:00 at +09:00 is 00:00 UTC, so an offset is converted on reading.
  EXPECT_EQ(userData::data_timestamp.at("K"), StampTime::from(utc(2025, 3, 8)));
  EXPECT_TRUE(alerts.empty());
}

TEST_F(SaveText, BytesThatAreNotUtf8AreReplacedSoTheTextStillReadsBack) {
  small_model("local");
  // \xff can never occur in UTF-8, and \xc3 opens a two-byte character that "(" cannot complete.
  // Each bad byte becomes one U+FFFD (EF BF BD) and the "(" is kept.
  userData::data_outgame["BAD"] = std::string("ok\xff\xc3(end", 8);
  const std::string text = nanoo_data::getMakeSaveData();
  ASSERT_TRUE(nanoo_data::MakeLoadData(text));
  EXPECT_EQ(userData::data_outgame.at("BAD"), "ok\xEF\xBF\xBD\xEF\xBF\xBD(end");
}

TEST_F(SaveText, TheLocalFileIsWrittenInPlaceAndLeftoversOfACutSaveAreRemoved) {
  small_model("first");
  const std::string path = nanoo_data::path_saveFile();
  ASSERT_TRUE(nanoo_data::Save());
  EXPECT_EQ(source_of(eng::fs::read(path)), "first");
  userData::data_outgame["SOURCE"] = "second";
  ASSERT_TRUE(nanoo_data::Save());
  EXPECT_EQ(source_of(eng::fs::read(path)), "second");
  EXPECT_EQ(eng::fs::list(nanoo_data::path_saveFolder()), std::vector<std::string>{"queue_gamedata.json"});

  // Two kinds of leftover are planted, the fixed temporary name and a numbered one; Load must
  // remove both and still return the finished file.
  ASSERT_TRUE(eng::fs::write(nanoo_data::path_saveFile_temp(), "half a sa"));
  ASSERT_TRUE(eng::fs::write(path + ".tmp-99-1", "half"));
  const std::string text = nanoo_data::Load();
  EXPECT_NE(text.find("\"SOURCE\":\"second\""), std::string::npos);
  EXPECT_EQ(eng::fs::list(nanoo_data::path_saveFolder()), std::vector<std::string>{"queue_gamedata.json"});

  EXPECT_TRUE(nanoo_data::Clear_localData());
  // The history is emptied so that the check below sees only the second call, where a file already
  // gone gives false without being logged as a failure.
  eng::Log::clear_history();
  EXPECT_FALSE(nanoo_data::Clear_localData());
  EXPECT_FALSE(eng::Log::seen("FILE DELETE FAIL"));
  EXPECT_EQ(nanoo_data::Load(), "");
}

TEST_F(SaveText, ADamagedLocalFileIsReturnedRawAndFailsToParse) {
  const std::string path = nanoo_data::path_saveFile();
  // The prefix is right but "!" is outside the base64 alphabet, so unpacking fails.
  const std::string damaged = std::string(nanoo_data::PREFIX) + "H4sIAAAA!!broken";
  ASSERT_TRUE(eng::fs::write(path, damaged));
  const std::string text = nanoo_data::Load();
  EXPECT_EQ(text, damaged);
  EXPECT_TRUE(eng::Log::seen("LOAD QUE FAIL"));
  EXPECT_FALSE(nanoo_data::MakeLoadData(text));
  // One alert in total: Load only logs the damage, and the refusal by MakeLoadData raises the
  // alert.
  EXPECT_EQ(alerts.size(), 1u);
}

}  // namespace
