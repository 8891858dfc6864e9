// Tests for the file helpers, on real files in a temp directory.
#include "platform/io/files.h"

#include <gtest/gtest.h>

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
  ASSERT_TRUE(eng::fs::write(dir.file("blocked/inside"), "x"));
  EXPECT_FALSE(eng::fs::write_atomic(dir.file("blocked"), "new"));
  EXPECT_EQ(eng::fs::read(path), "old");
  EXPECT_EQ(eng::fs::list(dir.path()), std::vector<std::string>{"save.json"});
  EXPECT_FALSE(eng::fs::write_atomic(dir.file("missing/save.json"), "new"));
}

TEST(Files, ReadGivesBinaryDataBackAndNothingForAMissingFile) {
  test::TempDir dir;
  std::string data("a\0b\xff\n", 5);
  ASSERT_TRUE(eng::fs::write(dir.file("bin"), data));
  EXPECT_EQ(eng::fs::read(dir.file("bin")), data);
  EXPECT_EQ(eng::fs::file_size(dir.file("bin")), 5);
  EXPECT_EQ(eng::fs::read(dir.file("absent")), std::nullopt);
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
  EXPECT_FALSE(eng::fs::move(dir.file("c"), dir.file("b")));
  EXPECT_EQ(eng::fs::read(dir.file("b")), "first");
  EXPECT_EQ(eng::fs::read(dir.file("c")), "second");
  EXPECT_FALSE(eng::fs::move(dir.file("absent"), dir.file("d")));
}

TEST(Files, MkdirsCreatesNestedDirectoriesAndRefusesWhenAFileIsInTheWay) {
  test::TempDir dir;
  EXPECT_TRUE(eng::fs::mkdirs(dir.file("a/b/c")));
  EXPECT_TRUE(eng::fs::mkdirs(dir.file("a/b/c")));
  ASSERT_TRUE(eng::fs::write(dir.file("a/b/c/f"), "x"));
  EXPECT_TRUE(eng::fs::exists(dir.file("a/b/c/f")));
  EXPECT_FALSE(eng::fs::mkdirs(dir.file("a/b/c/f")));
  EXPECT_FALSE(eng::fs::mkdirs(dir.file("a/b/c/f/g")));
}

TEST(Files, ListNamesOnlyTheFilesInADirectorySorted) {
  test::TempDir dir;
  ASSERT_TRUE(eng::fs::write(dir.file("b.txt"), ""));
  ASSERT_TRUE(eng::fs::write(dir.file("a.txt"), ""));
  ASSERT_TRUE(eng::fs::mkdirs(dir.file("sub")));
  ASSERT_TRUE(eng::fs::write(dir.file("sub/c.txt"), ""));
  EXPECT_EQ(eng::fs::list(dir.path()), (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_TRUE(eng::fs::list(dir.file("absent")).empty());
}

TEST(Files, RemoveDeletesAFileAndTreatsAMissingOneAsDone) {
  test::TempDir dir;
  ASSERT_TRUE(eng::fs::write(dir.file("a"), "x"));
  EXPECT_TRUE(eng::fs::remove(dir.file("a")));
  EXPECT_FALSE(eng::fs::exists(dir.file("a")));
  EXPECT_TRUE(eng::fs::remove(dir.file("a")));
  ASSERT_TRUE(eng::fs::mkdirs(dir.file("full")));
  ASSERT_TRUE(eng::fs::write(dir.file("full/f"), "x"));
  EXPECT_FALSE(eng::fs::remove(dir.file("full")));
  EXPECT_TRUE(eng::fs::exists(dir.file("full/f")));
}

}  // namespace
