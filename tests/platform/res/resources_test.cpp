/*
 * Checks how asset names become files and how component names become components. The path tests
 * write small files into two temporary folders, make those the roots and ask for names with and
 * without extensions, expecting the first matching root's file, or an empty result and a log line.
 * Roots are static state, so the fixture sets them before each test and puts the game's own back
 * afterwards. The registry test stands apart and uses neither files nor roots.
 */
#include "platform/res/resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/scene.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using eng::Resources;

// An ofstream does not create folders, so the parent path is made first.
void write(const std::string& file, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

class ResourceRoots : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(first.path().empty());
    ASSERT_FALSE(second.path().empty());
    write(first.file("text/both.txt"), "first");
    write(second.file("text/both.txt"), "second");
    write(second.file("text/only_second.json"), "{\"a\": 1}");
    write(first.file("secret.txt"), "outside the assets");
    write(first.file("assets/text/ok.txt"), "ok");
    // The first root has no text/both.txt, so "text/both" falls through to the next one and reads
    // "first" before the third root's "second" is reached.
    Resources::set_roots({first.path() + "/assets", first.path(), second.path()});
  }
  void TearDown() override { Resources::set_roots({GAME_ASSETS_DIR, GAME_GEN_DIR}); }

  test::TempDir first, second;
};

TEST_F(ResourceRoots, TheFirstRootHoldingTheFileWinsAndExtensionsAreTriedInOrder) {
  EXPECT_EQ(Resources::resolve("text/both", {".json", ".txt"}), first.file("text/both.txt"));
  EXPECT_EQ(Resources::resolve("text/only_second", {".txt", ".json"}), second.file("text/only_second.json"));
  EXPECT_EQ(Resources::resolve("text/both.txt", {}), first.file("text/both.txt"));
  EXPECT_EQ(Resources::resolve("text/none", {".txt"}), "");
  EXPECT_EQ(Resources::text("text/both"), "first");
  EXPECT_EQ(Resources::text("text/only_second"), "{\"a\": 1}");
}

TEST_F(ResourceRoots, PathsThatCouldLeaveTheRootsAreRefusedAndLogged) {
  // With the assets folder as the only root, secret.txt really exists one level above it, so
  // "../secret" would find a file if it were let through.
  Resources::set_roots({first.path() + "/assets"});
  const char* refused[] = {"../secret",          "text/../../secret", "..",           "/etc/passwd",
                           "text\\..\\..\\secret", "",                 "text/ok/../..", "a/..\\b"};
  for (const char* path : refused) {
    // A fresh capture for each path keeps one refusal's log line from satisfying the check for the
    // next.
    test::LogCapture log;
    EXPECT_EQ(Resources::resolve(path, {".txt"}), "") << path;
    EXPECT_TRUE(log.has({"resource path refused"})) << path;
  }
  EXPECT_EQ(Resources::text("../secret"), std::nullopt);
  // Dots inside names are fine.
  write(first.file("assets/text/..ok.txt"), "dots");
  EXPECT_EQ(Resources::text("text/..ok"), "dots");
  EXPECT_EQ(Resources::text("text/ok"), "ok");
}

TEST_F(ResourceRoots, AMissingTextAssetIsLoggedWithItsPath) {
  test::LogCapture log;
  EXPECT_EQ(Resources::text("text/configs_sys"), std::nullopt);
  EXPECT_TRUE(log.has({"text asset missing", "\"text/configs_sys\""})) << log.dump();
}

TEST(ComponentRegistry, CreatesKnownTypesAndLogsUnknownOnes) {
  struct Marker : eng::Component {};
  eng::ComponentRegistry::add<Marker>("RegistryMarker");
  eng::Scene scene;
  auto* o = scene.create("holder");
  EXPECT_TRUE(eng::ComponentRegistry::has("RegistryMarker"));
  EXPECT_NE(eng::ComponentRegistry::create("RegistryMarker", *o), nullptr);
  // Creating by name must also attach the component to the object passed in.
  EXPECT_NE(o->get_component<Marker>(), nullptr);

  test::LogCapture log;
  EXPECT_FALSE(eng::ComponentRegistry::has("NoSuchType"));
  EXPECT_EQ(eng::ComponentRegistry::create("NoSuchType", *o), nullptr);
  EXPECT_TRUE(log.has({"unknown component type \"NoSuchType\"", "holder"}));
}

}  // namespace
