#pragma once
// Shared match vocabulary: teams, sides and footballer ids (where things stand is in
// MatchLayout.h).
namespace match {
// Team 1 is the user's team A, team 2 the computer's team B.
inline constexpr int kTeamA = 1;
inline constexpr int kTeamB = 2;
inline constexpr int OtherTeam(int team) { return 3 - team; }
// The team that throws in after `lastTouch` (0: nobody yet) put the ball over a side line.
inline constexpr int ThrowInTeam(int lastTouch) { return lastTouch == kTeamB ? kTeamA : kTeamB; }

inline constexpr int kPlayersPerTeam = 11;
inline constexpr int kGoalkeeperId = 10;
inline constexpr int kFormationCount = 5;
}  // namespace match
