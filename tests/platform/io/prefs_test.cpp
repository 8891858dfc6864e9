// Tests for the preference store, on a real file in a temp directory.
#include "platform/io/prefs.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/core/log.h"
#include "platform/io/files.h"
#include "tests/support/temp_dir.h"

namespace {

// Exercises a preference store through its public calls, against a real file in a temp directory
// that the fixture owns. The usual path is to open a store, set values, flush, and open a second
// store on the same file, so that what it reads back has come from disk and not from memory. Other
// tests put damaged text or a directory where the file belongs, before an open or a flush, and
// check what is kept. The last test goes through the process-wide store instead of a local one.
class PrefStoreTest : public testing::Test {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so nothing runs on a path built
  // from an empty directory name.
  void SetUp() override { ASSERT_FALSE(dir.path().empty()); }
  // A store on the test's file, as a run of the game would open it.
  eng::PrefStore open_store() const {
    eng::PrefStore store;
    // EXPECT and not ASSERT, because a fatal assertion needs a function returning void. A file
    // that does not exist yet counts as a successful open.
    EXPECT_TRUE(store.open(path));
    return store;
  }
  test::TempDir dir;
  // Must stay below dir: members are initialised in declaration order, and this initialiser calls
  // dir.
  std::string path = dir.file("prefs.json");
};

TEST_F(PrefStoreTest, ValuesSurviveAFlushAndAReopen) {
  // The strings holding a NUL byte pass their length (7 and 9 bytes), since construction from a
  // bare literal would stop at the NUL.
  const std::pair<std::string, std::string> strings[] = {
      {"nickname", "Zoë"},
      {"ключ", "значение"},
      {"鍵", "値 🎯"},
      {"quote\"back\\slash", "line\nbreak\ttab"},
      {std::string("nul\0key", 7), std::string("nul\0value", 9)},
      {"", "empty key"},
      {"empty value", ""},
  };
  {
    // The block ends this store's life before the second one opens.
    eng::PrefStore store = open_store();
    store.set_int("gold", 1234);
    store.set_int("min", INT_MIN);
    store.set_int("max", INT_MAX);
    for (const auto& [key, value] : strings) store.set_string(key, value);
    ASSERT_TRUE(store.flush());
  }
  eng::PrefStore reopened = open_store();
  EXPECT_EQ(reopened.get_int("gold"), 1234);
  EXPECT_EQ(reopened.get_int("min"), INT_MIN);
  EXPECT_EQ(reopened.get_int("max"), INT_MAX);
  for (const auto& [key, value] : strings) {
    EXPECT_TRUE(reopened.has(key)) << key;
    // "missing" differs from all the stored values, so a lost key cannot pass for the stored empty
    // string.
    EXPECT_EQ(reopened.get_string(key, "missing"), value) << key;
  }
}

TEST_F(PrefStoreTest, AFlushWritesAtomicallyAndLeavesNoTempFileBehind) {
  eng::PrefStore store = open_store();
  // Round 0 creates the file and rounds 1 and 2 replace it, so both kinds of save are checked for
  // leftovers.
  for (int i = 0; i < 3; ++i) {
    store.set_int("round", i);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(eng::fs::list(dir.path()), std::vector<std::string>{"prefs.json"});
  }
  eng::PrefStore reopened = open_store();
  EXPECT_EQ(reopened.get_int("round", -1), 2);
}

TEST_F(PrefStoreTest, NothingReachesTheDiskBeforeFlush) {
  eng::PrefStore store = open_store();
  store.set_int("gold", 5);
  EXPECT_FALSE(eng::fs::exists(path));
  ASSERT_TRUE(store.flush());
  store.set_int("gold", 6);
  eng::PrefStore other = open_store();
  // The 6 was set after the flush, so the file still holds 5.
  EXPECT_EQ(other.get_int("gold"), 5);
}

TEST_F(PrefStoreTest, GettingAValueAsTheOtherTypeGivesTheDefault) {
  eng::PrefStore store = open_store();
  store.set_int("count", 7);
  store.set_string("name", "42");
  EXPECT_EQ(store.get_string("count", "fallback"), "fallback");
  // The text "42" is not parsed into a number; the stored type decides.
  EXPECT_EQ(store.get_int("name", -1), -1);
  EXPECT_EQ(store.get_int("absent", 9), 9);
  EXPECT_EQ(store.get_string("absent", "x"), "x");
  EXPECT_EQ(store.get_int("absent"), 0);
  EXPECT_EQ(store.get_string("absent"), "");

  store.set_string("count", "now text");  // a set replaces the old type
  EXPECT_EQ(store.get_int("count", -1), -1);
  EXPECT_EQ(store.get_string("count"), "now text");
  // The old int entry must leave the file too: a key present in both sections makes open treat the
  // file as corrupt.
  ASSERT_TRUE(store.flush());
  eng::PrefStore reopened = open_store();
  EXPECT_EQ(reopened.get_string("count"), "now text");
  EXPECT_EQ(reopened.get_int("count", -1), -1);
  EXPECT_EQ(reopened.get_string("name"), "42");
}

TEST_F(PrefStoreTest, RemoveAndRemoveAllDeleteKeysAndStayDeletedAfterFlush) {
  eng::PrefStore store = open_store();
  store.set_int("a", 1);
  store.set_string("b", "2");
  store.set_int("c", 3);
  store.remove("a");
  store.remove("never there");
  EXPECT_FALSE(store.has("a"));
  EXPECT_TRUE(store.has("b"));
  ASSERT_TRUE(store.flush());
  {
    eng::PrefStore reopened = open_store();
    EXPECT_FALSE(reopened.has("a"));
    EXPECT_EQ(reopened.get_int("c"), 3);
    reopened.remove_all();
    EXPECT_FALSE(reopened.has("b"));
    EXPECT_FALSE(reopened.has("c"));
    ASSERT_TRUE(reopened.flush());
  }
  eng::PrefStore emptied = open_store();
  EXPECT_FALSE(emptied.has("b"));
  EXPECT_FALSE(emptied.has("c"));
}

TEST_F(PrefStoreTest, ACorruptFileIsSetAsideAndReplacedByAnEmptyStore) {
  // An empty file is corrupt, unlike an absent one. 4294967296 is 2^32, which would wrap to 0 if
  // it were narrowed to a 32-bit int.
  const std::pair<const char*, std::string> cases[] = {
      {"empty file", ""},
      {"cut short", R"({"ints":{"gold":12)"},
      {"not json", "gold=12"},
      {"not an object", "[1,2,3]"},
      {"unknown section", R"({"floats":{"x":1.5}})"},
      {"section not an object", R"({"ints":[1]})"},
      {"string among ints", R"({"ints":{"gold":"12"}})"},
      {"fraction among ints", R"({"ints":{"gold":1.5}})"},
      {"int out of range", R"({"ints":{"gold":4294967296}})"},
      {"number among strings", R"({"strings":{"name":3}})"},
      {"key with two types", R"({"ints":{"k":1},"strings":{"k":"v"}})"},
      {"invalid UTF-8", "{\"strings\":{\"name\":\"\xff\"}}"},
  };
  int n = 0;
  for (const auto& [label, text] : cases) {
    SCOPED_TRACE(label);
    ++n;
    ASSERT_TRUE(eng::fs::write(path, text));
    // The path is the same in each case, so an earlier case's message would otherwise satisfy the
    // log checks below.
    eng::Log::clear_history();
    eng::PrefStore store;
    EXPECT_FALSE(store.open(path));
    EXPECT_FALSE(store.has("gold"));
    EXPECT_FALSE(store.has("name"));
    EXPECT_FALSE(store.has("k"));
    // Files set aside earlier stay in the directory, so the suffix counts up from .corrupt-1 to
    // .corrupt-12.
    std::string aside = path + ".corrupt-" + std::to_string(n);
    EXPECT_EQ(eng::fs::read(aside), text);
    EXPECT_FALSE(eng::fs::exists(path));
    EXPECT_TRUE(eng::Log::seen("\"" + path + "\" is corrupt ("));
    EXPECT_TRUE(eng::Log::seen(aside));

    // A failed open still leaves the store attached to the path and usable.
    store.set_int("gold", n);
    ASSERT_TRUE(store.flush());
    eng::PrefStore reopened = open_store();
    EXPECT_EQ(reopened.get_int("gold"), n);
  }
}

TEST_F(PrefStoreTest, AnUnreadableFileIsSetAsideSoAFlushCannotOverwriteIt) {
  // A directory cannot be read as a file, and the file inside it shows that the contents moved
  // along intact.
  ASSERT_TRUE(eng::fs::mkdirs(dir.file("prefs.json/keep")));
  ASSERT_TRUE(eng::fs::write(dir.file("prefs.json/keep/x"), "x"));
  eng::PrefStore store;
  EXPECT_FALSE(store.open(path));
  EXPECT_EQ(eng::fs::read(dir.file("prefs.json.corrupt-1/keep/x")), "x");
  store.set_int("gold", 1);
  ASSERT_TRUE(store.flush());
  eng::PrefStore reopened = open_store();
  EXPECT_EQ(reopened.get_int("gold"), 1);
}

TEST_F(PrefStoreTest, InvalidUtf8IsStoredAsReplacementCharactersInsteadOfBreakingTheFile) {
  eng::PrefStore store = open_store();
  store.set_string("name", "ab\xff\xc3");
  store.set_string("bad\xe2\x82key", "v");
  // The repair happens on set, before any flush. Both stray bytes become U+FFFD, three bytes each:
  // 2 + 3 + 3 = 8.
  EXPECT_EQ(store.get_string("name"), "ab\xEF\xBF\xBD\xEF\xBF\xBD");
  ASSERT_TRUE(store.flush());
  eng::PrefStore reopened = open_store();
  EXPECT_EQ(reopened.get_string("name"), "ab\xEF\xBF\xBD\xEF\xBF\xBD");
  // A cut-off sequence gives one replacement per byte, so the two bytes e2 82 become two
  // characters in the key.
  EXPECT_EQ(reopened.get_string("bad\xEF\xBF\xBD\xEF\xBF\xBDkey"), "v");
}

TEST_F(PrefStoreTest, FlushWithNoFileOpenFailsAndKeepsTheValues) {
  eng::PrefStore store;
  store.set_int("gold", 3);
  EXPECT_FALSE(store.flush());
  EXPECT_EQ(store.get_int("gold"), 3);
}

TEST_F(PrefStoreTest, AFailedFlushKeepsTheChangesPendingForTheNextOne) {
  eng::PrefStore store = open_store();
  store.set_int("gold", 8);
  // A directory in the file's place makes the save fail.
  ASSERT_TRUE(eng::fs::mkdirs(dir.file("prefs.json/occupied")));
  EXPECT_FALSE(store.flush());
  ASSERT_TRUE(eng::fs::remove(dir.file("prefs.json/occupied")));
  ASSERT_TRUE(eng::fs::remove(path));
  // No set comes between the two flushes: had the failed one marked the changes as saved, gold
  // could be lost here.
  ASSERT_TRUE(store.flush());
  eng::PrefStore reopened = open_store();
  EXPECT_EQ(reopened.get_int("gold"), 8);
}

TEST_F(PrefStoreTest, TheProcessWideStoreCanBeReopenedOnAnotherFile) {
  ASSERT_TRUE(eng::prefs().open(path));
  eng::prefs().set_string("lang", "ko");
  ASSERT_TRUE(eng::prefs().flush());

  std::string other = dir.file("other.json");
  ASSERT_TRUE(eng::prefs().open(other));
  // Opening another file drops the values loaded from the first.
  EXPECT_FALSE(eng::prefs().has("lang"));
  EXPECT_EQ(&eng::prefs(), &eng::prefs());

  eng::PrefStore check = open_store();
  EXPECT_EQ(check.get_string("lang"), "ko");
}

}  // namespace
