#pragma once
// Shared match vocabulary: teams, sides and the pitch frame.
namespace match {
// Team 1 is the user's team A, team 2 the computer's team B.
inline constexpr int kTeamA = 1;
inline constexpr int kTeamB = 2;
inline constexpr int OtherTeam(int team) { return 3 - team; }
// The team that throws in after `lastTouch` (0: nobody yet) put the ball over a side line.
inline constexpr int ThrowInTeam(int lastTouch) { return lastTouch == kTeamB ? kTeamA : kTeamB; }

// Pitch frame: origin at the centre spot, x across, z along, y up.
inline constexpr float kSideLineX = 72.0f;
inline constexpr float kGoalLineZ = 122.0f;
inline constexpr float kBallRestHeight = 0.85f;
// The goal mouth on each goal line: the inner faces of the posts and the underside of the bar.
inline constexpr float kGoalHalfWidth = 8.0f;
inline constexpr float kGoalHeight = 5.5f;

inline constexpr int kPlayersPerTeam = 11;
inline constexpr int kGoalkeeperId = 10;
inline constexpr int kFormationCount = 5;
}  // namespace match
