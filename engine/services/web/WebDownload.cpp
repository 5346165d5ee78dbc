// Downloads through the browser's fetch (web/engine.js): the page runs the transfer with
// the same limits as the desktop, and the owner's Done() collects the outcome on its own
// frame. There are no threads: WaitIdle cannot block, it only tells.
#include "engine/services/WebDownload.h"

#include <cstdlib>

extern "C" {
int elevens_fetch_start(const char* url, int connectMs, int totalMs, double maxBytes);
int elevens_fetch_done(int id);
int elevens_fetch_status(int id);
char* elevens_fetch_error(int id);  // malloc'd, empty when ok
char* elevens_fetch_url(int id);    // malloc'd
int elevens_fetch_size(int id);
void elevens_fetch_copy(int id, char* into);
void elevens_fetch_forget(int id);
void elevens_fetch_cancel(int id);
int elevens_fetch_running();
}

namespace web {
struct Download::State {
  int id = 0;
  bool done = false;
  Result result;
};

namespace {
std::string Take(char* s) {
  std::string out = s ? s : "";
  std::free(s);
  return out;
}

void Collect(Download::State& st) {
  if (st.done || st.id == 0 || !elevens_fetch_done(st.id)) return;
  Result& r = st.result;
  r.httpStatus = elevens_fetch_status(st.id);
  r.error = Take(elevens_fetch_error(st.id));
  r.finalUrl = Take(elevens_fetch_url(st.id));
  r.ok = r.error.empty();
  if (r.ok) {
    r.body.resize(static_cast<size_t>(elevens_fetch_size(st.id)));
    if (!r.body.empty()) elevens_fetch_copy(st.id, r.body.data());
  }
  elevens_fetch_forget(st.id);
  st.id = 0;
  st.done = true;
}
}  // namespace

std::shared_ptr<Download> Download::Start(const std::string& url, const Options& options) {
  std::shared_ptr<Download> d(new Download());
  // A user part never reaches the server, the log or an error message.
  d->url_ = WithoutUserInfo(url);
  d->state_ = std::make_shared<State>();
  if (!AllowedUrl(url)) {
    d->state_->result.error = "only http and https addresses are fetched";
    d->state_->done = true;
    return d;
  }
  d->state_->id = elevens_fetch_start(d->url_.c_str(), static_cast<int>(options.connectTimeoutMs),
                                      static_cast<int>(options.totalTimeoutMs), static_cast<double>(options.maxBytes));
  return d;
}

Download::~Download() { Cancel(); }

bool Download::Done() const {
  Collect(*state_);
  return state_->done;
}

const Result& Download::Outcome() const {
  static const Result pending{false, 0, "still running", {}, {}};
  return Done() ? state_->result : pending;
}

void Download::Cancel() {
  if (!state_ || state_->done) return;
  elevens_fetch_cancel(state_->id);
  elevens_fetch_forget(state_->id);
  state_->id = 0;
  state_->result = Result{false, 0, "cancelled", {}, {}};
  state_->done = true;
}

int Running() { return elevens_fetch_running(); }
void WaitIdle() {}
bool WaitIdleFor(int) { return Running() == 0; }
}  // namespace web
