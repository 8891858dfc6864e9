#include "platform/net/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/core/dispatch.h"
#include "platform/core/log.h"

namespace eng {
namespace {

constexpr int kWorkers = 4;
std::atomic<int> g_in_flight{0};
std::atomic<int> g_worker_count{kWorkers};
constexpr long kMaxRedirects = 10;
constexpr const char* kCancelled = "cancelled";

struct Job {
  HttpRequest request;
  std::function<void(HttpResponse)> done;
};

void complete(std::function<void(HttpResponse)>& done, HttpResponse response) {
  if (done)
    Dispatch::post([done = std::move(done), response = std::move(response)]() mutable { done(std::move(response)); });
  --g_in_flight;
}

HttpResponse failure(std::string error) {
  HttpResponse r;
  r.error = std::move(error);
  return r;
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string trim(std::string_view s) {
  auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  auto last = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(first, last - first + 1));
}

long to_ms(double seconds, double fallback) {
  if (!std::isfinite(seconds) || seconds <= 0) seconds = fallback;
  return std::clamp(static_cast<long>(std::llround(seconds * 1000.0)), 1L, 24L * 3600 * 1000);
}

// Header text may not smuggle in extra lines.
bool valid_header(const std::string& name, const std::string& value) {
  if (name.empty()) return false;
  for (unsigned char c : name)
    if (c <= ' ' || c == ':' || c >= 0x7F) return false;
  for (unsigned char c : value)
    if (c == '\r' || c == '\n' || c == '\0') return false;
  return true;
}

struct Transfer {
  HttpResponse* response;
  const std::atomic<bool>* stopping;
};

size_t on_body(char* data, size_t size, size_t count, void* user) {
  static_cast<Transfer*>(user)->response->body.append(data, size * count);
  return size * count;
}

size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto& headers = static_cast<Transfer*>(user)->response->headers;
  std::string_view line(data, size * count);
  if (line.rfind("HTTP/", 0) == 0) {
    headers.clear();  // a new response begins (after a redirect or a 100 Continue)
    return line.size();
  }
  auto colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0) return line.size();
  std::string name = lower(trim(line.substr(0, colon)));
  std::string value = trim(line.substr(colon + 1));
  auto [it, fresh] = headers.try_emplace(name, value);
  if (!fresh) it->second += ", " + value;
  return line.size();
}

int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->stopping->load() ? 1 : 0;
}

HttpResponse perform(const HttpRequest& request, const std::atomic<bool>& stopping) {
  std::string method = request.method;
  std::transform(method.begin(), method.end(), method.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (method != "GET" && method != "HEAD") return failure("unsupported method \"" + request.method + "\"");

  curl_slist* header_list = nullptr;
  for (const auto& [name, value] : request.headers) {
    if (!valid_header(name, value)) {
      curl_slist_free_all(header_list);
      return failure("invalid request header \"" + name + "\"");
    }
    // "Name;" is curl's spelling for a header with an empty value; "Name:" would delete it.
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    curl_slist* grown = curl_slist_append(header_list, line.c_str());
    if (!grown) {
      curl_slist_free_all(header_list);
      return failure("out of memory");
    }
    header_list = grown;
  }

  CURL* curl = curl_easy_init();
  if (!curl) {
    curl_slist_free_all(header_list);
    return failure("could not start a transfer");
  }
  HttpResponse response;
  Transfer transfer{&response, &stopping};
  char errbuf[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
  // A server must not be able to point us at local files.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, to_ms(request.connect_timeout_s, HttpRequest{}.connect_timeout_s));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, to_ms(request.total_timeout_s, HttpRequest{}.total_timeout_s));
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, header_list);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, on_progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  if (method == "HEAD") curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);

  CURLcode rc = curl_easy_perform(curl);
  if (rc == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    const char* scheme = nullptr;
    curl_easy_getinfo(curl, CURLINFO_SCHEME, &scheme);
    if (scheme && lower(scheme) == "file") {
      status = 200;
      curl_off_t length = -1;
      curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
      if (!response.headers.count("content-length"))
        response.headers["content-length"] = std::to_string(length >= 0 ? length : static_cast<curl_off_t>(response.body.size()));
    }
    response.ok = true;
    response.status = static_cast<int>(status);
  } else {
    long os_errno = 0;
    curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &os_errno);
    response = HttpResponse{};
    if (rc == CURLE_OPERATION_TIMEDOUT) response.error = "timeout";
    else if (rc == CURLE_COULDNT_CONNECT && os_errno == ECONNREFUSED) response.error = "connection refused";
    else if (rc == CURLE_ABORTED_BY_CALLBACK) response.error = kCancelled;
    else response.error = errbuf[0] ? trim(errbuf) : curl_easy_strerror(rc);
  }
  curl_easy_cleanup(curl);
  curl_slist_free_all(header_list);
  return response;
}

class Pool {
 public:
  ~Pool() { stop(); }

  void submit(Job job) {
    std::unique_lock lock(mutex_);
    if (stopping_) {
      lock.unlock();
      complete(job.done, failure(kCancelled));
      return;
    }
    if (threads_.empty()) start_locked();
    if (threads_.empty()) {
      lock.unlock();
      complete(job.done, failure("could not start an HTTP worker"));
      return;
    }
    queue_.push_back(std::move(job));
    lock.unlock();
    wake_.notify_one();
  }

  void stop() {
    std::deque<Job> orphans;
    std::vector<std::thread> threads;
    {
      std::lock_guard lock(mutex_);
      if (threads_.empty()) return;
      stopping_ = true;
      orphans.swap(queue_);
      threads.swap(threads_);
    }
    wake_.notify_all();
    for (auto& job : orphans) complete(job.done, failure(kCancelled));
    for (auto& t : threads) t.join();
    std::lock_guard lock(mutex_);
    stopping_ = false;
  }

 private:
  void start_locked() {
    static std::once_flag curl_ready;
    std::call_once(curl_ready, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    for (int i = 0; i < g_worker_count.load(); ++i) {
      try {
        threads_.emplace_back([this] { work(); });
      } catch (const std::exception& e) {
        Log::error(std::string("http: could not start a worker: ") + e.what());
        break;
      }
    }
  }

  void work() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      HttpResponse response;
      try {
        response = perform(job.request, stopping_);
      } catch (const std::exception& e) {
        response = failure(std::string("http: ") + e.what());
      }
      complete(job.done, std::move(response));
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  std::vector<std::thread> threads_;
  // Written under the lock; also read without it by curl's progress callback, so a running
  // transfer can be aborted.
  std::atomic<bool> stopping_{false};
};

Pool& pool() {
  static Pool instance;
  return instance;
}

}  // namespace

void Http::send(HttpRequest request, std::function<void(HttpResponse)> done) {
  // The count drops when the answer is posted, so a headless loop can wait for it before the
  // next frame.
  ++g_in_flight;
  try {
    pool().submit(Job{std::move(request), std::move(done)});
  } catch (const std::exception& e) {
    Log::error(std::string("http: could not queue a request: ") + e.what());
    --g_in_flight;
  }
}

int Http::in_flight() { return g_in_flight.load(); }

void Http::set_worker_count(int n) { g_worker_count = n < 1 ? 1 : n; }

void Http::shutdown() { pool().stop(); }

}  // namespace eng
