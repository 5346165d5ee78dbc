#pragma once
// A game-services client for tests: sign-in succeeds, fails, or waits until the test
// delivers it; every call is recorded in order ("Authenticate", "ReportScore board 12",
// "ReportProgress ach 100.0", "ShowLeaderboardUI", ...).
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/services/GameServices.h"

class FakeGameServices final : public GameServicesClient {
 public:
  enum class SignIn { Succeed, Fail, Late };
  SignIn mode = SignIn::Succeed;
  bool authenticated = false;
  std::vector<std::string> calls;

  void Initialize(const GameServicesConfig&) override { calls.push_back("Initialize"); }
  void SetDebugLog(bool on) override { calls.push_back(on ? "SetDebugLog on" : "SetDebugLog off"); }
  void Activate() override { calls.push_back("Activate"); }
  void Authenticate(std::function<void(bool)> done) override {
    calls.push_back("Authenticate");
    if (mode == SignIn::Late) {
      pending_ = std::move(done);
      return;
    }
    authenticated = mode == SignIn::Succeed;
    done(authenticated);
  }
  // Answers a late sign-in; `state` is what the client reports afterwards, which a real
  // client may set apart from the flag it passes.
  void Deliver(bool success) { Deliver(success, success); }
  void Deliver(bool flag, bool state) {
    if (!pending_) return;
    authenticated = state;
    auto done = std::move(pending_);
    pending_ = nullptr;
    done(flag);
  }
  bool Pending() const { return static_cast<bool>(pending_); }
  bool IsAuthenticated() const override { return authenticated; }
  void ReportScore(int64_t score, const std::string& id, std::function<void(bool)> done) override {
    calls.push_back("ReportScore " + id + " " + std::to_string(score));
    if (done) done(true);
  }
  void ReportProgress(const std::string& id, double percent, std::function<void(bool)> done) override {
    char p[32];
    std::snprintf(p, sizeof p, "%.1f", percent);
    calls.push_back("ReportProgress " + id + " " + p);
    if (done) done(true);
  }
  void ShowLeaderboardUI() override { calls.push_back("ShowLeaderboardUI"); }
  void ShowAchievementsUI() override { calls.push_back("ShowAchievementsUI"); }

  // The recorded calls that start with `prefix`.
  std::vector<std::string> Calls(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& c : calls)
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }

 private:
  std::function<void(bool)> pending_;
};
