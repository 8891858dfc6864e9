// The log keeps every line short enough to read and the log file to a bounded size.
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

// Binary mode keeps the byte counts exact for the size checks. A file that can't be opened reads
// as an empty string, so checking that the text is not empty also shows that the file is there.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Log, ALongLineIsCutAtACharacterBoundaryAndSaysHowLongItWas) {
  test::LogCapture log;
  // Two-byte characters, so the cut would fall inside one without the boundary check.
  std::string value;
  // The message is the 7 bytes of "value: " plus 400000 pairs, which makes the 800007 bytes the
  // cut line has to report.
  for (int i = 0; i < 400000; ++i) value += "\xC3\xA9";
  eng::Log::set_stderr(false);
  eng::Log::warn("value: " + value);
  eng::Log::set_stderr(true);
  ASSERT_EQ(log.lines().size(), 1u);
  const std::string& line = log.lines()[0];
  // The 32 bytes on top leave room for the note after the cut; "... (800007 bytes)" takes 18 of
  // them.
  EXPECT_LE(line.size(), eng::Log::kMaxLineBytes + 32);
  EXPECT_NE(line.find("... (800007 bytes)"), std::string::npos) << line.substr(line.size() - 40);
  const std::string kept = line.substr(0, line.find("..."));
  EXPECT_EQ((kept.size() - 7) % 2, 0u) << "no character is cut in half";
}

TEST(Log, TheLogFileStartsAfreshPastItsLimitAndKeepsOneOlderFile) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string path = dir.file("game.log");
  eng::Log::set_file_limit(1000);
  eng::Log::set_stderr(false);
  eng::Log::set_file(path);
  // Each message is 47 or 48 bytes, 4790 in all, so the 1000-byte limit is passed several times
  // and not just once.
  for (int i = 0; i < 100; ++i) eng::Log::info("line " + std::to_string(i) + " " + std::string(40, 'x'));
  eng::Log::set_file("");
  eng::Log::set_stderr(true);
  eng::Log::set_file_limit(eng::Log::kDefaultFileLimit);
  const std::string now = slurp(path), older = slurp(path + ".1");
  // The 100 bytes of slack cover a last line that runs over the limit.
  EXPECT_LE(now.size(), 1100u);
  EXPECT_LE(older.size(), 1100u);
  EXPECT_NE(now.find("line 99 "), std::string::npos);
  EXPECT_FALSE(older.empty());
  EXPECT_EQ(now.find("line 0 "), std::string::npos) << "the oldest lines went with the older file";
}

// What the terminal shows of a few lines, stderr sent to a file meanwhile.
std::string terminal_of(bool all, const std::string& file) {
  // Text still buffered belongs to the old target, so it goes out before descriptor 2 is switched.
  std::fflush(stderr);
  const int saved = dup(2);
  FILE* f = std::fopen(file.c_str(), "w");
  // Descriptor 2 itself now leads to the file, which catches writes through stderr and direct ones
  // alike. The copy in saved is the only way back.
  dup2(fileno(f), 2);
  eng::Log::set_terminal_all(all);
  eng::Log::info("backend wallet_get: SUCCESS");
  eng::Log::info("<color=#ffcc00>$ need fix</color>");
  eng::Log::warn("audio: no audio device (none); sound is off");
  eng::Log::error("<b>save</b> failed: <color=red>disk full</color> at <Fire>");
  eng::Log::set_terminal_all(true);
  // Flushed while descriptor 2 still leads to the file; later, the text would land on the real
  // terminal and be missing from the result.
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::fclose(f);
  return slurp(file);
}

TEST(Log, AQuietTerminalShowsWarningsAndErrorsWithoutMarkupWhileTheFileKeepsEveryLine) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string path = dir.file("game.log");
  eng::Log::set_file(path);
  const std::string quiet = terminal_of(false, dir.file("quiet.txt"));
  eng::Log::set_file("");
  // Both info lines are left out. <Fire> stays because it is not a rich text tag, only a name in
  // angle brackets.
  EXPECT_EQ(quiet,
            "W audio: no audio device (none); sound is off\n"
            "E save failed: disk full at <Fire>\n");
  const std::string file = slurp(path);
  EXPECT_NE(file.find("  backend wallet_get: SUCCESS\n"), std::string::npos) << file;
  EXPECT_NE(file.find("  <color=#ffcc00>$ need fix</color>\n"), std::string::npos) << file;
  EXPECT_NE(file.find("E <b>save</b> failed: <color=red>disk full</color> at <Fire>\n"), std::string::npos) << file;
  // Verbose: every line as written.
  const std::string all = terminal_of(true, dir.file("all.txt"));
  EXPECT_NE(all.find("  backend wallet_get: SUCCESS\n"), std::string::npos) << all;
  EXPECT_NE(all.find("<color=#ffcc00>$ need fix</color>"), std::string::npos) << all;
}

TEST(Log, PlainTakesOutRichTextTagsOnly) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"<color=#ff0000>red</color> and <b>bold</b>", "red and bold"},
      {"<size=40>big</size><i>it</i><u>u</u>", "bigitu"},
      {"Start researching <Fire>?", "Start researching <Fire>?"},
      {"a < b > c", "a < b > c"},
      {"unclosed <color=red", "unclosed <color=red"},
  };
  for (const auto& c : cases) EXPECT_EQ(eng::Log::plain(c.in), c.out) << c.in;
}

}  // namespace
