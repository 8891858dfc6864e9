// Tests for base64, cross-checked against the system's own base64 tool.
#include "platform/io/base64.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/io/files.h"
#include "tests/support/shell.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(Base64, TheStandardTestVectorsEncodeAndDecode) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff", "+/8="},
  };
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(eng::base64::encode(plain), encoded);
    EXPECT_EQ(eng::base64::decode(encoded), plain) << encoded;
  }
}

TEST(Base64, OurEncodingMatchesTheSystemToolBothWays) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  std::uint32_t seed = 11;
  for (std::size_t size : {0, 1, 2, 3, 4, 5, 57, 58, 59, 1000, 100001}) {
    SCOPED_TRACE(size);
    std::string data(size, '\0');
    for (auto& c : data) {
      seed = seed * 1664525u + 1013904223u;
      c = static_cast<char>(seed >> 24);
    }
    std::string plain = dir.file("plain"), text = dir.file("text"), back = dir.file("back");
    ASSERT_TRUE(eng::fs::write(plain, data));
    ASSERT_EQ(test::run_shell("base64 -w0 " + test::shell_quote(plain) + " > " + test::shell_quote(text)), 0);
    auto theirs = eng::fs::read(text);
    ASSERT_TRUE(theirs);
    std::string ours = eng::base64::encode(data);
    EXPECT_EQ(ours, *theirs);
    EXPECT_EQ(eng::base64::decode(*theirs), data);

    ASSERT_TRUE(eng::fs::write(text, ours));
    ASSERT_EQ(test::run_shell("base64 -d " + test::shell_quote(text) + " > " + test::shell_quote(back)), 0);
    EXPECT_EQ(eng::fs::read(back), data);
  }
}

TEST(Base64, InvalidTextIsRefused) {
  const char* invalid[] = {
      "Zm9",          // not a multiple of four
      "Zm9v!A==",     // a character outside the alphabet
      "Zm9v\nZm9v",   // line breaks are not accepted
      "Zm 9",         // nor spaces
      "Zm=v",         // padding before data
      "Z===",         // too much padding
      "====",         // padding only
      "Zg==Zm9v",     // padding in the middle
      "-_8=",         // the URL-safe alphabet
      "Zm\xc3\xa9",   // non-ASCII
  };
  for (const char* text : invalid) EXPECT_EQ(eng::base64::decode(text), std::nullopt) << text;
  EXPECT_EQ(eng::base64::decode(std::string("Zm\0v", 4)), std::nullopt);
}

}  // namespace
