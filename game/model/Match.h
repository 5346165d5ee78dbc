#pragma once
// Shared match vocabulary: teams, sides and footballer ids (where things stand is in
// MatchLayout.h).
#include <iterator>

namespace match {
// Team 1 is the user's team A, team 2 the computer's team B.
inline constexpr int kTeamA = 1;
inline constexpr int kTeamB = 2;
inline constexpr int OtherTeam(int team) { return 3 - team; }
// The team that throws in after `lastTouch` (0: nobody yet) put the ball over a side line.
inline constexpr int ThrowInTeam(int lastTouch) { return lastTouch == kTeamB ? kTeamA : kTeamB; }

inline constexpr int kPlayersPerTeam = 11;
inline constexpr int kGoalkeeperId = 10;
// The formations in the menu's order, as the menu and the command line name them. A new
// formation is added here (its shape in game/match/GameBasicInfo.cpp and its board clip in
// game/content/SquadBoard.cpp); every count follows from this table.
inline constexpr const char* kFormationNames[] = {"442", "325", "433", "352", "424"};
inline constexpr int kFormationCount = static_cast<int>(std::size(kFormationNames));
}  // namespace match
