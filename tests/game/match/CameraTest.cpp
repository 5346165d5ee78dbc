// The match camera: what it follows, its easing, its tilt limit and box, the hub's two
// height changes for corners, and the lens that frames the play.
#include <cmath>
#include <string>

#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "game/content/MatchView.h"
#include "game/match/Camera_Script.h"
#include "game/match/GameBasicInfo.h"
#include "game/scenes/FootballerBuilder.h"
#include "tests/support/TestSupport.h"

namespace {

// Scenes own the nodes and components, so the members here are plain pointers. Build sets all
// seven of them again; a test that shuts the application down between cases must call it before
// touching any.
struct Camera : EngineTest {
  Camera_Script* cam = nullptr;
  Node* camNode = nullptr;
  Node* ball = nullptr;
  Node* lookAt = nullptr;
  Node* carrier = nullptr;
  Node* holder = nullptr;
  GameBasicInfo* hub = nullptr;

  // The camera node starts at (-160, 92, 0) whatever `offset` says, so a test with another offset
  // sees it move. The hub gets the camera too, because the corner and reset tests change the
  // height through the hub.
  void Build(float followspeed, Vec3 offset) {
    Scenes::BuildNow([&](Scene& s) {
      hub = s.CreateNode("hub")->AddComponent<GameBasicInfo>();
      ball = s.CreateNode("Ball");
      ball->SetPosition({0, 0.85f, 0});
      lookAt = s.CreateNode("LookAt");
      const scenes::FootballerNodes f = scenes::BuildFootballerNodes(s, "Footballer", {20, 0, 30}, 1);
      carrier = f.root;
      holder = f.holder;
      camNode = s.CreateNode("Main Camera");
      camNode->SetPosition({-160, 92, 0});
      cam = camNode->AddComponent<Camera_Script>();
      cam->secTarget = ball;
      cam->lookattarget = lookAt;
      cam->followspeed = followspeed;
      cam->offset = offset;
      hub->cam = cam;
    });
  }
};

// A follow speed of 0.5 covers half the remaining way in one frame, which makes the expected spot
// a plain midpoint. The footballer stands at (20, 0, 30), so the camera's goal jumps sideways when
// he takes the ball.
TEST_F(Camera, FollowsTheBallThenItsCarrierEasingTowardTheNewSpot) {
  Build(0.5f, {-160, 92, 0});
  Frames(1);
  EXPECT_EQ(cam->target, ball);
  ball->SetParent(holder, false);
  ball->SetLocalPosition(Vec3(0.0f));
  // Both start points are read after the first frame, as that frame has already raised the camera
  // halfway from 92 to 92.85.
  const Vec3 before = camNode->Position();
  const Vec3 lookBefore = lookAt->Position();
  Frames(1);
  EXPECT_EQ(cam->target, carrier) << "the carrier's top-level object, not the holder";
  const Vec3 desired = carrier->Position() + cam->offset;  // (-140, 92, 30), inside the box
  EXPECT_NEAR(glm::distance(camNode->Position(), (before + desired) * 0.5f), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(lookAt->Position(), (lookBefore + carrier->Position()) * 0.5f), 0.0f, 1e-3f);
  ball->SetParent(nullptr, true);
  Frames(1);
  EXPECT_EQ(cam->target, ball);
}

// The cases pin the box at x from -220 to -140 and z from -90 to 90, with the height left free. A
// ball at x 60 asks for 60 - 160 = -100 and gets -140; one at -70 asks for -230 and gets -220,
// while its z of 40 + 10 = 50 passes unchanged.
TEST_F(Camera, StaysInsideTheBoxBesideTheSideLine) {
  struct Case {
    Vec3 ballAt, offset, expected;
  };
  const Case cases[] = {
      {{0, 0.85f, 120}, {-160, 92, 0}, {-160, 92.85f, 90}},
      {{0, 0.85f, -120}, {-160, 92, 0}, {-160, 92.85f, -90}},
      {{60, 0.85f, 0}, {-160, 92, 0}, {-140, 92.85f, 0}},
      {{-70, 0.85f, 40}, {-160, 40, 10}, {-220, 40.85f, 50}},
      {{0, 0.85f, 0}, {0, 92, 0}, {-140, 92.85f, 0}},
  };
  for (const Case& c : cases) {
    Application::Shutdown();
    Build(1.0f, c.offset);
    ball->SetPosition(c.ballAt);
    Frames(1);
    EXPECT_NEAR(glm::distance(camNode->Position(), c.expected), 0.0f, 1e-3f)
        << c.ballAt.x << "," << c.ballAt.z << " offset x " << c.offset.x;
  }
}

// At 300 up and 150 to the side the true angle would be about 63 degrees, so the limit shows; at
// 30 up it is about 11.3 and must come through untouched. The x of -150 lies inside the box, which
// therefore does not disturb the geometry.
TEST_F(Camera, TiltIsHeldAtTwentySixDegreesDownward) {
  struct Case {
    float height;  // camera height above the look-at point, 150 to the side
    float pitch;
  };
  const Case cases[] = {{300, 26.0f}, {30, std::atan(30.0f / 150.0f) * math::kRadToDeg}, {0, 0.0f}};
  for (const Case& c : cases) {
    Application::Shutdown();
    Build(1.0f, {-150, c.height, 0});
    ball->SetPosition({0, 0, 0});
    Frames(2);  // the first frame moves the camera, the second looks from there
    const Vec3 e = camNode->EulerAngles();
    EXPECT_NEAR(e.x, c.pitch, 1e-2f) << c.height;
    EXPECT_NEAR(e.y, 90.0f, 1e-2f) << "yaw keeps facing the ball across the pitch";
    // Roll may be reported just under 360 instead of just under 0. Shifting by 180 around the
    // remainder folds it: 359.99 becomes -0.01.
    EXPECT_NEAR(std::fmod(e.z + 180.0f, 360.0f) - 180.0f, 0.0f, 1e-2f);
  }
}

TEST_F(Camera, FollowSpeedOneSnapsAndZeroFreezes) {
  for (float speed : {1.0f, 0.0f}) {
    Application::Shutdown();
    Build(speed, {-150, 60, -10});
    lookAt->SetPosition({5, 5, 5});
    ball->SetPosition({10, 0.85f, 20});
    const Vec3 camStart = camNode->Position();
    Frames(3);
    if (speed == 1.0f) {
      EXPECT_NEAR(glm::distance(lookAt->Position(), ball->Position()), 0.0f, 1e-4f);
      // Ball plus offset is (10 - 150, 0.85 + 60, 20 - 10), which sits exactly on the box's near
      // edge, so no clamping hides an error in the snap.
      EXPECT_NEAR(glm::distance(camNode->Position(), Vec3(-140, 60.85f, 10)), 0.0f, 1e-3f);
    } else {
      // These comparisons are exact: at speed zero, three frames may not shift either position by
      // even a rounding error.
      EXPECT_EQ(lookAt->Position(), Vec3(5, 5, 5));
      EXPECT_EQ(camNode->Position(), camStart);
    }
  }
}

TEST_F(Camera, CornerHeightOnlyForTheFarSideAndResetBringsItBack) {
  Build(0.1f, {-160, 92, 0});
  struct Case {
    float x, startHeight, height;
  };
  // The rows 0.01 and 0 fix the border: only x above zero lowers the height to 40. The last row
  // starts at 55 to show that the other side leaves the present height alone and does not set 92.
  const Case cases[] = {{72, 92, 40}, {0.01f, 92, 40}, {0, 92, 92}, {-72, 92, 92}, {-1, 55, 55}};
  for (const Case& c : cases) {
    cam->offset.y = c.startHeight;
    hub->ChangeOffsetforcorner({c.x, 0.85f, 122});
    EXPECT_EQ(cam->offset.y, c.height) << c.x;
  }
  cam->offset = {-160, 40, 7};
  hub->ResetCam();
  EXPECT_EQ(cam->offset, Vec3(-160, 92, 7)) << "only the height changes";
  hub->cam = nullptr;
  hub->ResetCam();
  hub->ChangeOffsetforcorner({10, 0, 0});
  EXPECT_TRUE(Log::Contains("ResetCam: the hub has no match camera (cam)"));
  EXPECT_TRUE(Log::Contains("ChangeOffsetforcorner: the hub has no match camera (cam)"));
}

TEST_F(Camera, TheLensPlacesThePlayWhereThePictureHoldsTheMostPitch) {
  // Where the ball shows in the picture (-1 to 1 each way, up positive), the camera settled
  // on it: low with the play on the near touchline, high on the far one; toward either end
  // off to the goal's side, with the pitch's middle on the other side of the picture.
  struct Case {
    Vec3 ballAt;
    float height;
    bool towardAnEnd;
  };
  const Case cases[] = {
      {{-70, 0.85f, 0}, -0.29f, false}, {{0, 0.85f, 0}, 0.025f, false}, {{70, 0.85f, 0}, 0.34f, false},
      {{0, 0.85f, 110}, 0.025f, true},  {{0, 0.85f, -110}, 0.025f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ballAt.x) + ", " + std::to_string(c.ballAt.z));
    Application::Shutdown();
    Build(1.0f, {-160, 92, 0});
    ball->SetPosition(c.ballAt);
    Frames(2);
    const Mat4 vp = MatchView::Projection(camNode, 16.0f / 9.0f) * ViewFromPose(camNode->Position(), camNode->Rotation());
    // Dividing by w turns clip coordinates into picture coordinates, where -1 and 1 are the edges.
    auto ndc = [&](const Vec3& p) {
      const Vec4 clip = vp * Vec4(p, 1.0f);
      return Vec2(clip.x, clip.y) / clip.w;
    };
    const Vec2 b = ndc(c.ballAt), middle = ndc({0, 0, 0});
    EXPECT_NEAR(b.y, c.height, 0.01f);
    if (c.towardAnEnd) {
      EXPECT_GT(std::abs(b.x), 0.25f);
      // A negative product means opposite signs, hence opposite halves of the picture. The check
      // before it keeps the ball clearly off centre, so a tiny sign difference cannot pass.
      EXPECT_LT(b.x * middle.x, 0.0f) << "the ball and the middle of the pitch on the same side";
    } else {
      EXPECT_NEAR(b.x, 0.0f, 1e-3f);
    }
  }
}

// Three frames run with each gap, so a message written per frame would count 3. The look-at point
// goes first, while the ball is still there, to show that following does not depend on it.
TEST_F(Camera, WithoutBallOrLookAtPointItLogsOnceAndGoesOn) {
  Build(1.0f, {-160, 92, 0});
  cam->lookattarget = nullptr;
  Frames(3);
  EXPECT_EQ(Log::Count("Camera_Script: no look-at point (lookattarget): the camera keeps its direction"), 1);
  EXPECT_NEAR(camNode->Position().y, 92.85f, 1e-3f) << "it still follows";
  cam->secTarget = nullptr;
  const Vec3 at = camNode->Position();
  Frames(3);
  EXPECT_EQ(Log::Count("Camera_Script: no ball to follow (secTarget): the camera stands still"), 1);
  EXPECT_EQ(camNode->Position(), at);
}

}  // namespace
