#pragma once
// The navigation tests' own ground: a walled field of 160 by 260 with an open pen at each
// end, and helpers to place and step agents on it.
#include <string>

#include "engine/nav/NavAgent.h"
#include "engine/nav/Navigation.h"
#include "tests/support/TestSupport.h"

namespace navtest {
constexpr float kDt = 1.0f / 60.0f;

// Each pen: two side boxes at x = +-12 and a back box, open toward the middle.
inline NavMeshSettings FieldSettings() {
  NavMeshSettings s;
  for (float end : {1.0f, -1.0f}) {
    s.obstacles.push_back({{-12.0f, 1.2f, end * 125.0f}, {0.5f, 1.3f, 3.0f}});
    s.obstacles.push_back({{12.0f, 1.2f, end * 125.0f}, {0.5f, 1.3f, 3.0f}});
    s.obstacles.push_back({{0.0f, 1.2f, end * 128.0f}, {12.5f, 1.3f, 0.5f}});
  }
  return s;
}

inline float DistXZ(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

class NavTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(Navigation::Build(FieldSettings()));
  }
  static NavAgent* MakeAgent(const std::string& name, const Vec3& at, float speed = 5.0f) {
    Node* n = Node::Create(name);
    n->SetPosition(at);
    auto* a = n->AddComponent<NavAgent>();
    a->SetSpeed(speed);
    return a;
  }
  // Steps frames of kDt until `done` or maxFrames; returns the frames run.
  static long long StepUntil(const std::function<bool()>& done, long long maxFrames) {
    return Application::RunUntil(done, kDt, maxFrames);
  }
};
}  // namespace navtest
