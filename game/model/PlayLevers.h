#pragma once
// The levers of play in one place: what the match rules leave to the scene, with the
// value each has at Normal. The difficulty levels scale the computer's side around these
// (Difficulty.cpp); the input bot's own habits are in game/bot/InputBot.cpp.
namespace levers {
// How far a footballer's pickup trigger reaches; the keeper's a little less, or he held
// nearly every shot.
inline constexpr float kPickupRadius = 2.2f;
inline constexpr float kKeeperPickupRadius = 2.0f;
// The side the person steers turns a little quicker than the default of 2, so a shot goes
// closer to where it was aimed; much quicker and nearly every lined-up shot went in.
inline constexpr float kTeamATurnSpeed = 2.5f;
// The kick-off receiver's spot is layout::kReceiveFirstTouch (MatchLayout.h); the levels'
// scales of the computer's speed, delays and shooting range are in Difficulty.cpp (Normal
// is 1, 1, 1).

// The computer's footballers go for the ball within this distance, and give up once their
// formation marker is this far from it.
inline constexpr float kChaseStart = 25.0f;
inline constexpr float kChaseGiveUp = 35.0f;
// A computer carrier shoots once it is this close to the goal (times the level's scale).
inline constexpr float kShootRange = 60.0f;
// Seconds after a team's own pass or throw during which its nearest footballer leaves the
// ball to the receiver instead of pressing for it.
inline constexpr float kOwnPassLeftAlone = 2.0f;
// Once an opponent has carried the ball this long, a second footballer, the nearest from
// between him and the goal he attacks, closes him down too: the presser alone only followed
// a carrier as fast as himself, who ran the length of the pitch.
inline constexpr float kCoverAfter = 4.0f;
// For this long after a kick-off pass nobody closes down from afar (the chase within
// kChaseStart still runs).
inline constexpr float kKickOffGrace = 3.0f;
// A computer footballer who stays this long against an opponent's carried ball takes it,
// but not within this many seconds of having it taken from him.
inline constexpr float kTackleContact = 0.3f;
inline constexpr float kRetakeAfterTackle = 1.0f;
// Nobody takes a carried ball from behind: from more than this cosine behind the carrier's
// facing (0.5: outside a cone of 120 degrees to the front and sides).
inline constexpr float kBehindCarrier = 0.5f;
// While the clock is stopped (kick-off placement, throw-ins, corners, goal kicks) every
// computer footballer runs at this speed, whatever the level.
inline constexpr float kRestartRun = 20.0f;
// A throw-in or corner taker farther than this from the ball when he is chosen is put this
// far from it, and runs the rest.
inline constexpr float kTakerPlacedBeyond = 24.0f;
inline constexpr float kTakerPlacedAt = 8.0f;
// After a goal, half time or full time: the scorers celebrate this long, the ball is back
// on the centre spot after this long, and the footballers may take it again (and report
// at their places for the kick-off) after this long. At 3, 3 and 4 s a goal kept the
// match waiting 11 s for its kick-off.
inline constexpr float kCelebration = 2.0f;
inline constexpr float kBallBackOnTheSpot = 2.0f;
inline constexpr float kBackInPlayAfterReset = 2.0f;
// A computer carrier in range runs at this far inside the post away from the keeper.
inline constexpr float kShotInsidePost = 5.0f;
// A computer carrier who has held the ball this long passes to the first team-mate ahead.
inline constexpr float kCarrierPlaysOnAfter = 5.0f;
// One who still has it this long, with nobody ahead to pass to, clears it toward the goal.
inline constexpr float kCarrierClearsAfter = 7.5f;
// A shot rises by this much of its aim per second the shot button is held: at 0.25 most
// shots held past half a second flew over the bar.
inline constexpr float kShotLiftGrowth = 0.2f;
}  // namespace levers
