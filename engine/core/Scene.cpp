/*
 * Keeps no state of its own: the registry and the active scene live in World, and these calls look
 * up, change or forward to them. Register fills the registry, Load checks it and queues the
 * switch, and LoadNow and BuildNow hand over to World directly.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"

Node* Scene::CreateNode(std::string nodeName, Node* parent) { return Node::Create(std::move(nodeName), parent); }

void Scenes::Register(int buildIndex, std::string name, SceneBuilder builder) {
  auto& reg = World::Get().registry;
  // The old entry goes first, so an index registered twice keeps only the later builder.
  std::erase_if(reg, [buildIndex](const World::Registered& r) { return r.buildIndex == buildIndex; });
  reg.push_back({buildIndex, std::move(name), std::move(builder)});
}

bool Scenes::IsRegistered(int buildIndex) {
  const auto& reg = World::Get().registry;
  return std::any_of(reg.begin(), reg.end(), [buildIndex](const auto& r) { return r.buildIndex == buildIndex; });
}

void Scenes::Load(int buildIndex) {
  if (!IsRegistered(buildIndex)) {
    Log::Debug("Scene " + std::to_string(buildIndex) + " is not registered");
    return;
  }
  World::Get().QueueLoad(buildIndex);
}

void Scenes::LoadNow(int buildIndex) { World::Get().LoadNow(buildIndex); }
// Index -1, also the default in Scene, stands for a scene built without a registered index.
void Scenes::BuildNow(const SceneBuilder& builder, std::string name) { World::Get().Build(builder, -1, std::move(name)); }
int Scenes::ActiveIndex() { return World::Get().ActiveScene().buildIndex; }
const Scene& Scenes::Active() { return World::Get().ActiveScene(); }
void Scenes::ClearRegistry() { World::Get().registry.clear(); }
