/*
 * Checks eng::parse_rich_text, which splits a tagged string into runs of uniform style, and
 * eng::named_color, which looks up a colour by name. Small builders make the expected runs, and a
 * table pairs each input with its list. Tags that are unknown, malformed or unpaired must survive
 * as literal text, so no input loses characters silently.
 */
#include "platform/ui/rich_text.h"

#include <gtest/gtest.h>

#include <ostream>

namespace eng {
// Lets GoogleTest print a run readably when a comparison fails. It finds this function by
// argument-dependent lookup, so it must stay in the namespace of RichRun. Unset attributes are
// left out, so a plain run prints as its text alone.
void PrintTo(const RichRun& r, std::ostream* os) {
  *os << "{\"" << r.text << "\"";
  if (r.has_color) *os << " color(" << r.color.r << "," << r.color.g << "," << r.color.b << "," << r.color.a << ")";
  if (r.size) *os << " size " << r.size;
  if (r.bold) *os << " bold";
  *os << "}";
}
}  // namespace eng

namespace {

using eng::Color;
using eng::RichRun;

// The other builders start from this one, so an attribute they do not set keeps RichRun's default.
RichRun plain(std::string t) {
  RichRun r;
  r.text = std::move(t);
  return r;
}
// The flag has to be set along with the colour, because a run without a colour of its own is told
// apart by has_color and not by the colour's value.
RichRun colored(std::string t, Color c, bool bold = false, int size = 0) {
  RichRun r = plain(std::move(t));
  r.has_color = true;
  r.color = c;
  r.bold = bold;
  r.size = size;
  return r;
}
RichRun bold(std::string t, int size = 0) {
  RichRun r = plain(std::move(t));
  r.bold = true;
  r.size = size;
  return r;
}
// Size 0 stands for no size tag, so the builders use it as their default, and a tag asking for
// size 0 is refused in the table below.
RichRun sized(std::string t, int size) {
  RichRun r = plain(std::move(t));
  r.size = size;
  return r;
}

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// The name is printed on failure, which tells the rows of the table apart.
struct Case {
  const char* name;
  const char* input;
  std::vector<RichRun> want;
};

TEST(RichText, TagsSplitTextIntoStyledRunsAndAnythingMalformedStaysAsWritten) {
  // The nested case writes this colour as #ffdd00, and 0xdd is 221.
  const Color gold{1, 221 / 255.0f, 0, 1};
  // Styles nest, and a closer ends the nearest open tag of its own kind. In
  // "<b><color=#ff0000>x</b>y</color>" x is bold and red, while y is only red. Neighbouring runs
  // with equal styles join, so "<b>a</b><b>b</b>" gives one run "ab". In "<b><b>x</b>" the closer
  // pairs with the second opener and the first stays as text.
  const Case cases[] = {
      {"empty text", "", {}},
      {"plain text", "plain", {plain("plain")}},
      {"bold", "<b>bold</b> rest", {bold("bold"), plain(" rest")}},
      {"hex colour", "<color=#ff0000>red</color>", {colored("red", kRed)}},
      {"hex colour with alpha", "<color=#0000FF80>half</color>", {colored("half", {0, 0, 1, 128 / 255.0f})}},
      {"named colour", "x<color=red>r</color>", {plain("x"), colored("r", kRed)}},
      {"size", "12<size=20> / </size>40", {plain("12"), sized(" / ", 20), plain("40")}},
      {"nesting", "<b><color=#ffdd00>x<size=18>y</size></color></b>z",
       {colored("x", gold, true), colored("y", gold, true, 18), plain("z")}},
      {"inner colour wins, outer resumes", "<color=#ff0000>a<color=#0000ff>b</color>c</color>",
       {colored("a", kRed), colored("b", kBlue), colored("c", kRed)}},
      {"crossed closers end their own kind", "<b><color=#ff0000>x</b>y</color>", {colored("x", kRed, true), colored("y", kRed)}},
      {"line breaks are text", "<size=18>- a -</size>\n<color=#ff0000>b</color>", {sized("- a -", 18), plain("\n"), colored("b", kRed)}},
      {"same styles merge", "<b>a</b><b>b</b>", {bold("ab")}},
      {"unknown tag", "<i>x</i>", {plain("<i>x</i>")}},
      {"upper-case tag is unknown", "<B>x</B>", {plain("<B>x</B>")}},
      {"short hex", "<color=#12>x</color>", {plain("<color=#12>x</color>")}},
      {"unknown colour name", "<color=reddish>x</color>", {plain("<color=reddish>x</color>")}},
      {"size zero", "<size=0>x</size>", {plain("<size=0>x</size>")}},
      {"size not a number", "<size=big>x</size>", {plain("<size=big>x</size>")}},
      {"size too large", "<size=1000>x</size>", {plain("<size=1000>x</size>")}},
      {"unclosed opener", "<b>x", {plain("<b>x")}},
      {"stray closer", "x</b>", {plain("x</b>")}},
      {"unclosed opener beside a pair", "<b><b>x</b>", {plain("<b>"), bold("x")}},
      {"angle brackets in prose", "a < b > c", {plain("a < b > c")}},
      {"a lone < before a tag", "<<b>x</b>", {plain("<"), bold("x")}},
      {"unterminated tag", "x<b", {plain("x<b")}},
      {"multi-byte text", "<color=#ff0000>안녕</color> мир", {colored("안녕", kRed), plain(" мир")}},
  };
  // The check is non-fatal, so one broken rule does not hide the results of the remaining rows.
  for (const Case& c : cases) EXPECT_EQ(eng::parse_rich_text(c.input), c.want) << c.name;
}

TEST(RichText, NamedColoursCoverTheUsualList) {
  struct Named {
    const char* name;
    Color want;
  };
  const Named names[] = {{"red", kRed}, {"blue", kBlue}, {"white", {1, 1, 1, 1}}, {"black", {0, 0, 0, 1}},
                         {"orange", {1, 165 / 255.0f, 0, 1}}, {"yellow", {1, 1, 0, 1}}};
  for (const Named& n : names) {
    Color c;
    // Fatal, because the colour read on the next line is only meaningful once the lookup has
    // succeeded.
    ASSERT_TRUE(eng::named_color(n.name, c)) << n.name;
    EXPECT_EQ(c, n.want) << n.name;
  }
  Color c;
  // Names match by exact case: "red" is found above, "Red" is not.
  EXPECT_FALSE(eng::named_color("Red", c));
  EXPECT_FALSE(eng::named_color("", c));
}

}  // namespace
