// Uploads of the save: one at a time, newest last, and the local file deleted only when the cloud
// holds everything it held, also when the game saves again while an upload on pause is in flight.
#include <gtest/gtest.h>

#include "kit/states.h"
#include "shell/Ingame.h"
#include "tests/data/save/save_harness.h"

using namespace game;
using save_test::SaveTest;

namespace {

class Upload : public SaveTest {
 protected:
  void TearDown() override {
    Ingame::Reset();
    states::isPlay = false;
    SaveTest::TearDown();
  }
  void delay_uploads(int frames) {
    fake->save_replies[nanoo_data::KEY_SAVE] = eng::FakeReply::delegate().after_frames(frames);
  }
  std::string cloud() { return source_of(slot(nanoo_data::KEY_SAVE)); }
  std::string local() { return source_of(eng::fs::read(nanoo_data::path_saveFile())); }
};

TEST_F(Upload, UploadsRunOneAtATimeAndTheLastOneCarriesTheNewestModel) {
  small_model("v1");
  delay_uploads(30);
  auto first = nanoo_data::Upload();
  frames(1);
  userData::data_outgame["SOURCE"] = "v2";
  auto second = nanoo_data::Upload();
  frames(20);
  EXPECT_EQ(fake->saves_of(nanoo_data::KEY_SAVE), 1) << "the second waits for the first";
  EXPECT_EQ(nanoo_data::uploads_in_flight(), 2);
  ASSERT_TRUE(run(first));
  EXPECT_TRUE(first.result());
  EXPECT_EQ(fake->saves_of(nanoo_data::KEY_SAVE), 2) << "the second is sent once the first has answered";
  ASSERT_TRUE(run(second));
  EXPECT_TRUE(second.result());
  EXPECT_EQ(fake->saves_of(nanoo_data::KEY_SAVE), 2);
  EXPECT_EQ(cloud(), "v2");
  EXPECT_EQ(nanoo_data::uploads_in_flight(), 0);

  // A failed upload does not hold up the next.
  fake->save_replies[nanoo_data::KEY_SAVE] = eng::FakeReply::failure("NETWORK");
  auto failing = nanoo_data::Upload();
  fake->save_replies.erase(nanoo_data::KEY_SAVE);
  userData::data_outgame["SOURCE"] = "v3";
  auto after = nanoo_data::Upload();
  ASSERT_TRUE(run(failing) && run(after));
  EXPECT_FALSE(failing.result());
  EXPECT_TRUE(after.result());
  EXPECT_EQ(cloud(), "v3");
}

TEST_F(Upload, TheLocalFileIsDeletedOnlyWhenTheCloudHoldsWhatItHeld) {
  small_model("v1");
  ASSERT_TRUE(userData::Save());
  EXPECT_FALSE(nanoo_data::Clear_localData_ifUploaded()) << "nothing uploaded yet";
  auto up = nanoo_data::Upload();
  ASSERT_TRUE(run(up) && up.result());
  EXPECT_TRUE(nanoo_data::Clear_localData_ifUploaded());
  EXPECT_FALSE(eng::fs::exists(nanoo_data::path_saveFile()));

  ASSERT_TRUE(userData::Save());
  delay_uploads(10);
  auto later = nanoo_data::Upload();
  frames(2);
  userData::data_outgame["SOURCE"] = "v2";
  ASSERT_TRUE(userData::Save());
  ASSERT_TRUE(run(later) && later.result());
  EXPECT_FALSE(nanoo_data::Clear_localData_ifUploaded());
  EXPECT_EQ(local(), "v2");
  EXPECT_EQ(cloud(), "v1");
}

TEST_F(Upload, NewerDataSavedDuringThePauseUploadSurvivesLocallyAndInTheCloud) {
  states::isPlay = true;
  small_model("old");
  delay_uploads(20);
  Ingame::OnApplicationPause(true);
  frames(2);
  ASSERT_EQ(fake->saves_of(nanoo_data::KEY_SAVE), 1);
  EXPECT_EQ(local(), "old");

  userData::data_outgame["SOURCE"] = "newer";
  Ingame::OnApplicationFocus(false);  // saves
  EXPECT_EQ(local(), "newer");
  for (int i = 0; i < 200 && Ingame::uploads_in_flight() > 0; ++i) frame();
  ASSERT_EQ(Ingame::uploads_in_flight(), 0);
  EXPECT_EQ(cloud(), "old");
  EXPECT_EQ(local(), "newer") << "the newer save was not deleted with the older upload";

  // The next pause: a second request while an upload is in flight waits for it, then sends.
  Ingame::OnApplicationPause(true);
  userData::data_outgame["SOURCE"] = "newest";
  Ingame::OnApplicationPause(true);
  for (int i = 0; i < 400 && Ingame::uploads_in_flight() > 0; ++i) frame();
  ASSERT_EQ(Ingame::uploads_in_flight(), 0);
  EXPECT_EQ(cloud(), "newest");
  EXPECT_EQ(local(), "<none>") << "deleted once the cloud held everything it held";

  // Restarting now loads the newest progress from the cloud.
  restart();
  userData::Load_sys();
  auto load = userData::Load();
  ASSERT_TRUE(run(load));
  EXPECT_EQ(source_of_model(), "newest");
}

}  // namespace
