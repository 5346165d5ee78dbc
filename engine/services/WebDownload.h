#pragma once
// Downloads one web address in the background (a thread on the desktop, the browser's own
// fetch in the page). Only http and https are fetched, also
// after redirects; the connection and the whole transfer have time-outs, and a body larger
// than the cap is refused. The owner polls Done() on its own thread; dropping the last
// handle (or Cancel) stops the transfer, and the thread never touches anything but the
// request's own state.
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

namespace web {
struct Options {
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 20000;
  size_t maxBytes = 4u << 20;
  long maxRedirects = 5;
};

struct Result {
  bool ok = false;
  long httpStatus = 0;
  std::string error;  // empty when ok
  std::string body;
  std::string finalUrl;
};

class Download {
 public:
  struct State;
  static std::shared_ptr<Download> Start(const std::string& url, const Options& options = {});
  ~Download();
  Download(const Download&) = delete;
  Download& operator=(const Download&) = delete;

  const std::string& Url() const { return url_; }
  bool Done() const;
  // Valid once Done().
  const Result& Outcome() const;
  void Cancel();

 private:
  Download() = default;
  std::string url_;
  std::shared_ptr<State> state_;
};

// Whether an address names a scheme that may be fetched (http or https).
bool AllowedUrl(const std::string& url);
// The address without its user part ("user:password@"), whatever the password holds
// ('?', '#' and '/' too); every other part is left as it is.
std::string WithoutUserInfo(const std::string& url);
// Longest picture address kept; longer ones and ones with control characters are refused.
inline constexpr size_t kMaxUrlLength = 2048;
// Why an address cannot be kept as a picture's ("" when it can): not http or https, too
// long, a control character, or a user part.
std::string UrlProblem(const std::string& url);
// Transfers whose threads have not ended yet; WaitIdle blocks until there are none.
int Running();
void WaitIdle();
// The same with a limit; false when some transfer was still running at its end.
bool WaitIdleFor(int milliseconds);
}  // namespace web
