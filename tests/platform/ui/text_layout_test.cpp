/*
 * Checks eng::layout_text, which places parsed rich text runs as positioned pieces on lines and
 * also reports the overall size, the line count and the caret. Most tests go through lay(), which
 * parses a string and lays it out at size 20 with the recording renderer's fixed metrics, so
 * expected positions can be worked out by counting characters. Coordinates start at the top left
 * of the text, with y growing downward. The last test lays several texts into one reused
 * TextLayout and compares each with a fresh one.
 */
#include "platform/ui/text_layout.h"

#include <gtest/gtest.h>

#include "tests/support/recording_renderer.h"

namespace {

using eng::Alignment;

// The recording renderer's metrics at size 20: 10 px per code point, 25 px per line.
struct Laid {
  eng::TextLayout layout;
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (auto& p : layout.pieces) out.push_back(p.text);
    return out;
  }
};

// The defaults give wrapped, upper-left text with normal line spacing, so a call names only what
// its test varies. The renderer supplies measurements during the layout and is gone on return;
// callers work from the finished layout alone.
Laid lay(const std::string& text, float width, Alignment align = Alignment::UpperLeft, bool wrap = true,
         float line_spacing = 1) {
  test::RecordingRenderer r;
  eng::TextParams p;
  p.base.size = 20;
  p.width = width;
  p.align = align;
  p.wrap = wrap;
  p.line_spacing = line_spacing;
  Laid out;
  eng::layout_text(eng::parse_rich_text(text), p, eng::text_metrics(&r), out.layout);
  return out;
}

// An expected piece. x counts from the left edge of the given width and can be negative when
// unwrapped text overflows; y is the piece's offset from the top of the text.
struct Piece {
  std::string text;
  float x, y;
};

// The height covers all lines, including blank ones that produce no piece.
struct Case {
  const char* name;
  std::string text;
  float width;
  Alignment align;
  bool wrap;
  std::vector<Piece> want;
  float height;
};

TEST(TextLayout, LinesBreakAtSpacesNewlinesLongWordsAndCjkAndAlignInTheirWidth) {
  // With 10 px per character, "hello world" needs 110 px, so at width 80 it breaks and the space
  // at the break disappears. A centred "ab" starts at (100 - 20) / 2 = 40, and an unwrapped,
  // centred "hello world" at (50 - 110) / 2 = -30. A width of 45 holds four characters of a long
  // word. Middle and lower alignment leave y at 0, so vertical placement in a box is not part of
  // this layout.
  const Case cases[] = {
      {"one line fits", "hello world", 200, Alignment::UpperLeft, true, {{"hello world", 0, 0}}, 25},
      {"wraps at the space", "hello world", 80, Alignment::UpperLeft, true, {{"hello", 0, 0}, {"world", 0, 25}}, 50},
      {"centred", "ab", 100, Alignment::MiddleCenter, true, {{"ab", 40, 0}}, 25},
      {"right", "ab", 100, Alignment::LowerRight, true, {{"ab", 80, 0}}, 25},
      {"each wrapped line centred", "aaaa bb", 50, Alignment::UpperCenter, true, {{"aaaa", 5, 0}, {"bb", 15, 25}}, 50},
      {"hard line break", "a\nbc", 200, Alignment::UpperLeft, true, {{"a", 0, 0}, {"bc", 0, 25}}, 50},
      {"carriage return ignored", "a\r\nbc", 200, Alignment::UpperLeft, true, {{"a", 0, 0}, {"bc", 0, 25}}, 50},
      {"blank line kept", "a\n\nb", 200, Alignment::UpperLeft, true, {{"a", 0, 0}, {"b", 0, 50}}, 75},
      {"long word cut by characters", "abcdefghij", 45, Alignment::UpperLeft, true,
       {{"abcd", 0, 0}, {"efgh", 0, 25}, {"ij", 0, 50}}, 75},
      {"Han breaks between characters", "漢字漢字", 25, Alignment::UpperLeft, true, {{"漢字", 0, 0}, {"漢字", 0, 25}}, 50},
      {"Hangul breaks at spaces", "안녕 세계", 30, Alignment::UpperLeft, true, {{"안녕", 0, 0}, {"세계", 0, 25}}, 50},
      {"no wrap overflows both ways when centred", "hello world", 50, Alignment::UpperCenter, false,
       {{"hello world", -30, 0}}, 25},
      {"trailing spaces are not drawn", "ab   ", 100, Alignment::UpperRight, true, {{"ab", 80, 0}}, 25},
  };
  for (const Case& c : cases) {
    const Laid l = lay(c.text, c.width, c.align, c.wrap);
    // Fatal, because the loop indexes both lists by the expected count.
    ASSERT_EQ(l.layout.pieces.size(), c.want.size()) << c.name;
    for (size_t i = 0; i < c.want.size(); ++i) {
      EXPECT_EQ(l.layout.pieces[i].text, c.want[i].text) << c.name;
      EXPECT_FLOAT_EQ(l.layout.pieces[i].x, c.want[i].x) << c.name << " piece " << i;
      EXPECT_FLOAT_EQ(l.layout.pieces[i].y, c.want[i].y) << c.name << " piece " << i;
    }
    EXPECT_FLOAT_EQ(l.layout.height, c.height) << c.name;
  }
}

TEST(TextLayout, RunsOfDifferentSizesShareTheLineBottomAndKeepTheirStyles) {
  const Laid l = lay("a<size=40><b>B</b></size><color=#ff0000>c</color>", 200);
  ASSERT_EQ(l.layout.pieces.size(), 3u);
  const auto& a = l.layout.pieces[0];
  const auto& b = l.layout.pieces[1];
  const auto& c = l.layout.pieces[2];
  EXPECT_FLOAT_EQ(l.layout.height, 50);  // the 40 px run sets the line
  // The smaller run is pushed down until the bottoms meet: 50 - 25 = 25.
  EXPECT_FLOAT_EQ(a.y, 25);
  EXPECT_FLOAT_EQ(b.y, 0);
  EXPECT_FLOAT_EQ(b.x, 10);
  EXPECT_EQ(b.style.size, 40);
  EXPECT_TRUE(b.style.bold);
  EXPECT_FALSE(a.style.bold);
  // One character at 10 px and one at double size, 20 px, come before it.
  EXPECT_FLOAT_EQ(c.x, 30);
  // own_color is false for text inside a colour tag, whose colour is then in color, and true for
  // text outside one.
  EXPECT_FALSE(c.own_color);
  EXPECT_EQ(c.color, (eng::Color{1, 0, 0, 1}));
  EXPECT_TRUE(a.own_color);
}

TEST(TextLayout, LineSpacingStretchesTheStepBetweenLines) {
  const Laid l = lay("a\nb", 100, Alignment::UpperLeft, true, 1.5f);
  ASSERT_EQ(l.layout.pieces.size(), 2u);
  // The step from line to line is 25 * 1.5 = 37.5. The last line keeps its plain 25, so the height
  // is 37.5 + 25 = 62.5 and not 75.
  EXPECT_FLOAT_EQ(l.layout.pieces[1].y, 37.5f);
  EXPECT_FLOAT_EQ(l.layout.height, 62.5f);
  EXPECT_EQ(l.layout.lines, 2);
}

TEST(TextLayout, TheCaretSitsAfterTheLastCharacterTrailingSpacesIncluded) {
  // Four characters including both spaces, so the caret moves as spaces are typed even though they
  // are not drawn.
  EXPECT_FLOAT_EQ(lay("ab  ", 100).layout.caret.x, 40);
  // The centred text starts at 40 and is 20 wide, which puts the caret at 60.
  EXPECT_FLOAT_EQ(lay("ab", 100, Alignment::UpperCenter).layout.caret.x, 60);
  const Laid empty = lay("", 100, Alignment::MiddleCenter);
  // Text without any line still yields a usable caret: it stands where alignment would centre the
  // text, with the line height of the base size.
  EXPECT_EQ(empty.layout.lines, 0);
  EXPECT_FLOAT_EQ(empty.layout.caret.x, 50);
  EXPECT_FLOAT_EQ(empty.layout.caret_height, 25);
  const Laid two = lay("a\nbc", 100);
  // The caret belongs to the last line: after the two characters of "bc", one line down.
  EXPECT_FLOAT_EQ(two.layout.caret.x, 20);
  EXPECT_FLOAT_EQ(two.layout.caret.y, 25);
}

TEST(TextLayout, WidthIsTheWidestLineWithoutTrailingSpaces) {
  const Laid l = lay("abc\nabcdef  ", 500);
  // The second line has six visible characters, and its two trailing spaces do not count.
  EXPECT_FLOAT_EQ(l.layout.width, 60);
  // The result is the width of the longest wrapped line, five characters, and not the 80 that was
  // available.
  EXPECT_FLOAT_EQ(lay("hello world", 80).layout.width, 50);
}

TEST(TextLayout, WithoutARendererTextStillLaysOutFromAnEstimate) {
  eng::TextParams p;
  p.base.size = 20;
  p.width = 1000;
  eng::TextLayout out;
  eng::layout_text(eng::parse_rich_text("abcd"), p, eng::text_metrics(nullptr), out);
  // Only the single piece and positive sizes are checked, since the estimate's exact figures are
  // not part of what this test fixes.
  ASSERT_EQ(out.pieces.size(), 1u);
  EXPECT_GT(out.width, 0);
  EXPECT_GT(out.height, 0);
}

TEST(TextLayout, ALayoutReusedForOtherTextsMatchesAFreshLayoutOfEach) {
  // A label lays out into the same TextLayout whenever its text changes: pieces left from a longer
  // text, or styled runs before plain ones, must not show through.
  const std::string texts[] = {"hello world and more", "a<size=40><b>B</b></size><color=#ff0000>c</color>",
                               "ab", "", "a\nbc\ndef", "123", "abcdefghij klm"};
  test::RecordingRenderer r;
  eng::TextParams p;
  p.base.size = 20;
  p.width = 45;
  eng::TextLayout reused;
  // The second round makes the first text follow the last one too, so each text is laid out at
  // least once over leftovers from another.
  for (int round = 0; round < 2; ++round) {
    for (const std::string& text : texts) {
      eng::layout_text(eng::parse_rich_text(text), p, eng::text_metrics(&r), reused);
      // Created inside the loop so that it carries nothing over from the text before.
      eng::TextLayout fresh;
      eng::layout_text(eng::parse_rich_text(text), p, eng::text_metrics(&r), fresh);
      // Leftover pieces from a longer text would show up here as a larger count; it is fatal
      // because the loop reads both lists by index.
      ASSERT_EQ(reused.pieces.size(), fresh.pieces.size()) << text;
      for (size_t i = 0; i < fresh.pieces.size(); ++i) {
        const eng::TextPiece& a = reused.pieces[i];
        const eng::TextPiece& b = fresh.pieces[i];
        EXPECT_EQ(a.text, b.text) << text << " piece " << i;
        EXPECT_FLOAT_EQ(a.x, b.x) << text << " piece " << i;
        EXPECT_FLOAT_EQ(a.y, b.y) << text << " piece " << i;
        // Style and colour are compared as well, because a piece whose storage is reused could
        // keep bold, size or a tag's colour from the text before.
        EXPECT_EQ(a.style.size, b.style.size) << text << " piece " << i;
        EXPECT_EQ(a.style.bold, b.style.bold) << text << " piece " << i;
        EXPECT_EQ(a.own_color, b.own_color) << text << " piece " << i;
        EXPECT_EQ(a.color, b.color) << text << " piece " << i;
      }
      EXPECT_EQ(reused.lines, fresh.lines) << text;
      EXPECT_FLOAT_EQ(reused.width, fresh.width) << text;
      EXPECT_FLOAT_EQ(reused.height, fresh.height) << text;
      EXPECT_FLOAT_EQ(reused.left, fresh.left) << text;
      EXPECT_FLOAT_EQ(reused.caret.x, fresh.caret.x) << text;
      EXPECT_FLOAT_EQ(reused.caret.y, fresh.caret.y) << text;
    }
  }
  // The texts above do differ in what they lay out, so the comparison can fail.
  eng::layout_text(eng::parse_rich_text("abcdefghij klm"), p, eng::text_metrics(&r), reused);
  // At width 45 the long word is cut into "abcd", "efgh" and "ij", and "klm" no longer fits after
  // "ij", which makes four pieces.
  EXPECT_EQ(reused.pieces.size(), 4u);
}

}  // namespace
