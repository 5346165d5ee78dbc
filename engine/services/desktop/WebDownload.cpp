/*
 * Runs each transfer with libcurl on its own detached thread. Start strips the user part, refuses
 * other schemes without starting a thread, and otherwise hands the thread a shared State. Run
 * fills the result there, and the done flag then tells the owner that it may be read. Cancelling
 * only sets a flag, which the curl callbacks notice. A count of running threads, guarded by one
 * mutex, lets the wait functions block until the transfers have ended.
 */
#include "engine/services/WebDownload.h"

#include <curl/curl.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace web {
namespace {
// Never destroyed: a transfer's thread may still end while the program exits.
std::mutex& gMutex = *new std::mutex;
std::condition_variable& gIdle = *new std::condition_variable;
// Read and changed only with gMutex held; gIdle is signalled when it drops to zero.
int gRunning = 0;

// Curl's global setup has to come before its other use, and call_once makes simultaneous first
// callers wait until it has finished.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
}  // namespace

// Held by both the Download and its thread, so dropping the Download mid-transfer leaves the
// thread with valid memory.
struct Download::State {
  std::string url;
  Options options;
  std::atomic<bool> cancelled{false};
  std::atomic<bool> done{false};
  bool overCap = false;
  Result result;  // written by the thread before `done`, read by the owner after
};

namespace {
// Returning fewer bytes than were offered makes curl abort the transfer. A body of exactly
// maxBytes still passes; one byte more sets overCap, which lets Run name the reason.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* st = static_cast<Download::State*>(user);
  const size_t n = size * count;
  if (st->cancelled.load()) return 0;
  if (st->result.body.size() + n > st->options.maxBytes) {
    st->overCap = true;
    return 0;
  }
  st->result.body.append(data, n);
  return n;
}

// A nonzero return aborts the transfer, so a cancel is noticed even while no body data arrives.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Download::State*>(user)->cancelled.load() ? 1 : 0;
}

bool LimitProtocols(CURL* curl) {
#if LIBCURL_VERSION_NUM >= 0x075500  // 7.85.0 named the protocols by string
  return curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
         curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
#else
  const long allowed = CURLPROTO_HTTP | CURLPROTO_HTTPS;
  return curl_easy_setopt(curl, CURLOPT_PROTOCOLS, allowed) == CURLE_OK &&
         curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS, allowed) == CURLE_OK;
#endif
}

void Run(const std::shared_ptr<Download::State>& st) {
  Result& r = st->result;
  CURL* curl = curl_easy_init();
  if (!curl) {
    r.error = "could not start a web request";
    return;
  }
  char errbuf[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl, CURLOPT_URL, st->url.c_str());
  // Only http and https, for the first address and for every redirect: a redirect to
  // file://, ftp:// or anything else fails the transfer instead of being followed.
  if (!LimitProtocols(curl)) {
    r.error = "this libcurl cannot be limited to http and https";
    curl_easy_cleanup(curl);
    return;
  }
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, st->options.maxRedirects);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, st->options.connectTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, st->options.totalTimeoutMs);
  // This stops early when the server announces a size that is too large; OnBody enforces the cap
  // when no size is given.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(st->options.maxBytes));
  // Keeps curl from using signals for time-outs, which is unsafe with several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "elevens");
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, st.get());
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, st.get());
  // Curl calls OnProgress only when progress reporting is switched on.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  const CURLcode rc = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.httpStatus);
  char* last = nullptr;
  if (curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &last) == CURLE_OK && last) r.finalUrl = last;
  // The flags are tested before the general curl code, because an abort from a callback would
  // otherwise show up as a vague write or callback error.
  if (st->cancelled.load()) {
    r.error = "cancelled";
  } else if (st->overCap || rc == CURLE_FILESIZE_EXCEEDED) {
    r.error = "the answer is larger than " + std::to_string(st->options.maxBytes) + " bytes";
  } else if (rc != CURLE_OK) {
    r.error = errbuf[0] ? std::string(errbuf) : std::string(curl_easy_strerror(rc));
  } else if (r.httpStatus >= 400) {
    r.error = "HTTP error " + std::to_string(r.httpStatus);
  } else {
    r.ok = true;
  }
  // A failed transfer may have collected part of a body, or an error page such as a 404's; neither
  // is handed out.
  if (!r.ok) r.body.clear();
  curl_easy_cleanup(curl);
}
}  // namespace

std::shared_ptr<Download> Download::Start(const std::string& url, const Options& options) {
  std::shared_ptr<Download> d(new Download());
  // A user part never reaches the server, the log or an error message.
  d->url_ = WithoutUserInfo(url);
  d->state_ = std::make_shared<State>();
  d->state_->url = d->url_;
  d->state_->options = options;
  if (!AllowedUrl(url)) {
    d->state_->result.error = "only http and https addresses are fetched";
    d->state_->done = true;
    return d;
  }
  GlobalInit();
  {
    // Counted before the thread exists, so a WaitIdle right after Start cannot miss this transfer.
    std::lock_guard<std::mutex> lock(gMutex);
    ++gRunning;
  }
  std::thread([st = d->state_] {
    Run(st);
    // Set only after Run has returned, since the owner reads the result without a lock once it
    // sees this flag. The count drops afterwards, so a transfer no longer counted is already done.
    st->done.store(true);
    std::lock_guard<std::mutex> lock(gMutex);
    if (--gRunning == 0) gIdle.notify_all();
  }).detach();
  return d;
}

Download::~Download() { Cancel(); }

bool Download::Done() const { return state_->done.load(); }

const Result& Download::Outcome() const {
  static const Result pending{false, 0, "still running", {}, {}};
  return Done() ? state_->result : pending;
}

// Does not wait for the thread: Done() may stay false for a moment afterwards.
void Download::Cancel() {
  if (state_) state_->cancelled = true;
}

int Running() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gRunning;
}

void WaitIdle() {
  std::unique_lock<std::mutex> lock(gMutex);
  gIdle.wait(lock, [] { return gRunning == 0; });
}

bool WaitIdleFor(int milliseconds) {
  std::unique_lock<std::mutex> lock(gMutex);
  // Gives the condition's value when time runs out, so false means that some thread was still
  // counted.
  return gIdle.wait_for(lock, std::chrono::milliseconds(milliseconds), [] { return gRunning == 0; });
}
}  // namespace web
