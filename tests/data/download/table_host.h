// A table host for the download tests: a real local HTTP server serving the five table files, each
// with its own misbehaviour, and a log of the requests it saw.
#pragma once
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/local_http_server.h"

namespace test {

// How the host serves one file.
struct TableFile {
  std::string body;
  // What the size query's length is taken from, when it is not the body.
  std::optional<std::string> head_body{};
  int status = 200;
  // The size query's own status, when it differs from the download's.
  std::optional<int> head_status{};
  bool no_length = false;   // chunked, so no "Content-Length"
  bool stall_head = false;  // the size query gets no answer until the host is released
  bool slow_get = false;    // nor does the download
};

struct SeenRequest {
  std::string method;
  std::string path;
  std::string accept_encoding;
};

class TableHost {
 public:
  // The small valid texts the parse step accepts, by file key.
  static std::map<std::string, std::string> minimal_texts() {
    return {{"wave", "[]"}, {"strs", "{}"}, {"news", "{}"}, {"wave_units", "{}"}, {"language", "{}"}};
  }

  TableHost() {
    for (auto& [key, text] : minimal_texts()) files_[key] = TableFile{.body = text};
    server_.server().Get(R"(/8390_(\w+)\.json)", [this](const httplib::Request& req, httplib::Response& res) {
      const std::string key = req.matches[1];
      TableFile f;
      {
        std::lock_guard lock(mutex_);
        seen_.push_back({req.method, req.path, req.get_header_value("Accept-Encoding")});
        auto it = files_.find(key);
        if (it == files_.end()) {
          res.status = 404;
          return;
        }
        f = it->second;
      }
      const bool head = req.method == "HEAD";
      if ((head && f.stall_head) || (!head && f.slow_get)) wait_for_release();
      res.status = head && f.head_status ? *f.head_status : f.status;
      const std::string body = head && f.head_body ? *f.head_body : f.body;
      if (f.no_length) {
        res.set_chunked_content_provider("application/json", [body](size_t, httplib::DataSink& sink) {
          if (!body.empty()) sink.write(body.data(), body.size());
          sink.done();
          return true;
        });
      } else {
        res.set_content(body, "application/json");
      }
    });
  }
  ~TableHost() {
    release();
    server_.stop();
  }

  bool start() { return server_.start(); }
  std::string base_url() const { return server_.base_url(); }
  // Lets stalled requests answer (too late for their time-out).
  void release() { released_ = true; }

  void set(const std::string& key, TableFile f) {
    std::lock_guard lock(mutex_);
    files_[key] = std::move(f);
  }
  std::vector<SeenRequest> seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  // "HEAD /8390_wave.json", ... in the order they came in.
  std::vector<std::string> seen_lines() {
    std::vector<std::string> out;
    for (auto& r : seen()) out.push_back(r.method + " " + r.path);
    return out;
  }
  int count(const std::string& method, const std::string& key) {
    int n = 0;
    for (auto& r : seen()) n += r.method == method && r.path == "/8390_" + key + ".json";
    return n;
  }

 private:
  void wait_for_release() {
    for (int i = 0; i < 1000 && !released_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  LocalHttpServer server_;
  std::mutex mutex_;
  std::map<std::string, TableFile> files_;
  std::vector<SeenRequest> seen_;
  std::atomic<bool> released_{false};
};

}  // namespace test
