// Tests for the HTTP client against a real local server and real files.
#include "platform/net/http.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/core/dispatch.h"
#include "platform/io/files.h"
#include "tests/support/local_http_server.h"
#include "tests/support/silent_host.h"
#include "tests/support/temp_dir.h"

namespace {
using namespace std::chrono_literals;

// Guards against a hang only; no test depends on how fast anything is.
constexpr auto kGiveUp = 30s;

// What a request's callback recorded. Tests hold it in a shared_ptr that the callback captures by
// value, so it stays alive even if the callback runs after the waiting code gave up. An empty
// response means that no completion ran in time, which is why tests assert on it before reading
// further.
struct Completion {
  std::optional<eng::HttpResponse> response;
  // Counted, not flagged, so that a second completion of the same request shows up.
  int calls = 0;
  bool on_main_thread = false;
};

// Runs a local server whose handlers execute on server threads, while the test thread sends
// requests and pumps the dispatch queue. The client's worker pool and the queue are process-wide,
// so SetUp and TearDown keep one test's requests and completions out of the next.
class HttpTest : public testing::Test {
 protected:
  void SetUp() override {
    eng::Dispatch::clear();
    auto& s = server.server();
    s.Get("/hello", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(mutex);
        token = req.get_header_value("X-Token");
      }
      res.status = 201;
      res.set_header("X-Reply", "yes");
      res.set_header("X-Many", "one");
      // Adds a second X-Many line to the reply; the client is expected to join the two into "one,
      // two".
      res.headers.emplace("X-Many", "two");
      res.set_content("hello body", "text/plain");
    });
    s.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("boom", "text/plain");
    });
    s.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
    // Holds its answer until a test or TearDown sets released. It announces its entry through
    // slow_entered, so a test can wait for the request to be truly running instead of sleeping.
    // Both directions share one condition variable, hence notify_all.
    s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex);
      slow_entered = true;
      changed.notify_all();
      // The predicate covers spurious wake-ups and a release that came before the wait; the limit
      // keeps a forgotten release from blocking the server for good.
      changed.wait_for(lock, kGiveUp, [this] { return released; });
      res.set_content("late", "text/plain");
    });
    ASSERT_TRUE(server.start());
  }

  // The order matters. The slow handler is released first, or stopping the server could wait on
  // it. The client shuts down before the queue is cleared, because a shutdown can itself post
  // completions for cancelled requests.
  void TearDown() override {
    {
      std::lock_guard lock(mutex);
      released = true;
    }
    changed.notify_all();
    eng::Http::shutdown();
    server.stop();
    eng::Dispatch::clear();
  }

  // Sends the request and pumps the main-thread queue until its completion has run.
  static Completion fetch(eng::HttpRequest request) {
    auto done = std::make_shared<Completion>();
    eng::Http::send(std::move(request), [done](eng::HttpResponse response) {
      ++done->calls;
      done->on_main_thread = eng::Dispatch::is_main_thread();
      done->response = std::move(response);
    });
    auto give_up = std::chrono::steady_clock::now() + kGiveUp;
    // Completions run only from the queue, so the waiting thread has to pump it; a plain blocking
    // wait here would never end early.
    while (!done->response && std::chrono::steady_clock::now() < give_up) {
      eng::Dispatch::run_pending();
      std::this_thread::sleep_for(1ms);
    }
    // One more pump runs a duplicate completion that is already queued, so that calls can reveal
    // it.
    eng::Dispatch::run_pending();
    return *done;
  }

  test::LocalHttpServer server;
  // Guards token, slow_entered and released, which server threads and the test thread both use.
  std::mutex mutex;
  std::condition_variable changed;
  std::string token;
  bool slow_entered = false;
  bool released = false;
};

TEST_F(HttpTest, RequestHeadersArriveAndStatusHeadersAndBodyComeBack) {
  auto c = fetch({.url = server.url("/hello"), .headers = {{"X-Token", "abc 123"}}});
  ASSERT_TRUE(c.response);
  const auto& r = *c.response;
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.status, 201);
  EXPECT_EQ(r.body, "hello body");
  // Header names are stored in lower case, whatever the server sent, so lookups must use lower
  // case. A missing name makes at() throw, which fails the test.
  EXPECT_EQ(r.headers.at("x-reply"), "yes");
  EXPECT_EQ(r.headers.at("x-many"), "one, two");
  EXPECT_EQ(r.headers.at("content-type"), "text/plain");
  EXPECT_EQ(r.error, "");
  std::lock_guard lock(mutex);
  EXPECT_EQ(token, "abc 123");
}

TEST_F(HttpTest, AServerErrorIsATransportSuccessWithItsStatus) {
  auto c = fetch({.url = server.url("/fail")});
  ASSERT_TRUE(c.response);
  // ok says only that an HTTP answer arrived. Callers have to look at status as well to tell a 500
  // or a 404 from a success.
  EXPECT_TRUE(c.response->ok);
  EXPECT_EQ(c.response->status, 500);
  EXPECT_EQ(c.response->body, "boom");
  auto missing = fetch({.url = server.url("/nowhere")});
  ASSERT_TRUE(missing.response);
  EXPECT_TRUE(missing.response->ok);
  EXPECT_EQ(missing.response->status, 404);
}

TEST_F(HttpTest, HeadReportsTheContentLengthWithoutABody) {
  auto c = fetch({.method = "HEAD", .url = server.url("/hello")});
  ASSERT_TRUE(c.response);
  EXPECT_TRUE(c.response->ok) << c.response->error;
  EXPECT_EQ(c.response->status, 201);
  // "hello body" is 10 bytes long.
  EXPECT_EQ(c.response->headers.at("content-length"), "10");
  EXPECT_EQ(c.response->body, "");
}

TEST_F(HttpTest, RedirectsAreFollowedButNeverIntoLocalFiles) {
  auto c = fetch({.url = server.url("/redirect")});
  ASSERT_TRUE(c.response);
  EXPECT_TRUE(c.response->ok) << c.response->error;
  EXPECT_EQ(c.response->status, 201);
  EXPECT_EQ(c.response->body, "hello body");
  // Headers of the redirect hop must not leak into those of the final answer.
  EXPECT_EQ(c.response->headers.count("location"), 0u);

  auto to_file = fetch({.url = server.url("/to-file")});
  ASSERT_TRUE(to_file.response);
  EXPECT_FALSE(to_file.response->ok);
  EXPECT_EQ(to_file.response->body, "");
  EXPECT_NE(to_file.response->error, "");
}

TEST_F(HttpTest, ASlowAnswerEndsInATimeout) {
  auto c = fetch({.url = server.url("/slow"), .total_timeout_s = 0.2});
  ASSERT_TRUE(c.response);
  EXPECT_FALSE(c.response->ok);
  EXPECT_EQ(c.response->error, "timeout");
  EXPECT_EQ(c.response->status, 0);
  EXPECT_EQ(c.response->body, "");
  std::lock_guard lock(mutex);
  // Shows that the request had reached the handler, so the time ran out waiting for the answer and
  // not while connecting.
  EXPECT_TRUE(slow_entered);
}

// A file read blocked in open() (a pipe with no writer) is beyond curl's own time-outs, as a
// resolver that hangs is: the request still ends at its time-out, and the one behind it on the
// only worker is answered.
TEST_F(HttpTest, ARequestStuckPastItsTimeOutCompletesAsATimeoutAndTheNextIsStillAnswered) {
  eng::Http::shutdown();
  // The count is set while the pool is stopped, and the next send starts it again. With a single
  // worker, the second request has no other worker to fall back on.
  eng::Http::set_worker_count(1);
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string pipe = dir.file("stuck");
  // Opening a FIFO for reading blocks until some process opens it for writing, which holds the
  // transfer inside open().
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  auto stuck = std::make_shared<Completion>();
  eng::Http::send({.url = "file://" + pipe, .total_timeout_s = 0.3}, [stuck](eng::HttpResponse r) {
    ++stuck->calls;
    stuck->response = std::move(r);
  });
  const auto give_up = std::chrono::steady_clock::now() + kGiveUp;
  while (!stuck->response && std::chrono::steady_clock::now() < give_up) {
    eng::Dispatch::run_pending();
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_TRUE(stuck->response);
  EXPECT_EQ(stuck->response->error, "timeout");
  EXPECT_EQ(eng::Http::in_flight(), 0) << "a request past its time-out no longer holds the game clock";
  auto next = fetch({.url = server.url("/hello")});
  ASSERT_TRUE(next.response);
  EXPECT_EQ(next.response->status, 201);
  // Let the stuck read finish, so the worker can be joined.
  const int writer = ::open(pipe.c_str(), O_WRONLY);
  // This open finds the blocked reader at the other end of the pipe; closing it again gives that
  // reader end of file.
  ASSERT_GE(writer, 0);
  ::close(writer);
  eng::Http::shutdown();
  // The worker count outlives the fixture, so it is put back for the tests that follow.
  eng::Http::set_worker_count(4);
  // Runs whatever the late transfer may have posted, so that a second completion would be counted.
  eng::Dispatch::run_pending();
  EXPECT_EQ(stuck->calls, 1) << "completed once, though its transfer ended later";
}

TEST_F(HttpTest, AHostThatAcceptsAndNeverAnswersEndsInATimeout) {
  test::SilentHost host;
  ASSERT_TRUE(host.ok());
  // The connection itself succeeds, so the connect limit of 0.2 s is not what ends this request;
  // the total limit of 0.4 s is.
  auto c = fetch({.url = host.base_url() + "/clock", .connect_timeout_s = 0.2, .total_timeout_s = 0.4});
  ASSERT_TRUE(c.response);
  EXPECT_FALSE(c.response->ok);
  EXPECT_EQ(c.response->error, "timeout");
  // One connection only: a timed-out request is not retried.
  EXPECT_EQ(host.accepted(), 1);
}

TEST_F(HttpTest, APortWithNoListenerGivesConnectionRefused) {
  // Bound but never listening: the port stays ours, and every connect is refused.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port was left at zero, which asks the kernel for a free one; getsockname then reads back
  // which it chose.
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  auto c = fetch({.url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/"});
  ::close(fd);
  ASSERT_TRUE(c.response);
  EXPECT_FALSE(c.response->ok);
  EXPECT_EQ(c.response->error, "connection refused");
}

TEST_F(HttpTest, FileUrlsWorkForGetAndHead) {
  test::TempDir dir;
  ASSERT_TRUE(eng::fs::write(dir.file("table.json"), R"({"rows":[1,2,3]})"));
  std::string url = "file://" + dir.file("table.json");

  auto get = fetch({.url = url});
  ASSERT_TRUE(get.response);
  EXPECT_TRUE(get.response->ok) << get.response->error;
  // A file has no HTTP status, so a successful read is reported as 200.
  EXPECT_EQ(get.response->status, 200);
  EXPECT_EQ(get.response->body, R"({"rows":[1,2,3]})");
  // The JSON text written above is 16 bytes long.
  EXPECT_EQ(get.response->headers.at("content-length"), "16");

  auto head = fetch({.method = "HEAD", .url = url});
  ASSERT_TRUE(head.response);
  EXPECT_TRUE(head.response->ok) << head.response->error;
  EXPECT_EQ(head.response->status, 200);
  EXPECT_EQ(head.response->headers.at("content-length"), "16");
  EXPECT_EQ(head.response->body, "");

  auto missing = fetch({.url = "file://" + dir.file("absent.json")});
  ASSERT_TRUE(missing.response);
  // Unlike a 404 from a server, an absent file is a failed transfer, with ok false and a reason in
  // error.
  EXPECT_FALSE(missing.response->ok);
  EXPECT_NE(missing.response->error, "");
}

TEST_F(HttpTest, CompletionRunsOnceOnTheMainThreadAndOnlyFromTheQueue) {
  auto done = std::make_shared<Completion>();
  // Sent directly and not through fetch, which would pump the queue and hide the moment when the
  // completion is posted but has not run.
  eng::Http::send({.url = server.url("/hello")}, [done](eng::HttpResponse response) {
    ++done->calls;
    done->on_main_thread = eng::Dispatch::is_main_thread();
    done->response = std::move(response);
  });
  auto give_up = std::chrono::steady_clock::now() + kGiveUp;
  while (eng::Dispatch::pending() == 0 && std::chrono::steady_clock::now() < give_up) std::this_thread::sleep_for(1ms);
  ASSERT_GT(eng::Dispatch::pending(), 0);
  EXPECT_EQ(done->calls, 0);
  eng::Dispatch::run_pending();
  EXPECT_EQ(done->calls, 1);
  EXPECT_TRUE(done->on_main_thread);
  ASSERT_TRUE(done->response);
  EXPECT_TRUE(done->response->ok);
  // Shutting down must not complete a finished request again.
  eng::Http::shutdown();
  eng::Dispatch::run_pending();
  EXPECT_EQ(done->calls, 1);
}

TEST_F(HttpTest, BadRequestsCompleteWithAReasonInsteadOfBeingSent) {
  struct Case {
    const char* label;
    eng::HttpRequest request;
  };
  // These requests are refused with a failed completion through the same queue as any other, so
  // callers need no separate error path. The line break would let one header value smuggle in a
  // second header.
  const Case cases[] = {
      {"unsupported method", {.method = "POST", .url = server.url("/hello")}},
      {"line break in a header value", {.url = server.url("/hello"), .headers = {{"X-Token", "a\r\nX-Evil: 1"}}}},
      {"colon in a header name", {.url = server.url("/hello"), .headers = {{"X-Token: b", "c"}}}},
      {"empty url", {.url = ""}},
      {"unknown scheme", {.url = "gopher://127.0.0.1/"}},
  };
  for (const auto& c : cases) {
    auto result = fetch(c.request);
    ASSERT_TRUE(result.response) << c.label;
    EXPECT_EQ(result.calls, 1) << c.label;
    EXPECT_TRUE(result.on_main_thread) << c.label;
    EXPECT_FALSE(result.response->ok) << c.label;
    EXPECT_NE(result.response->error, "") << c.label;
  }
  std::lock_guard lock(mutex);
  // The /hello handler stores X-Token, so a request that slipped through would show here: the
  // line-break case as "a", the colon case as "b: c".
  EXPECT_EQ(token, "");
}

TEST_F(HttpTest, ShutdownCancelsARunningRequestAndStillCompletesIt) {
  auto done = std::make_shared<Completion>();
  // The 60 s limit is far beyond what the test needs, so the request ends by cancellation and not
  // by a time-out.
  eng::Http::send({.url = server.url("/slow"), .total_timeout_s = 60}, [done](eng::HttpResponse response) {
    ++done->calls;
    done->response = std::move(response);
  });
  {
    std::unique_lock lock(mutex);
    // Once the handler has been entered, the request is running and not merely queued when
    // shutdown comes.
    ASSERT_TRUE(changed.wait_for(lock, kGiveUp, [this] { return slow_entered; }));
  }
  eng::Http::shutdown();
  // The cancelled completion is posted and not called inside shutdown, so it needs this pump.
  eng::Dispatch::run_pending();
  ASSERT_EQ(done->calls, 1);
  EXPECT_FALSE(done->response->ok);
  EXPECT_EQ(done->response->error, "cancelled");

  // A send after shutdown starts the pool again.
  auto again = fetch({.url = server.url("/hello")});
  ASSERT_TRUE(again.response);
  EXPECT_TRUE(again.response->ok) << again.response->error;
}

// The headless loop blocks on wait_idle between frames: it must come back as the last answer is
// posted, and report a request still out when its limit passes.
TEST_F(HttpTest, WaitIdleReturnsWhenTheLastAnswerIsPostedOrReportsARequestStillOut) {
  EXPECT_TRUE(eng::Http::wait_idle(0)) << "nothing out";
  auto done = std::make_shared<Completion>();
  eng::Http::send({.url = server.url("/slow"), .total_timeout_s = 60}, [done](eng::HttpResponse response) {
    ++done->calls;
    done->response = std::move(response);
  });
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, kGiveUp, [this] { return slow_entered; }));
  }
  EXPECT_FALSE(eng::Http::wait_idle(0.05)) << "the slow answer is still out";
  EXPECT_EQ(eng::Http::in_flight(), 1);
  {
    // The flag changes under the mutex, so the handler cannot miss it between testing its
    // predicate and going to sleep.
    std::lock_guard lock(mutex);
    released = true;
  }
  changed.notify_all();
  ASSERT_TRUE(eng::Http::wait_idle(std::chrono::duration<double>(kGiveUp).count()));
  // A request stops counting as in flight when its answer is posted, not when its callback has
  // run. Code that waits for idle must therefore still pump the queue.
  EXPECT_EQ(eng::Http::in_flight(), 0);
  EXPECT_EQ(done->calls, 0) << "posted, not yet run: completions run from the main thread's queue";
  eng::Dispatch::run_pending();
  ASSERT_EQ(done->calls, 1);
  EXPECT_TRUE(done->response->ok);
  EXPECT_EQ(done->response->body, "late");
}

// A worker stuck past its request's time-out (here a file open with no writer, as a resolver that
// hangs would hold curl) is left behind by shutdown instead of being waited for; the pool starts
// again without it, and it leaves once its transfer ends.
TEST_F(HttpTest, ShutdownDoesNotWaitForAWorkerStuckPastItsTimeOut) {
  eng::Http::shutdown();
  eng::Http::set_worker_count(1);
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string pipe = dir.file("stuck");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  auto stuck = std::make_shared<Completion>();
  eng::Http::send({.url = "file://" + pipe, .total_timeout_s = 0.2}, [stuck](eng::HttpResponse r) {
    ++stuck->calls;
    stuck->response = std::move(r);
  });
  // Returns although the worker is still blocked in open(), because a timed-out request no longer
  // counts as out.
  ASSERT_TRUE(eng::Http::wait_idle(std::chrono::duration<double>(kGiveUp).count()));
  eng::Dispatch::run_pending();
  ASSERT_TRUE(stuck->response);
  EXPECT_EQ(stuck->response->error, "timeout");

  // The open still blocks: a shutdown that joined its worker would never return.
  auto stopped = std::async(std::launch::async, [] { eng::Http::shutdown(); });
  // The result is kept and asserted only after the pipe is freed. The future from std::async
  // blocks in its destructor until its task ends, so leaving the test earlier with shutdown stuck
  // would hang instead of fail.
  const bool returned = stopped.wait_for(kGiveUp) == std::future_status::ready;
  const int writer = ::open(pipe.c_str(), O_WRONLY);  // frees the stuck open either way
  ASSERT_GE(writer, 0);
  ::close(writer);
  ASSERT_TRUE(returned) << "shutdown waited for the stuck worker";
  stopped.get();

  // Two requests in a row, so the restarted pool has to keep answering after its first one.
  for (int i = 0; i < 2; ++i) {
    auto next = fetch({.url = server.url("/hello")});
    ASSERT_TRUE(next.response) << i;
    EXPECT_EQ(next.response->status, 201) << i;
  }
  eng::Http::shutdown();
  eng::Http::set_worker_count(4);
  // The abandoned transfer ended once the pipe was opened and closed; anything it posted by now
  // runs here and would raise calls to 2.
  eng::Dispatch::run_pending();
  EXPECT_EQ(stuck->calls, 1) << "completed once, though its transfer ended later";
}

}  // namespace
