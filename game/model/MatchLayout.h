#pragma once
// Where things stand on the match pitch: its lines and boards, the ball's rest height,
// restart spots, formation marker spots, kick-off points, goals. The one copy of these
// numbers for the scene, the meshes, the ball, the benchmarks and the tests.
#include <array>

#include "engine/core/Math.h"

namespace layout {
// Pitch frame: origin at the centre spot, x across, z along, y up.
inline constexpr float kSideLineX = 72.0f;
inline constexpr float kGoalLineZ = 122.0f;
// A placed ball rests with its centre this high (its radius).
inline constexpr float kBallRestHeight = 0.85f;

// Boards all round, a little outside the lines, centred on x = +-kBoardX and z = +-kBoardZ:
// they keep a ball inside the walkable area (which ends at the same lines).
inline constexpr float kBoardX = 80.0f;
inline constexpr float kBoardZ = 130.0f;
inline constexpr float kBoardHeight = 40.0f;
inline constexpr float kBoardThickness = 1.0f;

// Restarts over a goal line. A corner: the ball a little inside the corner (x by who
// last touched it, team A's touch or team B's), its taker at the flag, and the spot in
// front of goal the kick aims for. A goal kick: the ball on the middle of the goal area.
inline constexpr float kCornerBallXAfterTeamA = 69.0f;
inline constexpr float kCornerBallXAfterTeamB = 68.0f;
inline constexpr float kCornerBallZ = 119.0f;
inline constexpr Vec2 kCornerTakerSpot{72.0f, 120.0f};
inline constexpr float kCornerAimZ = 115.0f;
inline constexpr float kGoalKickZ = 90.0f;

// Marker spots of the side-0 group (defending the +z goal), by slot 0..16 (10 unused).
// The side-1 group is the same turned half a circle: (x, z) -> (-x, -z).
// Slots are shared between formations: 0-3 a back four, 2-4 a back three, 5/6 the
// central pair, 7 an advanced centre, 8/9 wide midfield, 11/12 wingers, 13 a centre
// forward behind the strikers 14/15, and 16 the goalkeeper. The wide midfielders and the
// wingers stand in from the touchlines: out there a formation without a centre (442, 424)
// left the middle to the computer, which then kept the ball far longer.
inline constexpr std::array<Vec2, 17> kSlotSpots{{
    {-48, 88}, {-17, 95}, {17, 95}, {48, 88}, {-22, 97},  // 0-4
    {-14, 50}, {14, 50}, {0, 40}, {-25, 44}, {25, 44},   // 5-9
    {0, 0},                                               // 10: in no formation
    {-25, 16}, {25, 16}, {0, 22}, {-10, 8}, {10, 8},     // 11-15
    {0, 112},                                             // 16
}};
inline Vec3 SlotSpot(int slot, int side) {
  const Vec2 s = kSlotSpots[static_cast<size_t>(slot)];
  return side == 0 ? Vec3(s.x, 0.0f, s.y) : Vec3(-s.x, 0.0f, -s.y);
}

// Kick-off: the taker stands beside the ball on the halfway line and faces it; the
// receiver waits behind the line in his own half, well inside the touchline, so the
// kick-off pass goes back to a team-mate with room to play on. Stood wide on the line (50
// out) he was pressed at once and a firm pass ran on to the touchline.
inline constexpr Vec3 kFirstTouch{2.5f, 0.0f, 0.0f};
// For the team defending the +z goal (side 0); the other side's spot is mirrored in z.
// Wide of the strikers who stand at the circle: at (-22, 18) the opponents' forward took the
// ball off him within a second, and one goal in eight came within 12 s of a kick-off.
inline constexpr Vec3 kReceiveFirstTouch{-30.0f, 0.0f, 18.0f};
inline constexpr Vec3 ReceiveFirstTouch(const Vec3& sideZeroSpot, int side) {
  return side == 0 ? sideZeroSpot : Vec3(sideZeroSpot.x, sideZeroSpot.y, -sideZeroSpot.z);
}

// The goal objects the markers and footballers measure from stand at z = +-120.
inline constexpr float kGoalPostZ = 120.0f;
// The goal frame, on the goal line.
// The goal mouth: the inner faces of the posts and the underside of the bar.
inline constexpr float kGoalHalfWidth = 8.0f;
inline constexpr float kGoalHeight = 5.5f;
inline constexpr float kNetDepth = 6.0f;
}  // namespace layout
