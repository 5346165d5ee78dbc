/*
 * Keeps the state both teams share during a match and answers questions about it: which slot a
 * footballer fills, who takes a restart and who runs at the ball. Formation tables are chosen once
 * at creation, and the slot, marker and default position lookups build on the slot numbers they
 * give. Ball events drive the rest: an exit stores its kind and team and schedules the choice of a
 * taker, while a strike is remembered so that a pass is not chased by its own side. Pressing is
 * worked out on demand, at most once a frame, from the ball, its carrier and the time of the first
 * pass. Event handlers are added in OnStart and must be removed in OnDestroy.
 */
#include "game/match/GameBasicInfo.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/ball/FootBallScript.h"
#include "game/match/Camera_Script.h"
#include "game/match/GameManager.h"
#include "game/model/Match.h"
#include "game/model/PlayLevers.h"
#include "game/players/PlayerFollowFootball.h"
#include "game/players/PlayerScript.h"

// The name given here is the one CallLater and CancelCalls use below, so all of them have to
// change together.
GameBasicInfo::GameBasicInfo() { Callable("WhoWillThrowIn", &GameBasicInfo::WhoWillThrowIn); }

void GameBasicInfo::OnCreate() {
  Time::SetScale(1.0f);  // a match reloaded while paused starts running
  Track(this);  // the match being built is the one
  // The hub's own audio source is wired with the sound service; the match plays
  // its sounds through SoundManager.
  whoseTurn = initWHoseTurn;
  formationList.clear();
  // The formation number is an index into this list, and kTaker further down follows the same
  // order, so a new formation needs an entry at the same place in both.
  const SlotTable* const tables[] = {&arr442, &arr325, &arr433, &arr352, &arr424};  // match::kFormationNames' order
  static_assert(sizeof(tables) / sizeof(tables[0]) == match::kFormationCount, "one slot table per formation");
  formationList.assign(std::begin(tables), std::end(tables));
  if (GameManager* gm = GameManager::Instance()) curr_formation = gm->Formation;
  // The index is taken by reference, so a bad value is corrected in the member itself and not just
  // for this lookup. With curr_formation at 7 the member becomes 0, the 442 table is returned, and
  // returnPlayerTypeMS later reads kTaker[0], which is 15.
  auto pick = [this](int& index, const char* who) {
    if (index < 0 || index >= static_cast<int>(formationList.size())) {
      Log::Debug(std::string("Formation index ") + std::to_string(index) + " of " + who +
                 " is not one of the formations; using 442");
      index = 0;
    }
    return formationList[static_cast<size_t>(index)];
  };
  curr_formationarray = pick(curr_formation, "team 1");
  curr_formationarray_opp = pick(curr_formation_oppo, "team 2");
}

void GameBasicInfo::OnStart() {
  // These events are reached through the class, not through one ball, so the subscription does not
  // depend on footBallScript being set. Each Add here has its matching Remove in OnDestroy.
  FootBallScript::updateOnBallOut.Add(this, &GameBasicInfo::UpdateOnBallOutEvent);
  FootBallScript::onStrike.Add(this, &GameBasicInfo::OnStrike);
}

void GameBasicInfo::OnDestroy() {
  FootBallScript::updateOnBallOut.Remove(this, &GameBasicInfo::UpdateOnBallOutEvent);
  FootBallScript::onStrike.Remove(this, &GameBasicInfo::OnStrike);
  Release(this);
}

// ---- events ----
void GameBasicInfo::UpdateOnFirstPassByPlayer() {
  // With no listeners the method leaves before firstPass is set, so ChoosePressers goes on
  // choosing nobody.
  if (updateOnFirstPass.Count() == 0) {
    Log::Debug("Error in Firstpass");
    return;
  }
  // The flag and the time are set before the event is raised, so a listener that asks for a
  // presser already sees the ball in play and the kick-off grace running.
  firstPass = true;
  firstPassAt_ = Time::Now();
  updateOnFirstPass.Raise();
}

void GameBasicInfo::PlayerStateChange(int Team, int newState) {
  if (UpdateOnPlayerState.Count() == 0) {
    Log::Debug("Error in UpdatePlayerState");
    return;
  }
  UpdateOnPlayerState.Raise(Team, newState);
}

void GameBasicInfo::MatchRestart() {
  // Cleared even when nobody listens for the reset: pressing stays off until the next first pass.
  firstPass = false;
  // A restart chosen after the reset would flag a taker for a ball that is no longer out.
  CancelCalls("WhoWillThrowIn");
  if (UpdateOnMatchReset.Count() == 0) {
    Log::Debug("Error in Match Restart");
    return;
  }
  UpdateOnMatchReset.Raise();
}

// ---- formations ----
int GameBasicInfo::GetPlayerType(int team, int playerid) const {
  return team == match::kTeamA ? return_playertype(playerid) : return_playertype_opp(playerid);
}

// Returns -1 for a missing table or an id outside it. Return_Default_Postion rejects that value in
// turn and answers with the origin.
static int SlotOf(const GameBasicInfo::SlotTable* table, int playerid) {
  if (!table || playerid < 0 || playerid >= static_cast<int>(table->size())) {
    Log::Debug("No formation slot for footballer " + std::to_string(playerid));
    return -1;
  }
  return (*table)[static_cast<size_t>(playerid)];
}

int GameBasicInfo::return_playertype(int playerid) const { return SlotOf(curr_formationarray, playerid); }
int GameBasicInfo::return_playertype_opp(int playerid) const { return SlotOf(curr_formationarray_opp, playerid); }

int GameBasicInfo::returnPlayerTypeMS(int team) const {
  // Indexed by formation number: 0 (442) gives slot 15, 1 (325) gives 13. The range check below
  // turns any other number into slot 0.
  static constexpr int kTaker[] = {15, 13, 13, 15, 15};
  static_assert(std::size(kTaker) == match::kFormationCount, "one set-piece taker per formation");
  const int f = team == match::kTeamA ? curr_formation : curr_formation_oppo;
  return f >= 0 && f < match::kFormationCount ? kTaker[f] : 0;
}

int GameBasicInfo::returnPlayerTypeRS(int team) const {
  const int f = team == match::kTeamA ? curr_formation : curr_formation_oppo;
  return f >= 0 && f < match::kFormationCount ? 14 : 0;
}

Vec3 GameBasicInfo::Return_Default_Postion(int playerType, int teamside) const {
  const auto& list = teamside == 1 ? Formation_position_0Team : Formation_position_1Team;
  if (playerType < 0 || playerType >= static_cast<int>(list.size()) || !list[static_cast<size_t>(playerType)]) {
    Log::Debug("No default position for slot " + std::to_string(playerType));
    return Vec3(0.0f);
  }
  return list[static_cast<size_t>(playerType)]->Position();
}

// ---- restarts ----
PlayerScript* GameBasicInfo::PlayerOf(Node* n) { return n ? n->GetComponent<PlayerScript>() : nullptr; }

void GameBasicInfo::UpdateOnBallOutEvent(int tm, int status) {
  ballOutstatus = status;
  ballOuttm = match::OtherTeam(tm);  // 3 when nobody has touched the ball yet
  CancelCalls("WhoWillThrowIn");  // one taker, for the latest exit
  // The ball's restart fields, such as corOrGoal, whoseTeamres and throwInPos, are read when the
  // delayed call runs, not now. Only the status and the team are stored at the moment of the exit.
  CallLater("WhoWillThrowIn", 1.1f);
}

// Ranks outfield footballers by how far their formation marker, not their body, lies from the
// spot; rank 1 is the nearest. Distances are cut to whole numbers, and equal ones resolve to the
// lowest index. For 12, 7, 9 and 20 the sorted copy is 7, 9, 12, 20, so rank 3 wants 12 and
// returns footballer 0.
PlayerScript* GameBasicInfo::RankedByMarker(int team, const Vec3& from, int rank) const {
  const auto& trans = team == match::kTeamA ? TeamATrans : TeamBTrans;
  constexpr int kOutfield = match::kPlayersPerTeam - 1;
  std::array<int, kOutfield> d{};
  for (int k = 0; k < kOutfield; ++k) {
    PlayerScript* p = PlayerOf(trans[static_cast<size_t>(k)]);
    if (!p || !p->towhomFollow) {
      Log::Debug("Restart ranking: footballer " + std::to_string(k) + " of team " + std::to_string(team) +
                 " has no formation marker");
      // A footballer without a marker keeps his place in the array but sorts last. If the wanted
      // rank lands on such an entry, the result is null.
      d[static_cast<size_t>(k)] = INT_MAX;
      continue;
    }
    d[static_cast<size_t>(k)] = static_cast<int>(glm::distance(from, p->towhomFollow->Position()));
  }
  // A copy is sorted because d must stay in footballer order: the wanted distance is looked up
  // there again to find whose it is.
  auto s = d;
  std::sort(s.begin(), s.end());
  const int wanted = s[static_cast<size_t>(std::clamp(rank, 1, kOutfield) - 1)];
  for (int k = 0; k < kOutfield; ++k)
    if (d[static_cast<size_t>(k)] == wanted && wanted != INT_MAX) return PlayerOf(trans[static_cast<size_t>(k)]);
  return nullptr;
}

void GameBasicInfo::WhoWillThrowIn() {
  if (!footBallScript) {
    Log::Debug("WhoWillThrowIn: the hub has no ball");
    return;
  }
  const FootBallScript& ball = *footBallScript;
  // Status 1 is handled as a throw-in and status 2 with corOrGoal 1 as a corner; both need a taker
  // and a receiver. Any other status 2 goes to the goalkeeper, and other statuses choose nobody.
  if (ballOutstatus == 1 || (ballOutstatus == 2 && ball.corOrGoal == 1)) {
    const bool corner = ballOutstatus == 2;
    // Whatever is not kTeamA counts as kTeamB, including the 3 stored when nobody has touched the
    // ball, so the arrays below always get a real team.
    const int team = (corner ? ball.whoseTeamres : ballOuttm) == match::kTeamA ? match::kTeamA : match::kTeamB;
    const auto& trans = team == match::kTeamA ? TeamATrans : TeamBTrans;
    // A corner goes to the fixed entry 9 of the team, a throw-in to the footballer whose marker is
    // nearest. The taker is ranked third so that the nearest one is left to receive.
    PlayerScript* receiver = corner ? PlayerOf(trans[9]) : RankedByMarker(team, ball.throwInPos, 1);
    PlayerScript* taker = RankedByMarker(team, ball.throwInPos, 3);
    if (!receiver || !taker) {
      Log::Debug("WhoWillThrowIn: no taker or receiver for team " + std::to_string(team));
      return;
    }
    throwinRecieve = receiver->GetNode();
    taker->ThrowInToWhom = receiver->GetNode();
    taker->Ithrowin = true;
    BringTaker(*taker, corner ? ball.playercornerpos : ball.throwInPos);
  } else if (ballOutstatus == 2) {
    const int team = ball.whoseTeamres == match::kTeamA ? match::kTeamA : match::kTeamB;
    const auto& trans = team == match::kTeamA ? TeamATrans : TeamBTrans;
    if (PlayerScript* keeper = PlayerOf(trans[match::kGoalkeeperId]))
      keeper->Ithrowin = true;
    else
      Log::Debug("WhoWillThrowIn: team " + std::to_string(team) + " has no goalkeeper");
  }
}

void GameBasicInfo::BringTaker(PlayerScript& taker, const Vec3& spot) {
  // A taker far from the ball is put a few strides from it, as television cuts to the
  // restart: walked there with the clock stopped, a corner kept the match waiting 8 to 15 s.
  Node* n = taker.GetNode();
  Vec3 away = n->Position() - spot;
  // Height is dropped so that the distance is measured along the pitch; the taker's own height is
  // put back before he is moved.
  away.y = 0.0f;
  const float d = glm::length(away);
  if (d <= levers::kTakerPlacedBeyond) return;
  // Scaling the offset keeps him on the side he was coming from. If he stood 20 away and the
  // placing distance were 4, the factor would be 0.2 and he would end 4 from the spot on the same
  // line.
  Vec3 at = spot + away * (levers::kTakerPlacedAt / d);
  at.y = n->Position().y;
  n->SetPosition(at);
}

// whomtofollow is the hub's own member, shared by the lookups of both teams. It changes only when
// a marker is found, so after a failed lookup it still holds the earlier one and callers should go
// by the return value.
static Node* MarkerOfSlot(const std::vector<PlayerFollowFootball*>& group, int playertype, Node*& whomtofollow) {
  Node* found = nullptr;
  for (PlayerFollowFootball* m : group)
    if (m && m->playertype == playertype) found = m->GetNode();  // the last match wins
  if (!found) {
    // Handing back the previous lookup's marker would send the footballer to another slot.
    Log::Debug("No formation marker for slot " + std::to_string(playertype));
    return nullptr;
  }
  whomtofollow = found;
  return found;
}

Node* GameBasicInfo::returnTowhomfollowA(int playertype) {
  return MarkerOfSlot(playerFollowBallTeamA, playertype, whomtofollow);
}
Node* GameBasicInfo::returnTowhomfollowB(int playertype) {
  return MarkerOfSlot(playerFollowBallTeamB, playertype, whomtofollow);
}

// One whole-number distance per outfield entry of team A, in TeamATrans order, so an index here is
// also an index there. Missing footballers get INT_MAX to keep that match. The list is empty when
// there is no ball.
std::vector<int> GameBasicInfo::TruncatedBallDistances() const {
  std::vector<int> d;
  if (!footBallScript || !footBallScript->GetNode()) {
    Log::Debug("Closest footballer: the hub has no ball");
    return d;
  }
  const Vec3 ball = footBallScript->GetNode()->Position();
  // Every entry but the last, the goalkeeper.
  for (size_t k = 0; k + 1 < TeamATrans.size(); ++k)
    d.push_back(TeamATrans[k] ? static_cast<int>(glm::distance(ball, TeamATrans[k]->Position())) : INT_MAX);
  return d;
}

// Gives the nearest footballer to the ball, or the second nearest when the nearest is currplayer.
// With distances 5, 9 and 7 and currplayer at index 0, the smallest is his, so s[1], which is 7,
// selects index 2.
PlayerScript* GameBasicInfo::returnCLosePlayer(PlayerScript* currplayer) const {
  const auto d = TruncatedBallDistances();
  if (d.size() < 2) return nullptr;
  auto s = d;
  std::sort(s.begin(), s.end());
  for (size_t k = 0; k < d.size(); ++k) {
    if (d[k] != s[0]) continue;
    PlayerScript* p = PlayerOf(TeamATrans[k]);
    if (p != currplayer) return p;
    break;
  }
  for (size_t j = 0; j < d.size(); ++j)
    if (d[j] == s[1]) return PlayerOf(TeamATrans[j]);
  return nullptr;
}

// Unlike returnCLosePlayer, this ignores the current footballer, so it may return the one already
// chosen. Equal distances go to the lower index.
PlayerScript* GameBasicInfo::returnCLosePlayerAUto(PlayerScript*) const {
  const auto d = TruncatedBallDistances();
  if (d.empty()) return nullptr;
  const int best = *std::min_element(d.begin(), d.end());
  for (size_t k = 0; k < d.size(); ++k)
    if (d[k] == best) return PlayerOf(TeamATrans[k]);
  return nullptr;
}

void GameBasicInfo::LostControl() {
  for (Node* n : TeamATrans)
    if (PlayerScript* p = PlayerOf(n)) p->LossCOntrol();
}

void GameBasicInfo::ResetCam() {
  if (cam)
    cam->offset.y = 92.0f;
  else
    Log::Debug("ResetCam: the hub has no match camera (cam)");
}

void GameBasicInfo::ChangeOffsetforcorner(Vec3 pos) {
  if (!cam) {
    Log::Debug("ChangeOffsetforcorner: the hub has no match camera (cam)");
    return;
  }
  // Only the height of the offset changes, and corners at x of zero or less leave it alone.
  // ResetCam sets it to 92 again.
  if (pos.x > 0.0f) cam->offset.y = 40.0f;  // a far-side corner: come down for a closer view
}

// ---- pressing ----
void GameBasicInfo::OnStrike(int team, int kind) {
  // ChoosePressers reads these three together to tell whether a loose ball is a team's own recent
  // pass.
  lastStrikeTeam_ = team;
  lastStrikeKind_ = kind;
  lastStrikeAt_ = Time::Now();
}

PlayerScript* GameBasicInfo::Presser(int team) {
  if (team != match::kTeamA && team != match::kTeamB) return nullptr;
  // The first request in a frame, from here or from Cover, chooses for both teams. Later requests
  // in that frame read the stored answer, even if the ball has changed hands meanwhile.
  if (pressersFrame_ != Time::FrameCount()) ChoosePressers();
  return pressers_[static_cast<size_t>(team - 1)];
}

PlayerScript* GameBasicInfo::Cover(int team) {
  if (team != match::kTeamA && team != match::kTeamB) return nullptr;
  if (pressersFrame_ != Time::FrameCount()) ChoosePressers();
  return covers_[static_cast<size_t>(team - 1)];
}

// A computer-controlled outfield footballer in open play, neither the carrier nor a pass's
// receiver.
static bool MayPress(const PlayerScript* p) {
  if (!p || p->playeID == match::kGoalkeeperId || p->inControl || p->passreciever || p->ballOwner) return false;
  return p->playerstate == PlayerScript::AttackState || p->playerstate == PlayerScript::DefendState ||
         p->playerstate == PlayerScript::ChaseBall;
}

void GameBasicInfo::ChoosePressers() {
  // The frame is stamped and the old choices are cleared before any early return, so a frame
  // without pressing also counts as decided and yields null for both teams.
  pressersFrame_ = Time::FrameCount();
  pressers_ = {};
  covers_ = {};
  const FootBallScript* ball = footBallScript;
  // The ball hangs somewhere below its owner in the node tree, so the root above its parent
  // identifies the carrier.
  const Node* holder = ball && ball->hasOwner && ball->GetNode()->Parent() ? ball->GetNode()->Parent()->Root() : nullptr;
  // This runs before the returns below so that the carrying time stays right while pressing is
  // off. Losing the ball also counts as a change and restarts it.
  if (holder != carrier_) {
    carrier_ = holder;
    carriedSince_ = Time::Now();
  }
  if (!ball || !firstPass || ball->active || ball->placementPending) return;
  // The kick-off's receiver gets a moment to look up before anyone runs at him from afar.
  if (Time::Now() - firstPassAt_ < levers::kKickOffGrace) return;
  const Vec3 at = ball->GetNode()->Position();
  for (const int team : {match::kTeamA, match::kTeamB}) {
    // A loose ball has no owner, so both teams can get a presser for it.
    if (ball->hasOwner && ball->whichteam == team) continue;  // it has the ball
    // Its own pass or throw is on the way to a team-mate: he takes it, nobody runs after it.
    if (!ball->hasOwner && lastStrikeTeam_ == team && lastStrikeKind_ != FootBallScript::kStrikeShot &&
        Time::Now() - lastStrikeAt_ < levers::kOwnPassLeftAlone)
      continue;
    const auto& trans = team == match::kTeamA ? TeamATrans : TeamBTrans;
    PlayerScript* best = nullptr;
    float bestD = 0.0f;
    for (int k = 0; k < match::kPlayersPerTeam; ++k) {
      PlayerScript* p = PlayerOf(trans[static_cast<size_t>(k)]);
      if (!MayPress(p)) continue;
      Vec3 d = p->GetNode()->Position() - at;
      d.y = 0.0f;
      const float dist = glm::length(d);
      if (!best || dist < bestD) {
        best = p;
        bestD = dist;
      }
    }
    pressers_[static_cast<size_t>(team - 1)] = best;
    // A carrier the presser only follows is never caught: after a while one from in front
    // comes too.
    if (!carrier_ || !ball->hasOwner || Time::Now() - carriedSince_ < levers::kCoverAfter) continue;
    const PlayerScript* c = PlayerOf(const_cast<Node*>(carrier_));
    if (!c || !c->OppoGoalPost) continue;
    const Vec3 goal = c->OppoGoalPost->Position();
    // Measured from the ball's position to the goal the carrier attacks, and compared with each
    // candidate's own distance to that goal.
    const float carrierToGoal = glm::length(Vec2(at.x - goal.x, at.z - goal.z));
    PlayerScript* cover = nullptr;
    float coverD = 0.0f;
    for (int k = 0; k < match::kPlayersPerTeam; ++k) {
      PlayerScript* p = PlayerOf(trans[static_cast<size_t>(k)]);
      if (p == best || !MayPress(p)) continue;
      const Vec3 q = p->GetNode()->Position();
      // Being close to the ball is not enough. With the ball 30 from goal, a footballer 35 from
      // goal and 4 from the ball is skipped, while one 25 from goal and 10 from the ball can be
      // the cover.
      if (glm::length(Vec2(q.x - goal.x, q.z - goal.z)) >= carrierToGoal) continue;  // not goal-side
      const float dist = glm::length(Vec2(q.x - at.x, q.z - at.z));
      if (!cover || dist < coverD) {
        cover = p;
        coverD = dist;
      }
    }
    covers_[static_cast<size_t>(team - 1)] = cover;
  }
}
