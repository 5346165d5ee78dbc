#pragma once
// A world with the long-lived service managers on fake providers that the test steers.
#include <memory>

#include "engine/services/AdService.h"
#include "engine/services/FakeAdService.h"
#include "engine/services/FakeGameServices.h"
#include "engine/services/FakePlatformBridge.h"
#include "engine/services/GameServices.h"
#include "engine/services/PlatformBridge.h"
#include "game/services/AdsManager.h"
#include "game/services/MultiplayerManager.h"
#include "game/services/TambrelManager.h"
#include "tests/support/TestSupport.h"

class ServicesFixture : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto a = std::make_unique<FakeAdService>();
    auto g = std::make_unique<FakeGameServices>();
    auto b = std::make_unique<FakePlatformBridge>();
    ads = a.get();
    games = g.get();
    bridge = b.get();
    services::SetAds(std::move(a));
    services::SetGames(std::move(g));
    services::SetBridge(std::move(b));
    bridge->android = false;  // the desktop, unless a test says otherwise
    TambrelManager::ResetForTests();
    adsManager = nullptr;
    multiplayer = nullptr;
  }
  void TearDown() override {
    EngineTest::TearDown();  // the managers go first, while their providers still exist
    services::SetAds(nullptr);
    services::SetGames(nullptr);
    services::SetBridge(nullptr);
    TambrelManager::ResetForTests();
  }

  // A scene with both managers, as the menu builds them. Built again, its duplicates go at
  // creation and the pointers below keep naming the first ones.
  void Build(bool adsOff = false) {
    AdsManager* a = nullptr;
    MultiplayerManager* m = nullptr;
    Scenes::BuildNow([&](Scene& s) {
      a = s.CreateNode("AdsManager")->AddComponent<AdsManager>();
      a->gameId = "game42";
      a->BannerPlacementId = "banner";
      a->InterstitialPlacementId = "video";
      a->RewardedPlacementId = "rewardedVideo";
      a->testMode = true;
      a->AdsOff = adsOff;
      m = s.CreateNode("MultiplayerManager")->AddComponent<MultiplayerManager>();
      m->storename = "shop";
      m->leaderboardID = "most_wins";
    });
    if (!adsManager || AdsManager::Instance() == a) adsManager = a;
    if (!multiplayer || MultiplayerManager::Instance() == m) multiplayer = m;
  }

  FakeAdService* ads = nullptr;
  FakeGameServices* games = nullptr;
  FakePlatformBridge* bridge = nullptr;
  AdsManager* adsManager = nullptr;
  MultiplayerManager* multiplayer = nullptr;
};
