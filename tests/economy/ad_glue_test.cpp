// The ad glue on the embedded ad SDK: the start-up registration, the logged events without any
// identifier, and a reward raised on the SDK's thread reaching the facade on the main thread.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "economy/ads.h"
#include "economy/tovel.h"
#include "platform/ads/ad_sdk.h"
#include "platform/core/dispatch.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "tests/support/fresh_game.h"
#include "tests/support/log_capture.h"

namespace {

using game::tovel;

// Each test starts from fresh game state with its own embedded SDK installed and a "_system"
// object, to which most tests add a tovel component as their first step. What the SDK's threads
// report shows only after frames() has run, so a test raises events, runs frames, then reads the
// captured log.
class AdGlue : public testing::Test {
 protected:
  void SetUp() override {
    test::fresh_game();
    // The thread running the test becomes the main thread, which is what is_main_thread() is
    // measured against in the reward test.
    eng::Dispatch::bind_main_thread();
    sdk = std::make_shared<eng::EmbeddedAdSdk>();
    eng::AdSdk::install(sdk);
    sys = eng::Scene::main().create("_system");
  }
  void TearDown() override {
    // The SDK's threads are joined before the SDK is uninstalled and the game reset, so that no
    // event still on its way lands in the next test's state.
    sdk->join();
    eng::AdSdk::install(nullptr);
    test::fresh_game();
  }
  // Frames of `dt` unscaled seconds; the SDK's threads joined first so their posts are queued.
  void frames(int n, double dt = 1.0 / 60) {
    sdk->join();
    test::frames(n, dt);
  }

  // The fixture keeps its own share of the SDK it installs, so a test can raise events on it and
  // join its threads directly.
  std::shared_ptr<eng::EmbeddedAdSdk> sdk;
  eng::GameObject* sys = nullptr;
  test::LogCapture log;
};

TEST_F(AdGlue, StartUpRegistersSwitchesOnSimpleModeAndLogsWithoutIdentifiers) {
  sys->add_component<tovel>();
  frames(1);  // the start-up runs on the first frame; the SDK answers on its own thread
  // The join at the head of this second call waits for the answer begun in the first frame; this
  // frame then runs what that answer queued, so both log lines exist by the checks below.
  frames(1);
  EXPECT_TRUE(sdk->started());
  EXPECT_TRUE(log.has({"||||| TovelSDK initialized"}));
  EXPECT_TRUE(log.has({"sdk init success  ", "\"code\":200", " and test auto login"})) << log.dump();
  ASSERT_TRUE(log.has({"get Attribution  ", "\"network\":\"Organic\""})) << log.dump();
  // The identifiers are read from the SDK's own attribution, so the search is for the exact values
  // it handed over. Each is looked for as a value and as a quoted key.
  const auto attribution = eng::EmbeddedAdSdk::attribution();
  for (const char* key : {"adid", "gps_adid", "android_id"}) {
    const std::string id = attribution[key].get<std::string>();
    EXPECT_FALSE(log.has({id})) << key << " reached the log";
    EXPECT_FALSE(log.has({std::string("\"") + key + "\""})) << key;
  }
}

TEST_F(AdGlue, IdentifiersAreTakenOutAtEveryDepth) {
  // One identifier sits at the top level, one in a nested object and one in an object inside an
  // array, with IDFA in capitals. Their neighbours must survive in the same order, which
  // ordered_json keeps in the dump.
  const nlohmann::ordered_json in = {{"network", "x"}, {"IDFA", "1"}, {"nested", {{"device_id", "2"}, {"keep", 3}}},
                                     {"list", {{{"oaid", "4"}, {"campaign", "c"}}}}};
  EXPECT_EQ(tovel::without_identifiers(in).dump(),
            R"({"network":"x","nested":{"keep":3},"list":[{"campaign":"c"}]})");
}

TEST_F(AdGlue, ListenerEventsRaisedOnAnotherThreadAreLogged) {
  sys->add_component<tovel>();
  frames(2);
  // Start-up lines are dropped, so the matches below can only come from the four events raised
  // next.
  log.clear();
  sdk->raise([](eng::RewardedVideoListener& l) { l.onRewardedVideoAdPlayStart("rewarded", "{}"); });
  sdk->raise([](eng::RewardedVideoListener& l) { l.onRewardedVideoAdPlayFail("rewarded", "E12", "no fill"); });
  sdk->raise([](eng::RewardedVideoListener& l) { l.onRewardedVideoAdLoadFailed("rewarded", 3, "timeout"); });
  sdk->raise([](eng::RewardedVideoListener& l) { l.onRewardedVideoAdPlayClosed("rewarded", "{}"); });
  frames(2);
  EXPECT_TRUE(log.has({"[Ads] Rewarded video started: rewarded"})) << log.dump();
  EXPECT_TRUE(log.has({"[Ads] Rewarded video failed: rewarded, Code: E12, Message: no fill"}));
  EXPECT_TRUE(log.has({"[Ads] Rewarded video load failed: rewarded, ErrorCode: 3, Message: timeout"}));
  EXPECT_TRUE(log.has({"[Ads] Rewarded video closed: rewarded"}));
}

TEST_F(AdGlue, ARewardOnTheSdkThreadReachesTheFacadeOnTheMainThreadHalfASecondLater) {
  sys->add_component<tovel>();
  frames(2);
  int calls = 0;
  bool on_main = false;
  double at = -1;
  const double raised = eng::Time::unscaled_time();
  // The callback holds references to this test's locals, so it must not be called once the test
  // body has ended.
  tovel::install_calls({.ads_Get_reward = [&] {
    ++calls;
    on_main = eng::Dispatch::is_main_thread();
    at = eng::Time::unscaled_time() - raised;
  }});
  std::thread::id sdk_thread;
  sdk->raise([&](eng::RewardedVideoListener& l) {
    // Written on the SDK's thread and read here only after frames() has joined it, so the two
    // accesses cannot overlap.
    sdk_thread = std::this_thread::get_id();
    l.onReward("rewarded", "{}");
  });
  frames(1, 0.1);
  EXPECT_NE(sdk_thread, std::this_thread::get_id());
  EXPECT_TRUE(log.has({"[Ads] Reward : rewarded"}));
  // This brings the time since the event to 0.4 s, still short of the delay. The three frames
  // after it reach 0.7 s, by when the call must have come exactly once.
  frames(3, 0.1);
  EXPECT_EQ(calls, 0) << "not before half a second";
  frames(3, 0.1);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(on_main);
  EXPECT_GE(at, tovel::kRewardDelay);
  tovel::Reset();
}

TEST_F(AdGlue, TheFacadeHasNoVideo) {
  // No tovel component is added here, so the result comes from the facade alone.
  game::ads::Pre();
  EXPECT_TRUE(log.has({"check : ADS initialized. False"}));
  EXPECT_FALSE(game::ads::is_loadedRewarded);
}

}  // namespace
