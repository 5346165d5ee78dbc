// Application::Reset brings every engine system back to how a fresh process has it, while
// Application::Shutdown (between two matches of one run) keeps settings and devices, not presses.
#include <functional>
#include <string>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/Sound.h"
#include "engine/core/Quality.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/PlayerInput.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Overlays.h"
#include "tests/support/TestSupport.h"

namespace {

struct Service {
  const char* name;
  std::function<void()> change;      // away from the first state
  std::function<bool()> isFirst;     // the state a fresh process has
  bool keptByShutdown;               // a setting or device that outlives one match
};

const Service kServices[] = {
    {"gravity", [] { Physics::SetGravity({0, -1, 0}); }, [] { return Physics::Gravity() == Physics::kDefaultGravity; },
     true},
    {"navigation mesh", [] { Navigation::Build(NavMeshSettings{}); }, [] { return !Navigation::IsBuilt(); }, true},
    {"poses needed", [] { AnimationSystem::SetPosesNeeded(false); }, [] { return AnimationSystem::PosesNeeded(); },
     true},
    // A press belongs to the match it was made in: held over, the next match never sees it go down.
    {"held button", [] { Input::Press("Jump"); }, [] { return !Input::GetButton("Jump"); }, false},
    {"bindings", [] { PlayerInput::Get().SetBindings({{"J  jump", {13}, {}, "", "", false}}); },
     [] { return PlayerInput::Get().Bindings().empty() && ui::Overlays::helpLines.empty(); }, true},
    {"live input", [] { PlayerInput::Get().SetLive(false); }, [] { return PlayerInput::Get().Live(); }, true},
    {"help card", [] { ui::Overlays::showHelp = ui::Overlays::showFrameRate = true; },
     [] { return !ui::Overlays::showHelp && !ui::Overlays::showFrameRate; }, true},
    {"sound", [] {
       Sound::Init(Sound::Backend::Silent);
       Sound::SetMasterVolume(0.25f);
       Sound::SetMuted(true);
     },
     [] { return !Sound::IsInitialised() && Sound::MasterVolume() == 1.0f && !Sound::IsMuted(); }, true},
    {"quality", [] { Quality::SetLevel(2); }, [] { return Quality::Level() == Quality::kDefault; }, true},
    {"scene registry", [] { Scenes::Register(42, "somewhere", [](Scene&) {}); },
     [] { return !Scenes::IsRegistered(42); }, true},
    {"nodes", [] { Node::Create("left over"); }, [] { return Node::Find("left over") == nullptr; }, false},
    {"time", [] { Application::RunFrames(3, 0.02f); }, [] { return Time::Now() == 0.0; }, false},
};

class ResetTest : public EngineTest {};

TEST_F(ResetTest, EveryServiceStartsOverAndShutdownKeepsTheSettings) {
  for (const Service& s : kServices) {
    SCOPED_TRACE(s.name);
    ASSERT_TRUE(s.isFirst()) << "the fixture starts from a reset";
    s.change();
    ASSERT_FALSE(s.isFirst()) << "the change must show, or the case checks nothing";
    Application::Shutdown();
    EXPECT_EQ(s.isFirst(), !s.keptByShutdown);
    s.change();
    Application::Reset();
    EXPECT_TRUE(s.isFirst());
  }
}

TEST_F(ResetTest, ResetWithEverythingChangedAtOnceAndTwiceInARow) {
  for (const Service& s : kServices) s.change();
  Application::Reset();
  Application::Reset();
  for (const Service& s : kServices) EXPECT_TRUE(s.isFirst()) << s.name;
  EXPECT_EQ(Physics::World().ObjectCount(), 0);
}

}  // namespace
