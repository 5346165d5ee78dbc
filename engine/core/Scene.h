#pragma once
// Scenes are made by builder functions registered under a build index.
#include <functional>
#include <string>

class Node;

class Scene {
 public:
  int buildIndex = -1;
  std::string name;
  long long serial = 0;  // counts every build, so a scene loaded again is told from itself
  Node* CreateNode(std::string nodeName, Node* parent = nullptr);
};

using SceneBuilder = std::function<void(Scene&)>;

class Scenes {
 public:
  static void Register(int buildIndex, std::string name, SceneBuilder builder);
  static bool IsRegistered(int buildIndex);
  // Deferred to the end of the frame: every node not kept across loads is destroyed,
  // then the new scene is built. An unknown index logs a line and does nothing.
  static void Load(int buildIndex);
  // Loads at once; for start-up and tests, never from inside a frame.
  static void LoadNow(int buildIndex);
  // Builds an unregistered scene at once (tests build small fixtures this way).
  static void BuildNow(const SceneBuilder& builder, std::string name = "fixture");
  static int ActiveIndex();
  static const Scene& Active();
  static void ClearRegistry();
};
