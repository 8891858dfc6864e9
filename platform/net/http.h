// HTTP client for the engine: libcurl on worker threads, completions on the main thread.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace eng {

struct HttpRequest {
  std::string method = "GET";  // GET or HEAD
  std::string url{};           // http://, https:// or file://
  std::vector<std::pair<std::string, std::string>> headers{};
  double connect_timeout_s = 5;
  double total_timeout_s = 15;
  // The largest body taken, in bytes; a longer one stops the transfer and fails with
  // "body over the size cap". 0: no cap.
  std::int64_t max_body_bytes = 0;
  // A name lookup still going after this long is a resolver that hangs; the request fails with
  // "timeout" so its caller can fall back. Bounded by the connect time-out too.
  double resolve_timeout_s = 1;
};

struct HttpResponse {
  bool ok = false;  // the transfer worked and a response arrived; `status` may still be an error
  int status = 0;   // HTTP status; 200 for a file:// read that worked
  std::map<std::string, std::string> headers{};  // names lower-cased; repeated headers joined by ", "
  std::string body{};
  std::string error{};  // why it failed: "timeout", "connection refused", "cancelled", or curl's text
};

class Http {
 public:
  // Starts the request on a worker and posts `done` through eng::Dispatch, so it runs on the
  // main thread exactly once, whatever happens: a bad request, a failure or shutdown() all
  // complete with ok = false and a reason. Redirects are followed (to http and https only).
  // The time-outs are kept on the wall clock whatever the transfer is doing (name lookup
  // included): a request past them completes with "timeout" at once, and its worker is replaced
  // so the requests after it do not wait. Thread-safe; never throws.
  static void send(HttpRequest request, std::function<void(HttpResponse)> done);
  // Cancels queued and running requests (their `done` still gets posted, with "cancelled") and
  // joins the workers. A later send() starts them again.
  static void shutdown();
  // Requests sent whose answer has not been posted yet.
  static int in_flight();
  // Blocks until in_flight() is 0 (true) or `seconds` of wall time passed (false). Wakes as the
  // last answer is posted, not on a polling tick.
  static bool wait_idle(double seconds);
  // Workers started with the next request (default 4). One worker answers in the order sent,
  // which a headless run needs to repeat itself frame for frame.
  static void set_worker_count(int n);
};

}  // namespace eng
