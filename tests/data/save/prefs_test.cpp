// The typed preference store: stored forms, the filler interleaving on UTF-8 characters, lists and maps.
#include <gtest/gtest.h>

#include "data/prefs.h"
#include "platform/core/random.h"
#include "platform/io/prefs.h"
#include "tests/data/save/save_harness.h"
#include "tests/support/temp_dir.h"

using namespace game;

namespace {

// Writes values through the typed store and checks both what comes back and the text kept
// underneath. Numbers, texts, dates, lists and maps are turned into text, interleaved with filler
// characters and stored; the matching Get takes the filler off and parses. raw() sees the stored
// text, and DecodeValue shows it without filler. Single flags are the exception, kept as plain
// integers. Each test opens its own preference file and fixes the random seed.
class Prefs : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path().empty());
    eng::prefs().open(dir.file("prefs.json"));
    eng::Random::shared().set_seed(7);
  }
  static std::string raw(const char* key) { return eng::prefs().get_string(key); }
  // UTF-8 characters of a text.
  static std::vector<std::string> chars(std::string_view s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
      const auto b = static_cast<unsigned char>(s[i]);
      // The lead byte gives the length, so é, which begins with 0xC3, takes two bytes. The text
      // has to be valid UTF-8, since a stray continuation byte would be taken for a lead byte.
      const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      out.emplace_back(s.substr(i, n));
      i += n;
    }
    return out;
  }
  test::TempDir dir;
};

TEST_F(Prefs, TheFillerFollowsEveryUtf8CharacterAndComesOffAgain) {
  struct Case {
    const char* text;
    size_t characters;
  };
  const Case cases[] = {{"", 0}, {"7", 1}, {"abc", 3}, {"é", 1}, {"漢字", 2}, {"a😀b", 3}, {"kr,가+나", 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string filled = prefs::EncodeValue(c.text);
    const auto out = chars(filled);
    // One filler follows each character, so "abc" becomes six characters with its own at positions
    // 0, 2 and 4.
    ASSERT_EQ(out.size(), 2 * c.characters);
    const auto in = chars(c.text);
    for (size_t i = 0; i < out.size(); ++i) {
      if (i % 2 == 0)
        EXPECT_EQ(out[i], in[i / 2]);
      else
        EXPECT_NE(prefs::noiseString.find(out[i]), std::string_view::npos) << "filler " << out[i];
    }
    EXPECT_EQ(prefs::DecodeValue(filled), c.text);
    const std::string deep = prefs::EncodeDeepValue(c.text);
    const auto deep_chars = chars(deep);
    // The deep form adds six fillers to each character, so three characters become 21. The loop
    // checks the fillers, which come from the first 72 bytes of the noise string; the originals,
    // at multiples of 7, are covered by the decode.
    ASSERT_EQ(deep_chars.size(), 7 * c.characters);
    for (size_t i = 0; i < deep_chars.size(); ++i)
      if (i % 7) { EXPECT_NE(prefs::noiseString.substr(0, 72).find(deep_chars[i]), std::string_view::npos); }
    EXPECT_EQ(prefs::DecodeDeepValue(deep), c.text);
  }
  // An odd length keeps its last character; decoding looks at positions, never at the fillers.
  EXPECT_EQ(prefs::DecodeValue("a#b+c"), "abc");
  // Positions count characters, not bytes: a one-byte filler between three-byte characters is
  // still the second.
  EXPECT_EQ(prefs::DecodeValue("가x나"), "가나");
}

TEST_F(Prefs, ReversalIsByCharacterSoMultiByteCharactersSurvive) {
  const std::pair<const char*, const char*> cases[] = {
      {"12#3", "3#21"}, {"", ""}, {"가나다", "다나가"}, {"a😀é", "é😀a"}, {"0+kr#한", "한#rk+0"}};
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(prefs::Reverse(in), out) << in;
    // Reversing bytes would pass this check too; it is the one above that shows multi-byte
    // characters stay whole.
    EXPECT_EQ(prefs::Reverse(prefs::Reverse(in)), in);
  }
}

TEST_F(Prefs, ScalarValuesHaveTheirStoredFormsAndReadBack) {
  prefs::Set_int("i", 7);
  const std::string seven = raw("i");
  ASSERT_EQ(seven.size(), 2u);
  EXPECT_EQ(seven[0], '7');
  EXPECT_EQ(prefs::Get_int("i"), 7);
  prefs::Set_int("neg", -1234);
  EXPECT_EQ(prefs::DecodeValue(raw("neg")), "-1234");
  EXPECT_EQ(prefs::Get_int("neg"), -1234);

  // 2^53 + 1 has no exact double, so it would come back changed if the value passed through
  // floating point.
  prefs::Set_long("l", 9007199254740993);
  EXPECT_EQ(prefs::Get_long("l"), 9007199254740993);
  prefs::Set_float("f", 1.5f);
  EXPECT_EQ(prefs::DecodeValue(raw("f")), "1.50000");
  EXPECT_FLOAT_EQ(prefs::Get_float("f"), 1.5f);
  prefs::Set_string("s", "안녕, world+");
  EXPECT_EQ(prefs::Get_string("s"), "안녕, world+");
  prefs::Set_dateTime("d", save_test::utc(2025, 3, 8, 23, 59, 1));
  EXPECT_EQ(prefs::DecodeValue(raw("d")), "20250308235901");
  EXPECT_EQ(prefs::Get_dateTime("d"), save_test::utc(2025, 3, 8, 23, 59, 1));

  // A flag is stored as an integer without filler, which the text-based Get_int reads as 0. The
  // stored number 1 means true; 2 doesn't.
  prefs::Set_bool("b", true);
  EXPECT_EQ(eng::prefs().get_int("b", -1), 1);
  EXPECT_TRUE(prefs::Get_bool("b"));
  EXPECT_EQ(prefs::Get_int("b"), 0) << "a flag read as a number";
  eng::prefs().set_int("two", 2);
  EXPECT_FALSE(prefs::Get_bool("two"));

  // Absent keys and texts that are not numbers.
  EXPECT_EQ(prefs::Get_int("none"), 0);
  EXPECT_EQ(prefs::Get_string("none"), "");
  EXPECT_FALSE(prefs::Get_bool("none"));
  // Surrounding spaces are accepted, trailing letters aren't. The last text is one above INT64_MAX
  // and gives 0, not a clamped value.
  const std::pair<const char*, int64_t> longs[] = {
      {"12a", 0}, {"", 0}, {" 42 ", 42}, {"-9223372036854775808", INT64_MIN}, {"9223372036854775808", 0}};
  for (const auto& [text, value] : longs) {
    prefs::Set_string("long", text);
    EXPECT_EQ(prefs::Get_long("long"), value) << text;
  }
  prefs::Set_string("f2", "x1");
  EXPECT_EQ(prefs::Get_float("f2"), 0.0f);
}

TEST_F(Prefs, ListsDeleteTheirKeyWhenEmptyAndKeepEmptyItems) {
  prefs::Set_listString("l", {"a", "b"});
  prefs::Set_listString("l", {});
  EXPECT_FALSE(prefs::Is("l"));
  EXPECT_TRUE(prefs::Get_listString("l").empty());

  // A list of one empty item stores an empty text, so the content can't tell it from a list
  // without items. The key's presence does, which is why setting an empty list has to delete the
  // key.
  prefs::Set_listString("one", {""});
  EXPECT_TRUE(prefs::Is("one"));
  EXPECT_EQ(raw("one"), "");
  EXPECT_EQ(prefs::Get_listString("one"), std::vector<std::string>{""});

  prefs::Set_listString("l", {"x", "", "물"});
  EXPECT_EQ(prefs::Get_listString("l"), (std::vector<std::string>{"x", "", "물"}));

  prefs::Set_listBool("bools", {true, false, true});
  EXPECT_EQ(prefs::Get_listBool("bools"), (std::vector<bool>{true, false, true}));
  prefs::Set_string("lower", "t,T");
  EXPECT_EQ(prefs::Get_listBool("lower"), (std::vector<bool>{false, true}));

  const std::vector<DateTime> dates{save_test::utc(2024, 2, 29, 0, 0, 1), save_test::utc(2025, 12, 31, 23, 59, 59)};
  prefs::SetList_dateTime("dates", dates);
  EXPECT_EQ(prefs::GetList_dateTime("dates"), dates);
}

TEST_F(Prefs, MapEntriesSplitAtTheFirstPlusAndEntriesWithoutItAreSkipped) {
  // A value also ends at a second plus: b+x+y reads back as x, and the y is lost.
  prefs::Set_dicString_string("m", {{"a", "1"}, {"b", "x+y"}, {"물", "불"}});
  EXPECT_EQ(prefs::Get_dicString_string("m"),
            (std::map<std::string, std::string>{{"a", "1"}, {"b", "x"}, {"물", "불"}}));
  // A value that held a list separator leaves an entry without "+": it is dropped, the rest reads.
  prefs::Set_dicString_string("m", {{"a", "1,2"}, {"c", "3"}});
  EXPECT_EQ(prefs::Get_dicString_string("m"), (std::map<std::string, std::string>{{"a", "1"}, {"c", "3"}}));
  prefs::Set_dicString_string("m", {});
  EXPECT_FALSE(prefs::Is("m"));

  prefs::SetIntIntDictionary("ii", {{-3, 4}, {10, -20}});
  EXPECT_EQ(prefs::GetIntIntDictionary("ii"), (std::map<int32_t, int32_t>{{-3, 4}, {10, -20}}));
  // A part that isn't a number becomes 0, as a key as well as a value: x+1 is read as 0 to 1, and
  // 2+y as 2 to 0.
  prefs::Set_string("bad", "x+1,2+y");
  EXPECT_EQ(prefs::GetDicInt_int("bad"), (std::map<int32_t, int32_t>{{0, 1}, {2, 0}}));
  prefs::SetDicIntBool("ib", {{1, true}, {2, false}});
  // Map flags are written as 1 and 0, whereas a flag list reads a capital T as true.
  EXPECT_EQ(prefs::DecodeValue(raw("ib")), "1+1,2+0");
  EXPECT_EQ(prefs::GetDicIntBool("ib"), (std::map<int32_t, bool>{{1, true}, {2, false}}));
  prefs::Set_dicString_int("ingame_time", {{"day", 2}, {"hour", 7}});
  EXPECT_EQ(prefs::Get_dicString_int("ingame_time"), (std::map<std::string, int32_t>{{"day", 2}, {"hour", 7}}));
  prefs::Set_dicString_dateTime("dt", {{"k", save_test::utc(2025, 1, 2, 3, 4, 5)}});
  EXPECT_EQ(prefs::DecodeValue(raw("dt")), "k+20250102030405");
  EXPECT_EQ(prefs::Get_dicString_dateTime("dt").at("k"), save_test::utc(2025, 1, 2, 3, 4, 5));
}

TEST_F(Prefs, ListsOfMapsUseHashInsideAnEntry) {
  // Three separators nest here: commas between maps, plus signs between pairs, hashes between key
  // and value.
  prefs::SetList_dicString_string("lm", {{{"a", "1"}, {"b", "2"}}, {{"c", "3"}}});
  EXPECT_EQ(prefs::DecodeValue(raw("lm")), "a#1+b#2,c#3");
  EXPECT_EQ(prefs::GetList_dicString_string("lm"),
            (std::vector<std::map<std::string, std::string>>{{{"a", "1"}, {"b", "2"}}, {{"c", "3"}}}));
  // b#x keeps its key with the value 0, while c has no hash and is dropped.
  prefs::Set_string("li", "a#1+b#x+c,d#4");
  EXPECT_EQ(prefs::GetList_dicStringInt("li"),
            (std::vector<std::map<std::string, int32_t>>{{{"a", 1}, {"b", 0}}, {{"d", 4}}}));
}

}  // namespace
