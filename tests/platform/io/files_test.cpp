// Tests for the file helpers, on real files in a temp directory.
#include "platform/io/files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace {

TEST(Files, WriteAtomicReplacesTheContentsAndLeavesNoTempFileBehind) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  std::string path = dir.file("save.json");
  ASSERT_TRUE(eng::fs::write(path, "old"));
  ASSERT_TRUE(eng::fs::write_atomic(path, "new contents"));
  EXPECT_EQ(eng::fs::read(path), "new contents");
  EXPECT_EQ(eng::fs::list(dir.path()), std::vector<std::string>{"save.json"});
}

TEST(Files, AFailedAtomicWriteKeepsTheOldFileAndLeavesNoTempFile) {
  test::TempDir dir;
  std::string path = dir.file("save.json");
  ASSERT_TRUE(eng::fs::write(path, "old"));
  // A directory where the file should go makes the final rename fail.
  ASSERT_TRUE(eng::fs::mkdirs(dir.file("blocked")));
  // The file inside makes the blocking directory non-empty, so it can't be swapped out as an empty
  // one might be.
  ASSERT_TRUE(eng::fs::write(dir.file("blocked/inside"), "x"));
  EXPECT_FALSE(eng::fs::write_atomic(dir.file("blocked"), "new"));
  EXPECT_EQ(eng::fs::read(path), "old");
  // list leaves out directories, so "blocked" isn't named here, but a leftover temp file would be.
  EXPECT_EQ(eng::fs::list(dir.path()), std::vector<std::string>{"save.json"});
  // The parent folder is missing, and write_atomic doesn't create it.
  EXPECT_FALSE(eng::fs::write_atomic(dir.file("missing/save.json"), "new"));
}

TEST(Files, ReadGivesBinaryDataBackAndNothingForAMissingFile) {
  test::TempDir dir;
  // The length is given because the data holds a zero byte; without it the string would end after
  // "a".
  std::string data("a\0b\xff\n", 5);
  ASSERT_TRUE(eng::fs::write(dir.file("bin"), data));
  EXPECT_EQ(eng::fs::read(dir.file("bin")), data);
  EXPECT_EQ(eng::fs::file_size(dir.file("bin")), 5);
  EXPECT_EQ(eng::fs::read(dir.file("absent")), std::nullopt);
  // A directory exists but has no contents to read, so it gives the same results as a missing
  // file: nothing from read and -1 from file_size.
  EXPECT_EQ(eng::fs::read(dir.path()), std::nullopt);
  EXPECT_EQ(eng::fs::file_size(dir.file("absent")), -1);
  EXPECT_EQ(eng::fs::file_size(dir.path()), -1);
}

TEST(Files, ReplaceRenamesOverAnExistingFileInOneStep) {
  test::TempDir dir;
  ASSERT_TRUE(eng::fs::write(dir.file("a"), "new"));
  ASSERT_TRUE(eng::fs::write(dir.file("b"), "old"));
  ASSERT_TRUE(eng::fs::replace(dir.file("a"), dir.file("b")));
  EXPECT_FALSE(eng::fs::exists(dir.file("a")));
  EXPECT_EQ(eng::fs::read(dir.file("b")), "new");
  // The source is gone after the first rename, so this fails, and a failed replace must leave the
  // target as it was.
  EXPECT_FALSE(eng::fs::replace(dir.file("a"), dir.file("b")));
  EXPECT_EQ(eng::fs::read(dir.file("b")), "new");
}

TEST(Files, MoveRenamesButNeverOverwritesAnExistingFile) {
  test::TempDir dir;
  ASSERT_TRUE(eng::fs::write(dir.file("a"), "first"));
  ASSERT_TRUE(eng::fs::move(dir.file("a"), dir.file("b")));
  EXPECT_FALSE(eng::fs::exists(dir.file("a")));
  EXPECT_EQ(eng::fs::read(dir.file("b")), "first");

  ASSERT_TRUE(eng::fs::write(dir.file("c"), "second"));
  // Where replace would overwrite, move refuses, and both files keep their contents.
  EXPECT_FALSE(eng::fs::move(dir.file("c"), dir.file("b")));
  EXPECT_EQ(eng::fs::read(dir.file("b")), "first");
  EXPECT_EQ(eng::fs::read(dir.file("c")), "second");
  EXPECT_FALSE(eng::fs::move(dir.file("absent"), dir.file("d")));
}

TEST(Files, MkdirsCreatesNestedDirectoriesAndRefusesWhenAFileIsInTheWay) {
  test::TempDir dir;
  EXPECT_TRUE(eng::fs::mkdirs(dir.file("a/b/c")));
  // Directories that are already there count as success, so callers may repeat the call.
  EXPECT_TRUE(eng::fs::mkdirs(dir.file("a/b/c")));
  ASSERT_TRUE(eng::fs::write(dir.file("a/b/c/f"), "x"));
  EXPECT_TRUE(eng::fs::exists(dir.file("a/b/c/f")));
  // A file at the path itself is refused, and so is a file standing where a parent directory is
  // needed, as in the next line.
  EXPECT_FALSE(eng::fs::mkdirs(dir.file("a/b/c/f")));
  EXPECT_FALSE(eng::fs::mkdirs(dir.file("a/b/c/f/g")));
}

TEST(Files, ListNamesOnlyTheFilesInADirectorySorted) {
  test::TempDir dir;
  ASSERT_TRUE(eng::fs::write(dir.file("b.txt"), ""));
  ASSERT_TRUE(eng::fs::write(dir.file("a.txt"), ""));
  ASSERT_TRUE(eng::fs::mkdirs(dir.file("sub")));
  ASSERT_TRUE(eng::fs::write(dir.file("sub/c.txt"), ""));
  // The names come back sorted although b.txt was written first. The directory is left out and not
  // searched, so c.txt doesn't appear.
  EXPECT_EQ(eng::fs::list(dir.path()), (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_TRUE(eng::fs::list(dir.file("absent")).empty());
}

TEST(Files, RemoveDeletesAFileAndTreatsAMissingOneAsDone) {
  test::TempDir dir;
  ASSERT_TRUE(eng::fs::write(dir.file("a"), "x"));
  EXPECT_TRUE(eng::fs::remove(dir.file("a")));
  EXPECT_FALSE(eng::fs::exists(dir.file("a")));
  // A second remove still returns true, because the file being absent is the result that was asked
  // for.
  EXPECT_TRUE(eng::fs::remove(dir.file("a")));
  ASSERT_TRUE(eng::fs::mkdirs(dir.file("full")));
  ASSERT_TRUE(eng::fs::write(dir.file("full/f"), "x"));
  // A directory with contents is refused and nothing inside it is deleted.
  EXPECT_FALSE(eng::fs::remove(dir.file("full")));
  EXPECT_TRUE(eng::fs::exists(dir.file("full/f")));
}

TEST(Files, OnlyARegularFileWithinTheCapIsReadAndNothingElseBlocksOrIsReadAtAll) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  // Opening a fifo for reading normally waits for a writer, and none ever comes here, so a plain
  // open would hang the test.
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0644), 0);
  // /dev/zero never ends, so reading until the end would not return. The link shows that the type
  // of its target is what counts.
  std::filesystem::create_symlink("/dev/zero", dir.file("zero"));
  ASSERT_TRUE(eng::fs::mkdirs(dir.file("folder")));
  ASSERT_TRUE(eng::fs::write(dir.file("big"), std::string(2048, 'x')));
  ASSERT_TRUE(eng::fs::write(dir.file("small"), "fits"));
  const std::pair<std::string, eng::fs::ReadStatus> cases[] = {
      {dir.file("fifo"), eng::fs::ReadStatus::NotRegular},  {dir.file("zero"), eng::fs::ReadStatus::NotRegular},
      {"/dev/zero", eng::fs::ReadStatus::NotRegular},       {dir.file("folder"), eng::fs::ReadStatus::NotRegular},
      {dir.file("big"), eng::fs::ReadStatus::TooLarge},     {dir.file("absent"), eng::fs::ReadStatus::Missing},
      {dir.file("small"), eng::fs::ReadStatus::Ok},
  };
  for (const auto& [path, status] : cases) {
    // The cap is 1024 bytes: the 2048-byte file is over it and the 4-byte one fits.
    eng::fs::ReadResult r = eng::fs::read_file(path, 1024);
    EXPECT_EQ(r.status, status) << path;
    // A refused read hands back no partial data, not even the first 1024 bytes of the large file.
    EXPECT_EQ(r.data, status == eng::fs::ReadStatus::Ok ? "fits" : "") << path;
  }
}

TEST(Files, TheDefaultReadCapIsASettingEveryPlainReadHonours) {
  test::TempDir dir;
  ASSERT_TRUE(eng::fs::write(dir.file("f"), std::string(100, 'y')));
  // The cap is shared by the whole process, so it must go back to the default below or later tests
  // would read under 50 bytes. The 100-byte file is refused whole, not cut to 50.
  eng::fs::set_read_cap(50);
  EXPECT_EQ(eng::fs::read(dir.file("f")), std::nullopt);
  eng::fs::set_read_cap(eng::fs::kDefaultReadCap);
  EXPECT_EQ(eng::fs::read(dir.file("f")), std::string(100, 'y'));
}

TEST(Files, SetAsideNumbersEachCopySoASecondNeverReplacesTheFirst) {
  test::TempDir dir;
  const std::string path = dir.file("save.json");
  ASSERT_TRUE(eng::fs::write(path, "first"));
  // Numbering starts at 1 and the new path is returned. The second call finds 1 taken and uses 2.
  EXPECT_EQ(eng::fs::set_aside_numbered(path, ".corrupt-"), path + ".corrupt-1");
  ASSERT_TRUE(eng::fs::write(path, "second"));
  EXPECT_EQ(eng::fs::set_aside_numbered(path, ".corrupt-"), path + ".corrupt-2");
  EXPECT_EQ(eng::fs::read(path + ".corrupt-1"), "first");
  EXPECT_EQ(eng::fs::read(path + ".corrupt-2"), "second");
  // With nothing to set aside, the result is an empty path.
  EXPECT_EQ(eng::fs::set_aside_numbered(dir.file("absent"), ".corrupt-"), "");
}

}  // namespace
