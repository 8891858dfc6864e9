/*
 * Holds the process-wide analytics instance, created on first use under a mutex, and the embedded
 * version that records what it is given and logs it with the key masked.
 */
#include "platform/analytics/analytics.h"

#include <mutex>

#include "platform/core/log.h"

namespace eng {
namespace {

std::mutex g_mutex;
std::shared_ptr<Analytics> g_installed;

}  // namespace

std::shared_ptr<Analytics> Analytics::shared() {
  std::lock_guard lock(g_mutex);
  if (!g_installed) g_installed = std::make_shared<EmbeddedAnalytics>();
  return g_installed;
}

std::shared_ptr<Analytics> Analytics::install(std::shared_ptr<Analytics> analytics) {
  std::lock_guard lock(g_mutex);
  // After the swap the parameter holds the previous instance, null if none existed yet.
  g_installed.swap(analytics);
  return analytics;
}

std::string redacted_key(std::string_view key) {
  // A key "abcd" gives "[redacted, 4 characters]".
  return key.empty() ? "[none]" : "[redacted, " + std::to_string(key.size()) + " characters]";
}

void EmbeddedAnalytics::init(const std::string& project_key) {
  started_ = true;
  key_ = project_key;
  Log::info("analytics: started with project key " + redacted_key(project_key) + "; nothing is sent");
}

void EmbeddedAnalytics::set_user_id(const std::string& user_id) {
  user_id_ = user_id;
  Log::info("analytics: user id " + user_id);
}

}  // namespace eng
