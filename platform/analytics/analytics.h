// The product-analytics SDK: a shared instance started with the project key and given the user id.
#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class Analytics {
 public:
  virtual ~Analytics() = default;

  // The installed instance; the embedded one when none was installed.
  static std::shared_ptr<Analytics> shared();
  // Installs `analytics` (null restores the embedded default) and returns the previous one.
  static std::shared_ptr<Analytics> install(std::shared_ptr<Analytics> analytics);

  // Starts the SDK with the project's key. The key is a secret of the build: implementations never
  // write it anywhere in clear.
  virtual void init(const std::string& project_key) = 0;
  virtual void set_user_id(const std::string& user_id) = 0;
};

// The key as it may appear in a log: its length only.
std::string redacted_key(std::string_view key);

// The default SDK: sends nothing anywhere; it writes its start (with the key redacted) and the
// user id to the platform log and keeps them for inspection.
class EmbeddedAnalytics : public Analytics {
 public:
  void init(const std::string& project_key) override;
  void set_user_id(const std::string& user_id) override;

  bool started() const { return started_; }
  // Whether the key given at start equals `key`; the key itself is not handed out.
  bool started_with(std::string_view key) const { return started_ && key == key_; }
  const std::string& user_id() const { return user_id_; }

 private:
  bool started_ = false;
  std::string key_;
  std::string user_id_;
};

}  // namespace eng
