// Number, text and time helpers: locale-free conversions, stored date texts, durations and the
// online test.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale>
#include <string>

#include "data/userData.h"
#include "data/userData_sys.h"
#include "kit/states.h"
#include "kit/strs_system.h"
#include "kit/time.h"
#include "kit/tool.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "shell/Ingame.h"
#include "tests/support/comma_locale.h"
#include "tests/support/fresh_game.h"
#include "tests/support/shell.h"
#include "tests/support/temp_dir.h"
#include "tests/support/utc.h"

namespace {

using game::DateTime;
using game::tool;
using namespace std::chrono;

using test::utc;

// A decimal comma in both the C and the C++ global locale, so a helper that leant on either would
// read or write "0,25". The C locale is generated once a build when the system lacks it; the C++
// locale falls back to a comma facet, which every system can build.
class DecimalCommaLocale : public testing::Test {
 protected:
  // Runs once for the whole suite, since both locales belong to the process and not to a test.
  static void SetUpTestSuite() {
    test::set_comma_c_locale();
    struct Comma : std::numpunct<char> {
      char do_decimal_point() const override { return ','; }
      char do_thousands_sep() const override { return '.'; }
      // The character's value is the group size, so this is the number 3 and not the digit '3':
      // 1234567 would print as 1.234.567.
      std::string do_grouping() const override { return "\3"; }
    };
    // The locale owns the facet and deletes it with its last copy. A locale built from a facet has
    // no name, so making it global leaves the C locale set above as it is.
    std::locale::global(std::locale(std::locale(), new Comma));
  }
  // Puts both locales back, or later suites in the same process would go on reading and writing
  // decimal commas.
  static void TearDownTestSuite() {
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
    ::unsetenv("LOCPATH");
  }
  void SetUp() override {
    test::fresh_game();
    // Without the comma in force, the tests below would pass without proving anything about
    // locales.
    ASSERT_EQ(std::use_facet<std::numpunct<char>>(std::locale()).decimal_point(), ',');
  }
};

TEST_F(DecimalCommaLocale, TheTestRunsUnderACommaLocaleInCWhenTheSystemCanGenerateOne) {
  // A null second argument only asks for the current C locale. "C" means the comma locale could
  // not be set, and the test then reports a skip instead of a pass.
  if (std::string(std::setlocale(LC_ALL, nullptr)) == "C") GTEST_SKIP() << "no de_DE locale could be generated";
  EXPECT_STREQ(std::localeconv()->decimal_point, ",");
}

// The whole text has to be one decimal number once the blanks at its ends are dropped; "4 2" and
// "1e3" give 0 rather than a leading 4 or 1. Values beyond int also give 0 and aren't clamped:
// 2147483647 is read, 2147483648 is not. Digits of other scripts don't count.
TEST_F(DecimalCommaLocale, ToIntReadsDecimalDigitsAndZeroForAnythingElse) {
  struct Case {
    const char* text;
    int want;
  } cases[] = {
      {"42", 42},          {" 42 ", 42},           {"\t42\n", 42},      {"+7", 7},
      {"-5", -5},          {"0", 0},               {"-0", 0},           {"007", 7},
      {"2147483647", 2147483647},                  {"-2147483648", -2147483647 - 1},
      {"2147483648", 0},   {"-2147483649", 0},     {"99999999999999999999999", 0},
      {"1.5", 0},          {"1,5", 0},             {"1,000", 0},        {"", 0},
      {"   ", 0},          {"+", 0},               {"-", 0},            {"+-1", 0},
      {"4 2", 0},          {"0x1A", 0},            {"1e3", 0},          {"abc", 0},
      {"inf", 0},          {"nan", 0},             {"٣", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(tool::ToInt(c.text), c.want) << '"' << c.text << '"';
  EXPECT_EQ(tool::ToInt(static_cast<const char*>(nullptr)), 0);
}

// Takes a point and an exponent, with digits allowed to be missing on one side of the point but
// not on both. Hex, "inf", "nan" and a trailing "f", which the C library or a C++ literal would
// accept, give 0. So does 1e39, as a float ends near 3.4e38 and infinity must not get out.
TEST_F(DecimalCommaLocale, ToFloatReadsAPointAndAnExponentAndZeroForAnythingElse) {
  struct Case {
    const char* text;
    float want;
  } cases[] = {
      {"0.25", 0.25f},  {" 0.25 ", 0.25f}, {"-0.25", -0.25f}, {"+1.5", 1.5f}, {"1e3", 1000.0f},
      {"1E3", 1000.0f}, {"2.5e-1", 0.25f}, {".5", 0.5f},      {"5.", 5.0f},   {"12", 12.0f},
      {"0.1234567890123456789012345678901234567890", 0.12345679f},
      {"0,25", 0.0f},   {"1,000", 0.0f},   {"1.000,5", 0.0f}, {"", 0.0f},     {".", 0.0f},
      {"e3", 0.0f},     {"1e", 0.0f},      {"1e+", 0.0f},     {"--1", 0.0f},  {"0x10", 0.0f},
      {"0x1p3", 0.0f},  {"inf", 0.0f},     {"-inf", 0.0f},    {"Infinity", 0.0f}, {"nan", 0.0f},
      {"NaN", 0.0f},    {"1e39", 0.0f},    {"-1e39", 0.0f},   {"1e999999999999", 0.0f},
      {"1 000", 0.0f},  {"1.5f", 0.0f},
  };
  for (const auto& c : cases) EXPECT_EQ(tool::ToFloat(c.text), c.want) << '"' << c.text << '"';
  EXPECT_EQ(tool::ToFloat(static_cast<const char*>(nullptr)), 0.0f);
  // 400 nines overflow even a double, and the line below holds a number too small for one. Both
  // end as plain zero.
  EXPECT_EQ(tool::ToFloat(std::string(400, '9')), 0.0f);
  EXPECT_EQ(tool::ToFloat("0." + std::string(400, '0') + "1"), 0.0f);
}

TEST_F(DecimalCommaLocale, NumbersAreWrittenWithAPointAndNoSeparators) {
  EXPECT_EQ(tool::StrN(1234), "1234");
  EXPECT_EQ(tool::StrN(-5), "-5");
  EXPECT_EQ(tool::StrN(0), "0");
  // The lowest int has no positive counterpart, so a conversion that negated first would overflow.
  EXPECT_EQ(tool::StrN(-2147483647 - 1), "-2147483648");
  struct Case {
    float f;
    int decimals;
    const char* want;
  } cases[] = {
      {2.25f, 1, "2.3"},      {0.125f, 2, "0.13"},     {3 * 0.015f, 2, "0.05"}, {1.5f, 5, "1.50000"},
      {1234567.0f, 0, "1234567"}, {0.001f, 3, "0.001"}, {0.0004f, 3, "0.000"}, {0.0005f, 3, "0.001"},
      {-0.001f, 2, "0.00"},   {-1.25f, 1, "-1.3"},     {9.96f, 1, "10.0"},      {99.5f, 0, "100"},
      {0.5f, 0, "1"},         {0.4f, 0, "0"},          {0.0f, 2, "0.00"},       {-0.0f, 0, "0"},
      {1e20f, 0, "100000000000000000000"},             {3.0e38f, 1, "300000000000000000000000000000000000000.0"},
  };
  // Ties round away from zero: 2.25 gives "2.3" and -1.25 gives "-1.3", where printf would usually
  // give the even "2.2". A result that rounds to zero loses its minus sign, so -0.001 at two
  // decimals is "0.00". Large values are padded with zeros: 1e20f prints as 1 and twenty zeros,
  // although the float really holds 100000002004087734272.
  for (const auto& c : cases) EXPECT_EQ(tool::StrF(c.f, c.decimals), c.want) << c.f << " F" << c.decimals;
  // Infinity and NaN are written as zero with the usual number of decimals, so no "inf" or "nan"
  // reaches a text.
  EXPECT_EQ(tool::StrF1(std::numeric_limits<float>::infinity()), "0.0");
  EXPECT_EQ(tool::StrF2(std::numeric_limits<float>::quiet_NaN()), "0.00");
  EXPECT_EQ(tool::StrF3(0.001f), "0.001");
}

// The year is padded to four digits, so year 9 starts with "0009" and the text keeps its fixed
// length. Reading accepts exactly fourteen digits that form a real date: 29 February passes for
// 2024 and fails for 2023, and hour 24, minute 60, second 60 and year 0 are refused.
TEST_F(DecimalCommaLocale, DateTextsAreFourteenDigitsBothWays) {
  const DateTime t = utc(2024, 1, 1, 9, 30, 0);
  EXPECT_EQ(tool::DateTimeToStrTime(t), "20240101093000");
  EXPECT_EQ(tool::DateTimeToStr(utc(9, 12, 31, 23, 59, 59)), "00091231235959");
  // Checked before the next line dereferences the result, which is empty for an unreadable text.
  ASSERT_TRUE(tool::StrTimeToDateTime("20240101093000"));
  EXPECT_EQ(*tool::StrTimeToDateTime("20240101093000"), t);
  EXPECT_EQ(*tool::StrTimeToDateTime("20240229235959"), utc(2024, 2, 29, 23, 59, 59));
  for (const char* bad : {"2024-01-01 09:30", "2024010109300", "202401010930000", "20230229000000", "20241301000000",
                          "20240100000000", "20240101240000", "20240101006000", "20240101000060", "00000101000000",
                          " 20240101093000", "2024010109300a", ""})
    EXPECT_FALSE(tool::StrTimeToDateTime(bad)) << bad;
}

TEST_F(DecimalCommaLocale, AnUnreadableDateTextIsLoggedAndGivesTheServerClocksNow) {
  game::time::checkedTime = utc(2025, 3, 8, 12);
  game::time::offset = 1.5f;
  // The fallback is the reading plus its offset with the fraction kept, 12:00:00 and 1.5 s. A
  // readable text, as in the last line, ignores the clock.
  EXPECT_EQ(tool::StrToDateTime("2025-03-08"), utc(2025, 3, 8, 12) + milliseconds{1500});
  EXPECT_TRUE(eng::Log::seen("# -------------------- error str time : 2025-03-08"));
  EXPECT_EQ(tool::StrToDateTime("20250308120000"), utc(2025, 3, 8, 12));
}

// The result is start plus duration minus now, cut towards zero and not rounded down: 59.9 gives
// 59, -1.5 gives -1 and -3.7 gives -3. A value too large for int stops at 2147483647.
TEST_F(DecimalCommaLocale, LeftSecCountsWholeSecondsAgainstTheServerClock) {
  game::time::checkedTime = utc(2025, 3, 8, 12);
  game::time::offset = 0;
  const DateTime now = utc(2025, 3, 8, 12);
  EXPECT_EQ(tool::LeftSec(now, 59.9f), 59);
  EXPECT_EQ(tool::LeftSec(now - milliseconds{1500}, 0), -1);
  EXPECT_EQ(tool::LeftSec(now - seconds{10}, 10), 0);
  EXPECT_EQ(tool::LeftSec(now, -3.7f), -3);
  EXPECT_EQ(tool::LeftSec(now, 1e12f), 2147483647);
}

// Parts that are zero are left out. Hours, minutes and seconds each bring their own leading blank
// but days don't, so a text under one day starts with a blank, as in " 1h 1m 1s". 1501 minutes are
// 1440 + 60 + 1, "1d 1h 1m". Zero and negative counts give an empty text, and the unit's case
// doesn't matter.
TEST_F(DecimalCommaLocale, TimeStringBuildsDaysHoursMinutesAndSeconds) {
  struct Case {
    int n;
    const char* type;
    const char* want;
  } cases[] = {
      {0, "SEC", ""},           {-3, "SEC", ""},
      {86400, "SEC", "1d"},     {86400 + 3600 + 60 + 1, "SEC", "1d 1h 1m 1s"},
      {3600 + 60 + 1, "SEC", " 1h 1m 1s"},                 {60, "sec", " 1m"},
      {59, "SEC", " 59s"},      {2 * 86400 + 5, "SEC", "2d 5s"},
      {1440 + 61, "MIN", "1d 1h 1m"},                      {59, "MIN", " 59m"},
      {120, "MIN", " 2h"},
  };
  for (const auto& c : cases) EXPECT_EQ(tool::TimeString(c.n, c.type), c.want) << c.n << " " << c.type;
  // The language changes only the unit names; the blanks and the dropped zero parts stay the same.
  game::userData::set_language("kr");
  EXPECT_EQ(tool::TimeString(3600, "SEC"), " 1시간");
  EXPECT_EQ(tool::TimeString(86400 + 61, "SEC"), "1일 1분 1초");
}

// is_online is more than a query: when it finds no connection it saves, stops play and slows the
// game, so the caller has to expect these effects.
TEST_F(DecimalCommaLocale, ReadingIsOnlineWhileOfflineSavesThenStopsPlayAndSlowsTheGame) {
  std::vector<std::string> saves;
  game::Ingame::calls().que_resource_Save = [&] { saves.push_back("queue"); };
  game::Ingame::calls().userData_Save = [&] { saves.push_back("model"); };
  game::states::isPlay = true;
  EXPECT_TRUE(tool::is_online());
  EXPECT_TRUE(saves.empty());

  eng::App::set_internet_reachable(false);
  EXPECT_FALSE(tool::is_online());
  // The order counts as well as the number: the resource queue is saved before the model.
  EXPECT_EQ(saves, (std::vector<std::string>{"queue", "model"}));
  EXPECT_FALSE(game::states::isPlay);
  EXPECT_FLOAT_EQ(eng::Time::time_scale(), 0.1f);

  // Play has stopped, so a second read has nothing left to save; the rest repeats.
  eng::Time::set_time_scale(1);
  EXPECT_FALSE(tool::is_online());
  EXPECT_EQ(saves.size(), 2u);
  EXPECT_FLOAT_EQ(eng::Time::time_scale(), 0.1f);
}

TEST(Tool, JitterPosMovesThePointDiagonallyOneWayOrTheOther) {
  // A fixed seed makes the 64 draws the same on every run, so the test can't fail now and then for
  // want of one direction.
  eng::Random::shared().set_seed(7);
  bool up = false, down = false;
  for (int i = 0; i < 64; ++i) {
    const eng::Vec2 p = tool::JitterPos({1, 2}, 0.5f);
    // Both coordinates move by the same signed amount; (1.5, 1.5) would be wrong. The values are
    // exact in binary, so comparing with == is sound.
    const bool is_up = p == eng::Vec2{1.5f, 2.5f};
    const bool is_down = p == eng::Vec2{0.5f, 1.5f};
    ASSERT_TRUE(is_up || is_down) << p.x << "," << p.y;
    up |= is_up;
    down |= is_down;
  }
  EXPECT_TRUE(up && down);
}

// The language part decides and case is ignored, so "fr-ca" is "fr". Chinese needs more: the
// script "hant" or one of the regions tw, hk and mo gives "hk", while any other Chinese tag here
// gives "en", like a language the game lacks.
TEST(DeviceLanguage, TheDeviceTagGivesOneOfTheTenGameCodes) {
  const struct {
    const char* tag;
    const char* code;
  } cases[] = {
      {"ko-kr", "kr"},      {"ko", "kr"},           {"ja-jp", "jp"},      {"pt-br", "pt"},      {"pt", "pt"},
      {"es-419", "es"},     {"de-de", "de"},        {"ru-ru", "ru"},      {"fr-ca", "fr"},      {"pl-pl", "pl"},
      {"en-us", "en"},      {"nl-nl", "en"},        {"it", "en"},         {"zh-hant-tw", "hk"}, {"zh-hant", "hk"},
      {"zh-tw", "hk"},      {"zh-hk", "hk"},        {"zh-mo", "hk"},      {"ZH-Hant-TW", "hk"}, {"zh-hans-cn", "en"},
      {"zh-cn", "en"},      {"zh-sg", "en"},        {"zh", "en"},         {"KO-KR", "kr"},
  };
  for (const auto& c : cases) {
    eng::App::set_system_language(c.tag);
    EXPECT_EQ(tool::DeviceLanguage(), c.code) << c.tag;
  }
  // The tag is set for the whole process, so the last case must not carry over into the next test.
  eng::App::set_system_language("");
}

TEST(DeviceLanguage, TheSaveTakesEveryCodeAndTheBuiltInTextsFallBackToEnglishForCodesTheyLack) {
  // The built-in network texts have French, Japanese, Korean, Portuguese, Spanish and traditional
  // Chinese besides English.
  const struct {
    const char* tag;
    const char* save_language;
    const char* network_title;
  } cases[] = {
      {"fr-fr", "fr", "Erreur de réseau"}, {"ja-jp", "jp", "ネットワークエラー"}, {"ko-kr", "kr", "네트워크 오류"},
      {"pt-br", "pt", "Erro de rede"},     {"es-es", "es", "Error de red"},        {"zh-hant-tw", "hk", "網路錯誤"},
      {"pl-pl", "pl", "NETWORK ERROR"},    {"de-de", "de", "NETWORK ERROR"},       {"ru-ru", "ru", "NETWORK ERROR"},
      {"zh-cn", "en", "NETWORK ERROR"},    {"en-us", "en", "NETWORK ERROR"},       {"nl-nl", "en", "NETWORK ERROR"},
  };
  // The two lookups may disagree for one tag. With "pl-pl" the save keeps "pl" while the network
  // title, the first of the texts, is in English.
  for (const auto& c : cases) {
    eng::App::set_system_language(c.tag);
    EXPECT_EQ(game::userData_sys::system_language(), c.save_language) << c.tag;
    EXPECT_EQ(game::strs_system::network_error()[0], c.network_title) << c.tag;
  }
  eng::App::set_system_language("");
}

}  // namespace
