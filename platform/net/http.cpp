#include "platform/net/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <sys/socket.h>

#include "platform/core/dispatch.h"
#include "platform/core/log.h"

namespace eng {
namespace {

constexpr int kWorkers = 4;
std::atomic<int> g_in_flight{0};
std::atomic<int> g_worker_count{kWorkers};
constexpr long kMaxRedirects = 10;
constexpr const char* kCancelled = "cancelled";

using SteadyClock = std::chrono::steady_clock;

// One request's completion, claimed once: by its worker, or by the watchdog when it overran.
struct JobState {
  std::function<void(HttpResponse)> done;
  std::atomic<bool> claimed{false};
  std::atomic<bool> resolved{false};   // a socket was opened, so the name lookup is over
  std::atomic<bool> abandoned{false};  // the watchdog completed it; the transfer should stop
  bool needs_lookup = false;
  SteadyClock::time_point deadline{}, lookup_deadline{};
};

struct Job {
  HttpRequest request;
  std::shared_ptr<JobState> state;
};

// Woken when the last request out has been answered (wait_idle).
std::mutex g_idle_mutex;
std::condition_variable g_idle;

void release_in_flight() {
  if (--g_in_flight > 0) return;
  // Taking the lock orders this after a waiter's check of the count, so no wake is lost.
  { std::lock_guard lock(g_idle_mutex); }
  g_idle.notify_all();
}

void complete(std::function<void(HttpResponse)>& done, HttpResponse response) {
  if (done)
    Dispatch::post([done = std::move(done), response = std::move(response)]() mutable { done(std::move(response)); });
  release_in_flight();
}

// Completes the job unless someone already did; true when this call did.
bool complete_once(JobState& state, HttpResponse response) {
  if (state.claimed.exchange(true)) return false;
  complete(state.done, std::move(response));
  return true;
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

constexpr const char* kOverCap = "body over the size cap";

struct Transfer {
  HttpResponse* response;
  const std::atomic<bool>* stopping;
  std::int64_t max_body = 0;
  bool over_cap = false;
  JobState* state = nullptr;
};

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->max_body > 0 && static_cast<std::int64_t>(t->response->body.size() + n) > t->max_body) {
    // Returning short stops the transfer at once.
    t->over_cap = true;
    return 0;
  }
  t->response->body.append(data, n);
  return n;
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
  const auto* t = static_cast<Transfer*>(user);
  return t->stopping->load() || t->state->abandoned.load() ? 1 : 0;
}

curl_socket_t on_open_socket(void* user, curlsocktype, curl_sockaddr* address) {
  static_cast<JobState*>(user)->resolved = true;
  return ::socket(address->family, address->socktype, address->protocol);
}

HttpResponse perform(const HttpRequest& request, const std::atomic<bool>& stopping, JobState& state) {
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
  Transfer transfer{&response, &stopping, request.max_body_bytes, false, &state};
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
  curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, on_open_socket);
  curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, &state);
  if (method == "HEAD") curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  // A body the host announces as too long is refused before it starts.
  if (request.max_body_bytes > 0 && method != "HEAD")
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.max_body_bytes));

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
    else if (rc == CURLE_ABORTED_BY_CALLBACK) response.error = state.abandoned ? "timeout" : kCancelled;
    else if (transfer.over_cap || rc == CURLE_FILESIZE_EXCEEDED) response.error = kOverCap;
    else response.error = errbuf[0] ? trim(errbuf) : curl_easy_strerror(rc);
  }
  curl_easy_cleanup(curl);
  curl_slist_free_all(header_list);
  return response;
}

class Pool {
 public:
  void submit(HttpRequest request, std::function<void(HttpResponse)> done) {
    auto state = std::make_shared<JobState>();
    state->done = std::move(done);
    const auto now = SteadyClock::now();
    auto seconds = [](double s, double fallback) {
      return std::chrono::milliseconds(to_ms(s, fallback));
    };
    state->deadline = now + seconds(request.total_timeout_s, HttpRequest{}.total_timeout_s);
    const auto lookup = std::min(seconds(request.resolve_timeout_s, HttpRequest{}.resolve_timeout_s),
                                 seconds(request.connect_timeout_s, HttpRequest{}.connect_timeout_s));
    state->lookup_deadline = now + lookup;
    const std::string scheme = lower(request.url.substr(0, request.url.find(':')));
    state->needs_lookup = scheme == "http" || scheme == "https";
    std::unique_lock lock(mutex_);
    if (stopping_) {
      lock.unlock();
      complete_once(*state, failure(kCancelled));
      return;
    }
    if (workers_.empty()) start_locked();
    if (workers_.empty()) {
      lock.unlock();
      complete_once(*state, failure("could not start an HTTP worker"));
      return;
    }
    queue_.push_back(Job{std::move(request), std::move(state)});
    lock.unlock();
    wake_.notify_one();
  }

  // Running transfers see `stopping_` through curl's progress callback and end within about a
  // second; those workers are joined. A worker whose request already timed out, or that is still
  // in its name lookup, may be held far longer (curl waits for a resolver that hangs, a file open
  // may block): it is left behind, its request completed as cancelled, so a quit never waits on it.
  void stop() {
    std::deque<Job> orphans;
    std::vector<std::shared_ptr<Worker>> workers;
    std::thread watcher;
    {
      std::lock_guard lock(mutex_);
      if (workers_.empty() && !watcher_.joinable()) return;
      stopping_ = true;
      orphans.swap(queue_);
      workers.swap(workers_);
      watcher = std::move(watcher_);
      for (auto& w : workers)
        if (w->job && (w->job->abandoned || (w->job->needs_lookup && !w->job->resolved))) w->cut_loose = true;
    }
    wake_.notify_all();
    watch_.notify_all();
    for (auto& job : orphans) complete_once(*job.state, failure(kCancelled));
    for (auto& w : workers) {
      if (!w->cut_loose) {
        w->thread.join();
        continue;
      }
      complete_once(*w->job, failure(kCancelled));
      w->thread.detach();
    }
    if (watcher.joinable()) watcher.join();
    std::lock_guard lock(mutex_);
    running_.clear();
    live_workers_ = 0;
    stopping_ = false;
  }

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<JobState> job;  // the request it is running; under the pool's lock
    bool cut_loose = false;         // left behind by stop(): it leaves as soon as its transfer ends
  };

  void start_locked() {
    static std::once_flag curl_ready;
    std::call_once(curl_ready, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    for (int i = 0; i < g_worker_count.load(); ++i)
      if (!add_worker_locked()) break;
    if (workers_.empty()) return;
    try {
      watcher_ = std::thread([this] { watch(); });
    } catch (const std::exception& e) {
      Log::error(std::string("http: could not start the time-out watch: ") + e.what());
    }
  }

  bool add_worker_locked() {
    try {
      auto w = std::make_shared<Worker>();
      w->thread = std::thread([this, w] { work(*w); });
      workers_.push_back(std::move(w));
      ++live_workers_;
      return true;
    } catch (const std::exception& e) {
      Log::error(std::string("http: could not start a worker: ") + e.what());
      return false;
    }
  }

  void work(Worker& me) {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        job = std::move(queue_.front());
        queue_.pop_front();
        running_.push_back(job.state);
        me.job = job.state;
      }
      watch_.notify_all();
      HttpResponse response;
      try {
        response = perform(job.request, stopping_, *job.state);
      } catch (const std::exception& e) {
        response = failure(std::string("http: ") + e.what());
      }
      complete_once(*job.state, std::move(response));
      std::lock_guard lock(mutex_);
      // Left behind by a stop: the pool may have started again without this worker.
      if (me.cut_loose) return;
      me.job.reset();
      running_.erase(std::remove(running_.begin(), running_.end(), job.state), running_.end());
      // A worker that overran was replaced; the surplus one leaves.
      if (job.state->abandoned && live_workers_ > g_worker_count.load()) {
        --live_workers_;
        return;
      }
    }
  }

  // Completes requests that overran their time-outs, whatever their transfer is doing, and puts
  // a fresh worker in place of each one stuck with such a transfer.
  void watch() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
      auto next = SteadyClock::time_point::max();
      const auto now = SteadyClock::now();
      for (const auto& state : running_) {
        if (state->abandoned) continue;
        const bool lookup_overran = state->needs_lookup && !state->resolved && now >= state->lookup_deadline;
        if (now >= state->deadline || lookup_overran) {
          state->abandoned = true;
          if (complete_once(*state, failure("timeout")) && !stopping_) add_worker_locked();
          continue;
        }
        next = std::min(next, state->deadline);
        if (state->needs_lookup && !state->resolved) next = std::min(next, state->lookup_deadline);
      }
      if (next == SteadyClock::time_point::max())
        watch_.wait(lock);
      else
        // A lookup ends without telling the watch, so it looks again now and then.
        watch_.wait_until(lock, std::min(next, now + std::chrono::milliseconds(100)));
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable watch_;
  std::deque<Job> queue_;
  std::vector<std::shared_ptr<Worker>> workers_;
  std::thread watcher_;
  std::vector<std::shared_ptr<JobState>> running_;
  int live_workers_ = 0;
  // Written under the lock; also read without it by curl's progress callback, so a running
  // transfer can be aborted.
  std::atomic<bool> stopping_{false};
};

// Never destroyed: a worker left behind by stop() may still take the lock after the game's end.
Pool& pool() {
  static Pool* instance = new Pool;
  return *instance;
}

}  // namespace

void Http::send(HttpRequest request, std::function<void(HttpResponse)> done) {
  // The count drops when the answer is posted, so a headless loop can wait for it before the
  // next frame.
  ++g_in_flight;
  try {
    pool().submit(std::move(request), std::move(done));
  } catch (const std::exception& e) {
    Log::error(std::string("http: could not queue a request: ") + e.what());
    release_in_flight();
  }
}

int Http::in_flight() { return g_in_flight.load(); }

bool Http::wait_idle(double seconds) {
  std::unique_lock lock(g_idle_mutex);
  const auto limit = std::chrono::duration<double>(std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0);
  return g_idle.wait_for(lock, limit, [] { return g_in_flight.load() <= 0; });
}

void Http::set_worker_count(int n) { g_worker_count = n < 1 ? 1 : n; }

void Http::shutdown() { pool().stop(); }

}  // namespace eng
