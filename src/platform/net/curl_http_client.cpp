/*
 * Runs HTTP exchanges one at a time on a worker thread and returns the answers through the
 * main-thread dispatcher. `Send` queues a job, the worker performs it with libcurl and enqueues a
 * closure that logs the outcome and calls the callback. The mutex guards the job queue, the stop
 * flag and the count of unanswered requests; an atomic flag reaches into a running transfer, where
 * the lock is not held. Closures hold a weak pointer instead of the client, so they can outlive it
 * and then do nothing.
 */
#include "platform/net/curl_http_client.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>

#include "platform/dispatch/main_thread_dispatcher.h"
#include "platform/engine/log.h"

namespace platform {
namespace {

// Lives on the stack of `Perform` and is handed to the libcurl callbacks as their user pointer, so
// it must last until the transfer returns.
struct Transfer {
  std::string body;
  bool tooLarge = false;
  const std::atomic<bool>* stopping = nullptr;
};

size_t CollectBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  // Tested before appending, so the body never exceeds the limit: exactly 1048576 bytes pass, one
  // more fails. The flag lets `Perform` tell this from other write errors.
  if (transfer->body.size() + bytes > HttpClient::kMaxBodyBytes) {
    transfer->tooLarge = true;
    return 0;  // makes curl fail the transfer
  }
  transfer->body.append(data, bytes);
  return bytes;
}

// A non-zero answer aborts the transfer: the client is being destroyed.
int AbortWhenStopping(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<Transfer*>(user);
  return transfer->stopping && transfer->stopping->load() ? 1 : 0;
}

// 1.5 seconds gives 1500. Zero or less becomes 1 ms because libcurl reads a timeout of 0 as its
// default or as no limit, not as "at once".
long Milliseconds(double seconds) { return seconds <= 0 ? 1 : static_cast<long>(seconds * 1000.0); }

// Returns string literals, so the pointer stays valid in the queued closure after the job is gone.
const char* MethodName(HttpRequest::Method method) {
  return method == HttpRequest::Method::Post ? "POST" : "GET";
}

}  // namespace

CurlHttpClient::CurlHttpClient() {
  // The global set-up is not thread-safe; it runs here, on the thread that makes the client.
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!initialised) engine::Log::Error("HttpClient: libcurl could not be initialised");
  // Started last, when the members the loop uses are already constructed.
  worker_ = std::thread([this] { WorkerLoop(); });
}

CurlHttpClient::~CurlHttpClient() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so the worker can't miss it between testing its condition and going to
    // sleep.
    stopping_ = true;
    // Dropped jobs will never be answered, so they leave the count as well.
    unanswered_ -= jobs_.size();
    jobs_.clear();
  }
  // The stop flag is only read between transfers; this one makes the progress callback end a
  // running transfer, so the join doesn't wait out its timeout.
  abort_ = true;
  alive_.reset();
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

std::string CurlHttpClient::Version() { return curl_version(); }

void CurlHttpClient::Send(HttpRequest request, Callback onMainThread) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(request), std::move(onMainThread)});
    // Raised under the same lock as the push, so a waiter can't find a queued job that isn't
    // counted.
    ++unanswered_;
  }
  wake_.notify_one();
}

bool CurlHttpClient::WaitUntilIdle(double maxSeconds) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, std::chrono::duration<double>(maxSeconds),
                        [this] { return unanswered_ == 0; });
}

void CurlHttpClient::WorkerLoop() {
  std::weak_ptr<bool> alive = alive_;
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // Stopping wins over jobs still in the queue.
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    const auto started = std::chrono::steady_clock::now();
    // Performed without the lock, so `Send` never waits for the network.
    HttpResponse response = Perform(job.request);
    {
      // A client being destroyed (at exit) delivers nothing more.
      std::lock_guard lock(mutex_);
      if (stopping_) return;
    }
    const long elapsedMs = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                 std::chrono::steady_clock::now() - started)
                                                 .count());
    MainThreadDispatcher::Instance().Enqueue(
        [alive, elapsedMs, method = MethodName(job.request.method),
         url = LoggableUrl(job.request.url), callback = std::move(job.callback),
         response = std::move(response)] {
          if (alive.expired()) return;
          if (response.transportOk) {
            engine::Log::Info("HttpClient: " + std::string(method) + " " + url + " answered " +
                              std::to_string(response.status) + " in " + std::to_string(elapsedMs) +
                              " ms (" + Version() + ")");
          } else {
            // The caller decides what a failed exchange means and reports it; this line is the
            // transport's account of it.
            engine::Log::Info("HttpClient: " + std::string(method) + " " + url + " failed after " +
                              std::to_string(elapsedMs) + " ms: " + response.error + " (" +
                              Version() + ")");
          }
          if (callback) callback(response);
        });
    {
      // Lowered only after the enqueue: a waiter that sees zero knows the answers are already with
      // the dispatcher, though their callbacks may not have run.
      std::lock_guard lock(mutex_);
      --unanswered_;
    }
    idle_.notify_all();
  }
}

// Uses a fresh handle for each request, so no option carries over to the next. Failures are
// reported in the response's `error`.
HttpResponse CurlHttpClient::Perform(const HttpRequest& request) {
  HttpResponse response;
  CURL* curl = curl_easy_init();
  if (!curl) {
    response.error = "libcurl could not start a transfer";
    return response;
  }
  Transfer transfer;
  transfer.stopping = &abort_;
  char errorText[CURL_ERROR_SIZE] = {0};
  curl_slist* headers = nullptr;
  for (const auto& [name, value] : request.headers)
    headers = curl_slist_append(headers, (name + ": " + value).c_str());

  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(request.connectTimeoutSeconds));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, Milliseconds(request.totalTimeoutSeconds));
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // timeouts without signals on a worker thread
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CollectBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  // libcurl calls the progress function only when this is 0; without it a transfer couldn't be
  // aborted.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &AbortWhenStopping);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  if (request.method == HttpRequest::Method::Post) {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl keeps this pointer without copying, so the request must outlive the transfer. The
    // explicit size lets a body contain zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.body.size()));
  }

  const CURLcode code = curl_easy_perform(curl);
  // An HTTP error such as 404 also lands here, as a completed exchange with that status.
  if (code == CURLE_OK) {
    response.transportOk = true;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    response.body = std::move(transfer.body);
  } else if (transfer.tooLarge) {
    response.error = "the answer is larger than " + std::to_string(kMaxBodyBytes) + " bytes";
  } else {
    // libcurl may leave the buffer empty; then the general text for the code is used.
    response.error = errorText[0] ? errorText : curl_easy_strerror(code);
  }
  // The transfer reads the header list, so it is freed only afterwards.
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return response;
}

namespace {
std::atomic<bool> processClientCreated{false};
}

HttpClient& HttpClient::Instance() {
  static CurlHttpClient client;
  processClientCreated = true;
  return client;
}

bool HttpClient::WaitForProcessClient(double maxSeconds) {
  // The flag is tested first, so waiting doesn't create a client and its thread when nothing has
  // used one.
  return !processClientCreated || Instance().WaitUntilIdle(maxSeconds);
}

}  // namespace platform
