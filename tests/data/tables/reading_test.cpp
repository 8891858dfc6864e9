// The reading rules every table loader shares: cell texts and the invariant conversions.
#include <gtest/gtest.h>

#include "data/json_reading.h"

using namespace game;
using nlohmann::json;

// A column missing from the row gives std::nullopt, while one that is present but null gives an
// empty text, so callers can tell the two apart. true becomes "1" and false becomes "", not "0".
TEST(TableReading, CellsOfEveryJsonTypeReadAsText) {
  const json row = json::parse(R"({
    "str": "abc", "empty": "", "int": 150, "neg": -7, "big": 18446744073709551615,
    "real": 2.5, "whole_real": 2.0, "tenth": 0.1, "huge": 1e21,
    "null": null, "yes": true, "no": false, "obj": {"b": 1, "a": [1, "x"]}, "arr": [1, 2]
  })");
  // "big" is above the signed 64-bit range, so it comes out right only if read as unsigned. The
  // object's keys go in as b, a and come out as a, b, because nlohmann::json sorts object keys by
  // default.
  const struct {
    const char* column;
    Text expected;
  } cases[] = {
      {"str", "abc"},      {"empty", ""},        {"int", "150"},    {"neg", "-7"},
      {"big", "18446744073709551615"},           {"real", "2.5"},   {"whole_real", "2"},
      {"tenth", "0.1"},    {"huge", "1e+21"},    {"null", ""},      {"yes", "1"},
      {"no", ""},          {"obj", R"({"a":[1,"x"],"b":1})"},       {"arr", "[1,2]"},
      {"missing", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(reading::cell(row, c.column), c.expected) << c.column;
}

// Being filled depends on the text and not on the JSON value's truth: 0 reads as "0" and passes,
// while false reads as "" and fails just as null does.
TEST(TableReading, OnlyAPresentNonEmptyCellPassesTheUseTest) {
  const json row = json::parse(R"({"a": "o", "b": "", "c": null, "d": false, "e": true, "f": 0})");
  EXPECT_TRUE(reading::filled(reading::cell(row, "a")));
  EXPECT_FALSE(reading::filled(reading::cell(row, "b")));
  EXPECT_FALSE(reading::filled(reading::cell(row, "c")));
  EXPECT_FALSE(reading::filled(reading::cell(row, "d")));
  EXPECT_TRUE(reading::filled(reading::cell(row, "e")));
  EXPECT_TRUE(reading::filled(reading::cell(row, "f")));
  EXPECT_FALSE(reading::filled(reading::cell(row, "absent")));
}

// Blanks are allowed around the number but not inside it, and one sign at most. A whole value
// written as a real or with an exponent ("2.0", "1e3") gives 0, as does anything one step past the
// 32-bit range, such as 2147483648.
TEST(TableReading, ToIntReadsOnlyWholeNumbersWithin32BitsAndZeroOtherwise) {
  const struct {
    const char* text;
    int expected;
  } cases[] = {
      {" 42 ", 42},       {"+7", 7},          {"-5", -5},        {"007", 7},
      {"2.5", 0},         {"2.0", 0},         {"", 0},           {"abc", 0},
      {"12a", 0},         {"1e3", 0},         {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},       {"2147483648", 0}, {"99999999999999999999", 0},
      {"+-1", 0},         {"- 1", 0},         {"1 000", 0},      {"\t9\n", 9},
  };
  for (const auto& c : cases) EXPECT_EQ(reading::ToInt(c.text), c.expected) << '"' << c.text << '"';
  // An absent text takes the same road as an empty one, so a missing column converts to 0 without
  // a check by the caller.
  EXPECT_EQ(reading::ToInt(Text{}), 0);
}

// The point is the only decimal mark, so "0,25" gives 0 and not 0.25. Words for infinity and
// not-a-number are refused, and so is 1e50, which is too large for a float.
TEST(TableReading, ToFloatReadsPointAndExponentFormsAndZeroOtherwise) {
  const struct {
    const char* text;
    float expected;
  } cases[] = {
      {"1e3", 1000.0f}, {"0.25", 0.25f}, {" -1.5 ", -1.5f}, {"+.5", 0.5f}, {"5.", 5.0f},
      {"1,000", 0.0f},  {"0,25", 0.0f},  {"", 0.0f},        {"abc", 0.0f}, {"inf", 0.0f},
      {"nan", 0.0f},    {"1e50", 0.0f},  {"--1", 0.0f},     {"1e", 0.0f},  {"12.5", 12.5f},
  };
  for (const auto& c : cases) EXPECT_EQ(reading::ToFloat(c.text), c.expected) << '"' << c.text << '"';
  EXPECT_EQ(reading::ToFloat(Text{}), 0.0f);
}

// The value is first cut to seven significant digits and then rounded. 3 * 0.015f is held as about
// 0.044999998, which would round to 0.04 directly, but seven digits make it 0.045 and so "0.05".
// The same step turns 123456.78f into 123456.8, printed as "123456.80". A negative value that
// rounds to zero loses its sign.
TEST(TableReading, FixedDecimalsRoundHalfAwayFromZeroOnSevenSignificantDigits) {
  const struct {
    float value;
    int decimals;
    const char* expected;
  } cases[] = {
      {1.5f, 2, "1.50"},           {6.0f, 3, "6.000"},       {0.0f, 2, "0.00"},
      {0.125f, 2, "0.13"},         {0.375f, 2, "0.38"},      {-0.125f, 2, "-0.13"},
      {3 * 0.015f, 2, "0.05"},     {45 * 0.015f, 2, "0.68"}, {0.0625f, 3, "0.063"},
      {9.995f, 2, "10.00"},        {99.999f, 2, "100.00"},   {-0.001f, 2, "0.00"},
      {123456.78f, 2, "123456.80"}, {0.001f, 3, "0.001"},    {1e-5f, 2, "0.00"},
      {2.25f, 1, "2.3"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(reading::StrF(c.value, c.decimals), c.expected) << c.value << " F" << c.decimals;
  EXPECT_EQ(reading::StrF2(0.7f), "0.70");
  EXPECT_EQ(reading::StrF3(100 * 0.06f), "6.000");
}

TEST(TableReading, StrNWritesPlainDigits) {
  EXPECT_EQ(reading::StrN(1234), "1234");
  EXPECT_EQ(reading::StrN(-5), "-5");
  EXPECT_EQ(reading::StrN(0), "0");
}

// Each separator adds one part, so the three dots of "a..b." give four parts, and an empty input
// still gives one empty part.
TEST(TableReading, SplitKeepsEmptyParts) {
  using V = std::vector<std::string_view>;
  EXPECT_EQ(reading::split("101.102", '.'), (V{"101", "102"}));
  EXPECT_EQ(reading::split("", '.'), (V{""}));
  EXPECT_EQ(reading::split("a..b.", '.'), (V{"a", "", "b", ""}));
}

TEST(TableReading, AnOrderedMapIteratesInInsertionOrderAndKeepsTheFirstValue) {
  OrderedMap<std::string, int> m;
  EXPECT_TRUE(m.add("b", 1));
  EXPECT_TRUE(m.add("a", 2));
  // The second add of "b" returns false and leaves the 1 in place, and it doesn't move the key
  // either.
  EXPECT_FALSE(m.add("b", 3));
  // Copying into a vector of pairs makes the comparison cover the order as well as the contents.
  std::vector<std::pair<std::string, int>> seen(m.begin(), m.end());
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"b", 1}, {"a", 2}}));
  ASSERT_NE(m.find(std::string_view("a")), nullptr);
  EXPECT_EQ(*m.find(std::string_view("a")), 2);
  EXPECT_EQ(m.find(std::string_view("c")), nullptr);
}
