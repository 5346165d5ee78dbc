/*
 * Keeps the installed game-services client in one static slot, which Games fills with a
 * LocalGameServices whenever it finds it empty.
 */
#include "engine/services/GameServices.h"

#include "engine/services/LocalGameServices.h"

namespace services {
namespace {
std::unique_ptr<GameServicesClient>& Slot() {
  static std::unique_ptr<GameServicesClient> client;
  return client;
}
}  // namespace

GameServicesClient& Games() {
  auto& c = Slot();
  if (!c) c = std::make_unique<LocalGameServices>();
  return *c;
}

void SetGames(std::unique_ptr<GameServicesClient> client) { Slot() = std::move(client); }
}  // namespace services
