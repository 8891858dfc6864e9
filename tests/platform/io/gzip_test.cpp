// Tests for gzip, cross-checked against the system's own gzip tool.
#include "platform/io/gzip.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/io/files.h"
#include "tests/support/shell.h"
#include "tests/support/temp_dir.h"

namespace {

// A linear congruential generator with a fixed seed gives the same bytes on every run, so a
// failure can be repeated. Unsigned overflow wraps by definition, and the top byte is taken
// because the low bits of such a generator repeat after short cycles.
std::string seeded_bytes(std::size_t n, std::uint32_t seed) {
  std::string out(n, '\0');
  for (auto& c : out) {
    seed = seed * 1664525u + 1013904223u;
    c = static_cast<char>(seed >> 24);
  }
  return out;
}

struct Sample {
  const char* label;
  std::string data;
};

std::vector<Sample> samples() {
  std::string every_byte;
  // 1024 bytes, each value from 0 to 255 four times over, so zero bytes and bytes above 127 are
  // covered.
  for (int i = 0; i < 256 * 4; ++i) every_byte += static_cast<char>(i & 0xFF);
  return {
      {"empty", ""},
      {"short text", "hello, korveland"},
      {"every byte value", every_byte},
      {"repetitive", std::string(1 << 20, 'a')},
      {"incompressible", seeded_bytes(300000, 7)},
  };
}

TEST(Gzip, OurOutputIsReadByTheSystemGzipAndItsOutputByUs) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  for (const auto& [label, data] : samples()) {
    SCOPED_TRACE(label);
    std::string ours = dir.file("ours.gz"), plain = dir.file("plain"), back = dir.file("back");
    ASSERT_TRUE(eng::fs::write(ours, eng::gzip::compress(data)));
    ASSERT_EQ(test::run_shell("gzip -dc " + test::shell_quote(ours) + " > " + test::shell_quote(back)), 0);
    EXPECT_EQ(eng::fs::read(back), data);

    ASSERT_TRUE(eng::fs::write(plain, data));
    ASSERT_EQ(test::run_shell("gzip -9 -c " + test::shell_quote(plain) + " > " + test::shell_quote(ours)), 0);
    auto theirs = eng::fs::read(ours);
    ASSERT_TRUE(theirs);
    // The limit is exactly the size of the data, which must be enough; for the empty sample that
    // means a limit of 0.
    EXPECT_EQ(eng::gzip::decompress(*theirs, data.size()), data);
    EXPECT_EQ(eng::gzip::decompress(eng::gzip::compress(data), data.size()), data);
  }
}

// The gzip format lets members follow one another, and the second command appends with ">>". A
// reader that stopped at the end of the first member would return just "first part, ".
TEST(Gzip, ConcatenatedMembersDecompressToTheJoinedData) {
  test::TempDir dir;
  ASSERT_TRUE(eng::fs::write(dir.file("a"), "first part, "));
  ASSERT_TRUE(eng::fs::write(dir.file("b"), "second part"));
  ASSERT_EQ(test::run_shell("gzip -c " + test::shell_quote(dir.file("a")) + " > " + test::shell_quote(dir.file("ab.gz")) + " && gzip -c " +
                test::shell_quote(dir.file("b")) + " >> " + test::shell_quote(dir.file("ab.gz"))),
            0);
  auto both = eng::fs::read(dir.file("ab.gz"));
  ASSERT_TRUE(both);
  EXPECT_EQ(eng::gzip::decompress(*both, 1000), "first part, second part");
}

TEST(Gzip, OutputOverTheLimitIsRefused) {
  test::TempDir dir;
  // 20 MiB, or 20971520 zero bytes, which pack into less than 100000, so the input size says
  // little about the output size.
  constexpr std::size_t kInflated = 20 << 20;
  ASSERT_EQ(test::run_shell("head -c " + std::to_string(kInflated) + " /dev/zero | gzip -9 -c > " + test::shell_quote(dir.file("bomb.gz"))), 0);
  auto bomb = eng::fs::read(dir.file("bomb.gz"));
  ASSERT_TRUE(bomb);
  ASSERT_LT(bomb->size(), 100000u);
  EXPECT_EQ(eng::gzip::decompress(*bomb, 1 << 20), std::nullopt);
  // One byte short is refused and gives no partial output, while the exact size passes below.
  EXPECT_EQ(eng::gzip::decompress(*bomb, kInflated - 1), std::nullopt);
  auto exact = eng::gzip::decompress(*bomb, kInflated);
  ASSERT_TRUE(exact);
  EXPECT_EQ(exact->size(), kInflated);
  EXPECT_EQ(eng::gzip::decompress(eng::gzip::compress("x"), 0), std::nullopt);
  // A limit of 0 still allows a stream that holds no data.
  EXPECT_EQ(eng::gzip::decompress(eng::gzip::compress(""), 0), "");
}

TEST(Gzip, TruncatedDamagedOrForeignInputIsRefused) {
  // Half random and half repeated bytes, so the packed stream stays long enough to cut and damage
  // in different places.
  const std::string data = seeded_bytes(5000, 3) + std::string(5000, 'z');
  const std::string packed = eng::gzip::compress(data);
  ASSERT_GT(packed.size(), 100u);
  // The cuts fall inside the header, right after its fixed 10 bytes, in the compressed data, and
  // in the trailer. Losing the last 4 bytes drops the stored length, so even complete data without
  // it is refused.
  for (std::size_t keep : {std::size_t{1}, std::size_t{10}, packed.size() / 2, packed.size() - 4, packed.size() - 1}) {
    EXPECT_EQ(eng::gzip::decompress(packed.substr(0, keep), 1 << 20), std::nullopt) << "kept " << keep;
  }
  std::string damaged = packed;
  damaged[damaged.size() / 2] ^= 0x55;
  EXPECT_EQ(eng::gzip::decompress(damaged, 1 << 20), std::nullopt);
  std::string bad_crc = packed;
  // The trailer is 8 bytes, a 4-byte checksum and then a 4-byte length, so the sixth byte from the
  // end lies in the checksum while the data stays intact.
  bad_crc[bad_crc.size() - 6] ^= 0x01;
  EXPECT_EQ(eng::gzip::decompress(bad_crc, 1 << 20), std::nullopt);
  // Another member may follow the first, but other trailing bytes make the whole input invalid.
  EXPECT_EQ(eng::gzip::decompress(packed + "junk", 1 << 20), std::nullopt);
  EXPECT_EQ(eng::gzip::decompress("", 1 << 20), std::nullopt);
  EXPECT_EQ(eng::gzip::decompress("plain text, not gzip", 1 << 20), std::nullopt);
  // A zlib stream is deflate too, but not gzip.
  EXPECT_EQ(eng::gzip::decompress(std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8), 1 << 20), std::nullopt);
}

}  // namespace
