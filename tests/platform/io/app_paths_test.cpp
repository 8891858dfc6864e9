// Tests for the app data folder and path joining.
#include "platform/io/app_paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/io/files.h"
#include "tests/support/temp_dir.h"

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // A null value unsets the variable, while "" sets it to an empty string; the tests need both.
  // The old value is copied into a string because a later setenv may invalidate the pointer that
  // getenv returned.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = ::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
    // The data folder setting is static too, so it is cleared here, or a folder set by one test
    // would carry over to the next.
    eng::AppPaths::set_data_dir("");
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
  const char* name_;
  // Empty means the variable was not set before, which is different from set to an empty string.
  std::optional<std::string> old_;
};

TEST(AppPaths, TheDataDirDefaultsToTheXdgDataHomePlusTheGameName) {
  test::TempDir dir;
  ScopedEnv xdg("XDG_DATA_HOME", dir.path().c_str());
  eng::AppPaths::set_data_dir("");
  EXPECT_EQ(eng::AppPaths::data_dir(), dir.file("korveland"));
  EXPECT_TRUE(eng::fs::exists(dir.file("korveland")));
}

TEST(AppPaths, WithoutAnAbsoluteXdgDataHomeTheDataDirIsUnderTheHomeFolder) {
  test::TempDir dir;
  ScopedEnv home("HOME", dir.path().c_str());
  // Unset, relative and empty values all fall back to the home folder. Each pass has its own
  // ScopedEnv, so the variable is restored before the next value is tried.
  for (const char* xdg : {static_cast<const char*>(nullptr), "relative/dir", ""}) {
    ScopedEnv env("XDG_DATA_HOME", xdg);
    eng::AppPaths::set_data_dir("");
    EXPECT_EQ(eng::AppPaths::data_dir(), dir.file(".local/share/korveland")) << (xdg ? xdg : "(unset)");
  }
  EXPECT_TRUE(eng::fs::exists(dir.file(".local/share/korveland")));
}

TEST(AppPaths, ASetDataDirOverridesTheDefaultAndIsCreatedOnFirstUse) {
  test::TempDir dir;
  ScopedEnv xdg("XDG_DATA_HOME", dir.file("xdg").c_str());
  eng::AppPaths::set_data_dir(dir.file("custom/data/"));
  // Setting the folder creates nothing; the first data_dir call does, and it also gives the path
  // without the trailing slash.
  EXPECT_FALSE(eng::fs::exists(dir.file("custom/data")));
  EXPECT_EQ(eng::AppPaths::data_dir(), dir.file("custom/data"));
  EXPECT_TRUE(eng::fs::exists(dir.file("custom/data")));
  EXPECT_FALSE(eng::fs::exists(dir.file("xdg")));
}

TEST(AppPaths, ARelativeDataDirIsMadeAbsolute) {
  ScopedEnv none("XDG_DATA_HOME", nullptr);
  test::TempDir dir;
  std::string cwd = std::filesystem::current_path().string();
  std::filesystem::current_path(dir.path());
  eng::AppPaths::set_data_dir("rel");
  // The working directory is put back before data_dir is read, so the test passes only if "rel"
  // was resolved when it was set, not when it was used.
  std::filesystem::current_path(cwd);
  EXPECT_EQ(eng::AppPaths::data_dir(), std::filesystem::path(dir.file("rel")).lexically_normal().string());
}

TEST(AppPaths, JoinPutsExactlyOneSlashBetweenTheParts) {
  struct Case {
    const char* a;
    const char* b;
    const char* joined;
  };
  // Runs of slashes at the seam collapse, so "/data//" and "//x/y" give "/data/x/y". An empty part
  // adds no slash, and "/" stays the root.
  const Case cases[] = {
      {"/data", "prefs.json", "/data/prefs.json"}, {"/data/", "prefs.json", "/data/prefs.json"},
      {"/data", "/prefs.json", "/data/prefs.json"}, {"/data//", "//x/y", "/data/x/y"},
      {"", "prefs.json", "prefs.json"},            {"/data", "", "/data"},
      {"/", "x", "/x"},
  };
  for (const auto& c : cases) EXPECT_EQ(eng::AppPaths::join(c.a, c.b), c.joined) << c.a << " + " << c.b;
}

}  // namespace

namespace {

// check_data_dir returns an empty string for a usable folder and otherwise a message, of which the
// tests match only a fragment.
TEST(AppPathsCheck, OnlyAWritableFolderWithAPathOfUsableLengthServesAsTheDataFolder) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  { std::ofstream(dir.file("a-file")) << "x"; }
  // Each pass of the loop below adds 51 characters, so it stops at the first path longer than the
  // limit.
  std::string too_long = dir.path();
  while (too_long.size() <= eng::AppPaths::kMaxDataDirLength) too_long += "/" + std::string(50, 'd');
  EXPECT_EQ(eng::AppPaths::check_data_dir(dir.file("new/nested")), "");
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("new/nested"))) << "a missing folder is created";
  EXPECT_NE(eng::AppPaths::check_data_dir(dir.file("a-file")).find("is not a folder"), std::string::npos);
  EXPECT_NE(eng::AppPaths::check_data_dir("/dev/null").find("is not a folder"), std::string::npos);
  EXPECT_NE(eng::AppPaths::check_data_dir(too_long).find("characters long"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(too_long)) << "nothing is made for a path that is refused";

  // A read-only folder, checked as an ordinary user (root writes anywhere).
  const std::string ro = dir.file("read-only");
  std::filesystem::create_directories(ro);
  ::chmod(dir.path().c_str(), 0755);
  ::chmod(ro.c_str(), 0555);
  // The user is changed in a child process because dropping root can't be undone in the test
  // process itself.
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The group goes first, since setuid gives up the right to change it. Exit code 3 means the
    // drop failed and 1 means the wrong message; _exit skips destructors, so the child doesn't
    // remove the parent's temp folder.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    ::_exit(eng::AppPaths::check_data_dir(ro).find("cannot be written") != std::string::npos ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ::chmod(ro.c_str(), 0755);
}

}  // namespace
