// The typed preference serializers: their stored forms, the edge cases of each shape, readers that
// never fail on damaged text, and floats written the same under a decimal-comma locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale>
#include <string>

#include "data/prefs.h"
#include "data/prefs_serializers.h"
#include "platform/io/prefs.h"
#include "tests/support/comma_locale.h"
#include "tests/support/temp_dir.h"

using namespace game;

namespace {

// Round trips through the preference store. Each test writes collections with a typed setter, or
// plants raw text, and compares what the matching getter returns. Every serializer goes through
// the one store that SetUp opens on a file in the fixture's own temp folder, so a key written by
// one test is not there for the next. The stored text is the joined form reversed as a whole, so
// checks on it go through raw() or Reverse, while the round-trip checks never see the reversal.
class Serializers : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path().empty());
    eng::prefs().open(dir.file("prefs.json"));
  }
  static std::string raw(const char* key) { return eng::prefs().get_string(key); }
  test::TempDir dir;
};

// The items are joined with # and the whole text is then reversed, digits included: 12 and 3 give
// "12#3", stored as "3#21".
TEST_F(Serializers, an_int_list_is_stored_reversed_and_reads_back) {
  prefs_listInt::Set("k", {12, 3});
  EXPECT_EQ(raw("k"), "3#21");
  EXPECT_EQ(prefs_listInt::Get("k"), (std::vector<int32_t>{12, 3}));
}

TEST_F(Serializers, every_shape_deletes_its_key_for_an_empty_collection) {
  struct Case {
    const char* name;
    std::function<void()> fill, empty;
  };
  const Case cases[] = {
      {"listInt", [] { prefs_listInt::Set("k", {1}); }, [] { prefs_listInt::Set("k", {}); }},
      {"list_listString", [] { prefs_list_listString::Set("k", {{"a", "b"}}); },
       [] { prefs_list_listString::Set("k", {}); }},
      {"dicString_string", [] { prefs_dicString_string::Set("k", {{"a", "b"}}); },
       [] { prefs_dicString_string::Set("k", {}); }},
      {"dicString_int", [] { prefs_dicString_int::Set("k", {{"a", 1}}); }, [] { prefs_dicString_int::Set("k", {}); }},
      {"dicInt_listInt", [] { prefs_dicInt_listInt::Set("k", {{1, {2}}}); }, [] { prefs_dicInt_listInt::Set("k", {}); }},
      {"dicStringDicStringString", [] { prefs_dicStringDicStringString::Set("k", {{"0", {{"a", "b"}}}}); },
       [] { prefs_dicStringDicStringString::Set("k", {}); }},
  };
  // All shapes share the key "k". Each case ends with it deleted, so the next fill starts from an
  // absent key.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.fill();
    // Without this check a fill that stored nothing would let the deletion check below pass for no
    // reason.
    ASSERT_TRUE(prefs::Is("k"));
    c.empty();
    EXPECT_FALSE(prefs::Is("k"));
  }
}

TEST_F(Serializers, the_filled_shapes_read_back_what_they_wrote) {
  prefs::Set_dicString_bool("b", {{"x", true}, {"y", false}});
  EXPECT_EQ(prefs::Get_dicString_bool("b"), (std::map<std::string, bool>{{"x", true}, {"y", false}}));
  // Under a string key an empty inner list comes back empty, unlike the int-keyed shape below,
  // which turns it into a list holding one 0.
  prefs::Set_dicString_listInt("l", {{"a", {1, 2}}, {"b", {}}});
  EXPECT_EQ(prefs::Get_dicString_listInt("l"), (std::map<std::string, std::vector<int32_t>>{{"a", {1, 2}}, {"b", {}}}));
  prefs::Set_dicInt_listInt("il", {{7, {}}});
  EXPECT_EQ(prefs::Get_dicInt_listInt("il"), (std::map<int32_t, std::vector<int32_t>>{{7, {0}}}))
      << "an empty inner item reads as 0";
  prefs::Set_dicString_dicStringInt("n", {{"a", {{"p", 1}, {"q", -2}}}});
  EXPECT_EQ(prefs::Get_dicString_dicStringInt("n"),
            (std::map<std::string, std::map<std::string, int32_t>>{{"a", {{"p", 1}, {"q", -2}}}}));
  prefs::Set_dicString_dicIntString("m", {{"a", {{3, "x"}}}});
  EXPECT_EQ(prefs::Get_dicString_dicIntString("m"), (std::map<std::string, std::map<int32_t, std::string>>{{"a", {{3, "x"}}}}));
  prefs::Set_list_listString("ll", {{"a", "b"}, {"c"}});
  EXPECT_EQ(prefs::Get_list_listString("ll"), (std::vector<std::vector<std::string>>{{"a", "b"}, {"c"}}));
  // Keys and values are stored as two parallel lists: "k1#k2+v1#v2" before the reversal. Position
  // alone pairs them, so both lists must keep the same order.
  prefs_dicString_string::Set("ss", {{"k1", "v1"}, {"k2", "v2"}});
  EXPECT_EQ(raw("ss"), "2v#1v+2k#1k");
  EXPECT_EQ(prefs_dicString_string::Get("ss"), (std::vector<std::pair<std::string, std::string>>{{"k1", "v1"}, {"k2", "v2"}}));
}

TEST_F(Serializers, floats_are_written_with_a_point_under_a_decimal_comma_locale) {
  // A comma in the C++ global locale always, and in the C locale where one can be made.
  test::set_comma_c_locale();
  struct Comma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  // The new locale object owns the facet and deletes it, so nothing here frees it.
  std::locale::global(std::locale(std::locale(), new Comma));
  prefs::Set_dicString_float("f", {{"a", 1.5f}, {"b", 2.25f}});
  prefs::Set_dicInt_float("g", {{1, 0.75f}});
  prefs_dicStringDicStringFloat::Set("h", {{"o", {{"i", 0.1f}}}});
  // The values are read back while the comma is still in force, so parsing is tested under it as
  // well as writing.
  const auto f = prefs::Get_dicString_float("f");
  const auto g = prefs::Get_dicInt_float("g");
  const auto h = prefs_dicStringDicStringFloat::Get("h");
  // Both locales belong to the whole process and would leak into later tests, so they are put back
  // before anything is checked.
  std::locale::global(std::locale::classic());
  std::setlocale(LC_ALL, "C");
  ::unsetenv("LOCPATH");
  EXPECT_EQ(f, (std::map<std::string, float>{{"a", 1.5f}, {"b", 2.25f}}));
  EXPECT_EQ(g, (std::map<int32_t, float>{{1, 0.75f}}));
  EXPECT_EQ(h.at("o").at("i"), 0.1f);
  // Reading the same key as a string list exposes the text itself, with three decimals. A round
  // trip alone would also pass if writer and reader both used a comma.
  EXPECT_EQ(prefs::Get_listString("f"), (std::vector<std::string>{"a+1.500", "b+2.250"}));
}

TEST_F(Serializers, legacy_leader_records_keep_the_first_of_a_key_and_lose_only_a_damaged_record) {
  struct Case {
    const char* name;
    std::string stored;  // before reversal
    prefs_dicStringDicStringString::Outer expected;
  };
  using O = prefs_dicStringDicStringString::Outer;
  // Records are split by @, and each holds a key, its names and its values split by +, with #
  // inside the lists. So "0+a#b+1#2" is key 0 with a=1 and b=2, and names beyond the last value
  // are dropped.
  const Case cases[] = {
      {"two leaders", "0+a#b+1#2@1+c+3", O{{"0", {{"a", "1"}, {"b", "2"}}}, {"1", {{"c", "3"}}}}},
      {"an empty inner map", "0++", O{{"0", {{"", ""}}}}},
      {"the first record of a key wins", "0+a+1@0+a+2", O{{"0", {{"a", "1"}}}}},
      {"fewer values than keys", "0+a#b#c+1", O{{"0", {{"a", "1"}}}}},
      {"a record without separators", "garbage@1+c+3", O{{"1", {{"c", "3"}}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The text goes in past the setter, since the setter could not produce the damaged records.
    eng::prefs().set_string("ingame", prefs::Reverse(c.stored));
    EXPECT_EQ(prefs::Get_dicString_dicStringString("ingame"), c.expected);
  }
  prefs::Set_dicString_dicStringString("w", O{{"0", {{"a", "1"}, {"b", "2"}}}, {"1", {{"c", "3"}}}});
  EXPECT_EQ(raw("w"), prefs::Reverse("0+a#b+1#2@1+c+3"));
}

}  // namespace
