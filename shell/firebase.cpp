/*
 * Loads the remote settings and then lets start-up go on. Init starts init_steps without waiting;
 * that awaits the fetch, which awaits the activation, and then calls states::Ready. Both steps log
 * a std::exception instead of passing it on, so URL_SHEET and VERSION_MIN keep usable values and
 * Ready is still reached.
 */
#include "shell/firebase.h"

#include <exception>
#include <utility>

#include "kit/debug.h"
#include "kit/reset_registry.h"
#include "kit/states.h"
#include "platform/config/remote_config.h"
#include "platform/core/log.h"
#include "shell/states_versionChecker.h"

namespace game {
namespace {

// Held here so that Reset can cancel a start-up that is still running.
eng::Task<void> g_init;

eng::Task<void> init_steps() {
  co_await firebase_remote::Get();
  states::Ready();
}


}  // namespace

void firebase::Init() {
  eng::RemoteConfig::set_defaults({{"URL_SHEET", kDefaultUrlSheet}, {"VERSION_MIN", kDefaultVersionMin}});
  g_init = init_steps();
}

void firebase::Reset() {
  // Cancelled first, so an unfinished run does not overwrite the values restored below or go on to
  // Ready.
  g_init.cancel();
  g_init = {};
  URL_SHEET = kDefaultUrlSheet;
  VERSION_MIN = kDefaultVersionMin;
  eng::RemoteConfig::reset();
}

eng::Task<void> firebase_remote::Get() { co_await FetchRemoteConfigData(); }

eng::Task<void> firebase_remote::FetchRemoteConfigData() {
  try {
    // Turns the callback into something to await; reply is captured by value because the callback
    // may outlive this lambda.
    auto [ok, error] = co_await eng::wait_callback<std::pair<bool, std::string>>([](auto reply) {
      eng::RemoteConfig::fetch(0, [reply](bool ok, std::string error) { reply({ok, std::move(error)}); });
    });
    if (ok) {
      debug::show("Remote Config fetched successfully!");
      co_await ActivateFetchedConfig();
    } else {
      eng::Log::warn("Fetch task did not complete successfully. " + error);
    }
  } catch (const std::exception& e) {
    eng::Log::warn(std::string("Fetch failed: ") + e.what());
  }
}

eng::Task<void> firebase_remote::ActivateFetchedConfig() {
  try {
    const bool ok = co_await eng::wait_callback<bool>([](auto reply) { eng::RemoteConfig::activate(reply); });
    if (!ok) {
      eng::Log::warn("Activate task did not complete successfully.");
      co_return;
    }
    firebase::URL_SHEET = eng::RemoteConfig::get_string("URL_SHEET").value_or(firebase::kDefaultUrlSheet);
    const std::string min = eng::RemoteConfig::get_string("VERSION_MIN").value_or("");
    // Only text that Parse accepts becomes the minimum; anything else puts the built-in one back,
    // so a malformed remote entry does not decide which versions run.
    if (states_versionChecker::Parse(min)) {
      firebase::VERSION_MIN = min;
    } else {
      eng::Log::warn("VERSION_MIN \"" + min + "\" is not a version; the built-in " +
                     firebase::kDefaultVersionMin + " stands");
      firebase::VERSION_MIN = firebase::kDefaultVersionMin;
    }
    debug::show("FIREBASE REMOTE CONFIG ACTIVATED");
    debug::show("URL SHEET : " + firebase::URL_SHEET);
    debug::show("VERSION MIN : " + firebase::VERSION_MIN);
    debug::show("------------------------------------------");
  } catch (const std::exception& e) {
    eng::Log::warn(std::string("Failed to activate fetched config: ") + e.what());
  }
}

}  // namespace game
