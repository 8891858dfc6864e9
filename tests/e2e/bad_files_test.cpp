// Files that are not what they seem: a FIFO, /dev/zero, a folder or an oversized file in place of
// each file the game reads at start-up. Start-up never blocks or reads without bound, reaches the
// title, sets each one aside and says so. A data folder the game cannot use stops it at once with
// one clear error and exit code 2.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/startup_support.h"
#include "tests/support/temp_dir.h"

namespace {

namespace stdfs = std::filesystem;

// Kept as text because it fills a placeholder in the script; run turns it into a number for the
// time limit.
constexpr const char* kChainWait = "240";

enum class Odd { Fifo, DevZero, Folder, Oversized };
// The enum value is the index into this array, so the names must stay in the order of Odd.
const char* name(Odd o) { return (const char*[]){"a FIFO", "/dev/zero", "a folder", "an oversized file"}[int(o)]; }

void put_odd(Odd odd, const std::string& path) {
  // The data folder doesn't exist yet, since the odd file is put there before the game's first
  // run.
  stdfs::create_directories(stdfs::path(path).parent_path());
  switch (odd) {
    case Odd::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); break;
    case Odd::DevZero: stdfs::create_symlink("/dev/zero", path); break;
    // The folder has something in it, so a plain remove, which works on an empty folder only,
    // isn't enough to clear it.
    case Odd::Folder: stdfs::create_directories(path + "/inside"); break;
    case Odd::Oversized: {
      std::ofstream out(path, std::ios::binary);
      // Nine blocks of 1 MiB make 9 MiB of opening brackets, one block over the cap.
      const std::string block(1 << 20, '[');
      for (int i = 0; i < 9; ++i) out << block;  // past the 8 MiB read cap
      break;
    }
  }
}

// True when `path` is a regular file or absent: the odd thing is no longer in the game's way.
bool out_of_the_way(const std::string& path) {
  // lstat looks at the entry itself. The link to /dev/zero therefore counts as a link and not a
  // regular file, and a FIFO is examined without being opened. The size limit of 8388608 bytes
  // makes an oversized file that is still in place fail as well.
  struct stat st {};
  return ::lstat(path.c_str(), &st) != 0 || (S_ISREG(st.st_mode) && st.st_size < (8 << 20));
}

class BadFiles : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    ASSERT_TRUE(host_.start());
    ASSERT_TRUE(test::write_script("startup_to_title.script", {{"CHAIN_WAIT", kChainWait}}, dir_.file("title.script")));
  }
  test::ChildRun run(const std::string& data, const std::string& script) {
    // The run is given 245 seconds, five more than the script's longest wait, so the script can
    // end it first. The proxy setting sends the child's https requests to the test's own host.
    return test::run_game_binary({"--headless", "--seconds", std::to_string(std::stoi(kChainWait) + 5), "--seed", "3",
                                  "--data-dir", data, "--table-host", host_.base_url(), "--script", script},
                                 {{"https_proxy", host_.base_url()}}, dir_.path(), std::chrono::seconds(120));
  }

  test::TempDir dir_;
  test::TableServer host_;
};

TEST_F(BadFiles, OddFilesInPlaceOfTheSavePreferencesAndQueueAreSetAsideAndStartUpReachesTheTitle) {
  for (Odd odd : {Odd::Fifo, Odd::DevZero, Odd::Folder, Odd::Oversized}) {
    SCOPED_TRACE(name(odd));
    // Each kind gets a data folder of its own, so files set aside in one round can't satisfy the
    // checks of the next.
    const std::string data = dir_.file(std::string("data-") + std::to_string(int(odd)));
    const std::string save = data + "/saveData/queue_gamedata.json";
    const std::string prefs = data + "/prefs.json";
    const std::string queue = data + "/saveData/queue_resource.json";
    for (const auto& p : {save, prefs, queue}) put_odd(odd, p);

    const test::ChildRun r = run(data, dir_.file("title.script"));
    ASSERT_EQ(r.exit_code, 0) << "start-up reached the title\n" << r.err.substr(0, 4000);
    for (const auto& p : {save, prefs, queue}) EXPECT_TRUE(out_of_the_way(p)) << p;
    // symlink_status doesn't follow links, so a FIFO or a link that was moved aside is found as it
    // is. The save goes to a name of its own, while the other two keep theirs with .corrupt-1
    // added.
    EXPECT_TRUE(stdfs::exists(stdfs::symlink_status(data + "/saveData/damaged_local.txt")));
    EXPECT_TRUE(stdfs::exists(stdfs::symlink_status(prefs + ".corrupt-1")));
    EXPECT_TRUE(stdfs::exists(stdfs::symlink_status(queue + ".corrupt-1")));
    EXPECT_NE(r.err.find("the unreadable local save was set aside"), std::string::npos);
    EXPECT_NE(r.err.find("prefs: \"" + prefs + "\" is corrupt"), std::string::npos);
    EXPECT_NE(r.err.find("QUE LOAD FAIL: " + queue + " cannot be read"), std::string::npos);
  }
}

TEST_F(BadFiles, AScriptThatIsAFifoOrADeviceStopsTheRunAtOnceWithAnError) {
  // Opening a FIFO for reading normally waits until someone opens it for writing, and nobody does
  // here, so a plain open would hang.
  ASSERT_EQ(::mkfifo(dir_.file("script.fifo").c_str(), 0644), 0);
  for (const std::string& script : {dir_.file("script.fifo"), std::string("/dev/zero")}) {
    SCOPED_TRACE(script);
    const test::ChildRun r = run(dir_.file("data-script"), script);
    EXPECT_NE(r.exit_code, 0);
    // A blocked run reports -1, which would pass the non-zero check above, so it has to be ruled
    // out separately.
    EXPECT_NE(r.exit_code, -1) << "the run did not block";
    EXPECT_NE(r.err.find("cannot read script"), std::string::npos) << r.err.substr(0, 2000);
  }
}

TEST_F(BadFiles, ADataFolderTheGameCannotUseStopsItWithOneClearErrorAndExitCode2) {
  { std::ofstream(dir_.file("a-file")) << "x"; }
  // Grows by 61 characters at a time until it reaches at least 450: a 20-character start ends at
  // 508. Each part is only 60 long, so it is the length of the whole path that gets refused, not a
  // single name.
  std::string too_long = dir_.path();
  while (too_long.size() < 450) too_long += "/" + std::string(60, 'd');
  const struct {
    std::string dir;
    const char* says;
  } cases[] = {
      {dir_.file("a-file"), "is not a folder"},
      {"/dev/null", "is not a folder"},
      {too_long, "characters long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dir);
    // The game and the backend command each take --data-dir, and both must refuse it with the same
    // exit code.
    for (bool operator_command : {false, true}) {
      const test::ChildRun r =
          operator_command ? test::run_game_binary({"backend", "--data-dir", c.dir, "wallet"}, {}, dir_.path())
                           : test::run_game_binary({"--headless", "--seconds", "1", "--data-dir", c.dir}, {}, dir_.path());
      EXPECT_EQ(r.exit_code, 2) << r.err;
      EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
      // The error goes to the error stream alone, so a caller that reads the output gets nothing.
      EXPECT_EQ(r.out, "");
    }
  }
}

TEST_F(BadFiles, AScreenshotThatCannotBeWrittenIsReportedAndTheRunExitsNonZero) {
  // The two fail at different points: /dev/full opens but refuses each write for lack of space,
  // while the path in a missing folder can't be opened at all.
  for (const std::string& file : {std::string("/dev/full"), dir_.file("no-such-folder/shot.png")}) {
    SCOPED_TRACE(file);
    const test::ChildRun r = test::run_game_binary(
        {"--headless", "--seconds", "0.1", "--data-dir", dir_.file("data-shot"), "--screenshot", file}, {}, dir_.path());
    EXPECT_NE(r.exit_code, 0);
    EXPECT_NE(r.exit_code, -1);
    EXPECT_NE(r.err.find("screenshot not written: " + file), std::string::npos) << r.err.substr(0, 2000);
  }
}

TEST_F(BadFiles, HelpAnywhereOnTheLinePrintsTheUsage) {
  // In the last case -h stands where --seconds expects its number, and it still counts as a
  // request for help.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                               {"--headless", "--seconds", "3", "--help"},
                                               {"backend", "--data-dir", dir_.file("d"), "--help"},
                                               {"--seconds", "-h"}}) {
    const test::ChildRun r = test::run_game_binary(args, {}, dir_.path());
    EXPECT_EQ(r.exit_code, 0) << args.back();
    // rfind from position 0 can match only at the very start, so nothing may be printed before the
    // usage.
    EXPECT_EQ(r.out.rfind("usage: game", 0), 0u) << r.out;
  }
}

}  // namespace
