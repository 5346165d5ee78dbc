#pragma once
// The match hub: both teams, their formations and sides, score, whose kick-off it is,
// the match events, and the choice of who restarts play.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Singleton.h"

class Camera_Script;
class FootBallScript;
class PlayerFollowFootball;
class PlayerScript;
class SoundClip;
class SoundSource;

class GameBasicInfo : public Component, public Singleton<GameBasicInfo> {
 public:
  using OnFirstPassEvent = Event<>;
  using OnPlayerStateEvent = Event<int, int>;
  using OnMatchReset = Event<>;
  using SlotTable = std::array<int, 11>;

  static inline OnFirstPassEvent updateOnFirstPass;
  static inline OnPlayerStateEvent UpdateOnPlayerState;
  static inline OnMatchReset UpdateOnMatchReset;

  GameBasicInfo();

  // Scene values and shared state.
  int curr_formation = 0;
  int curr_formation_oppo = 0;
  std::vector<Node*> Formation_position_0Team;
  std::vector<Node*> Formation_position_1Team;
  std::array<Node*, 11> TeamATrans{};
  std::array<Node*, 11> TeamBTrans{};
  std::vector<const SlotTable*> formationList;
  const SlotTable arr442{0, 1, 2, 3, 5, 6, 8, 9, 14, 15, 16};
  const SlotTable arr325{2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16};
  const SlotTable arr433{0, 1, 2, 3, 5, 6, 7, 13, 14, 15, 16};
  const SlotTable arr352{2, 3, 4, 5, 6, 7, 8, 9, 14, 15, 16};
  const SlotTable arr424{0, 1, 2, 3, 5, 6, 11, 12, 14, 15, 16};
  // Until creation both point at an empty table; afterwards at entries of formationList.
  const SlotTable* curr_formationarray = &kEmptyTable;
  const SlotTable* curr_formationarray_opp = &kEmptyTable;
  bool firstPass = false;
  Node* goalpostA = nullptr;  // goal of the side-0 team, +z end
  Node* goalpostB = nullptr;  // goal of the side-1 team, -z end
  std::vector<PlayerFollowFootball*> playerFollowBallTeamA;
  std::vector<PlayerFollowFootball*> playerFollowBallTeamB;
  int whoseTurn = 1;
  int initWHoseTurn = 1;
  Vec3 firstTouchPos{0.0f};
  Vec3 recieveFirstTouch{0.0f};
  int Team1Side = 0;
  int Team2Side = 1;
  FootBallScript* footBallScript = nullptr;
  int WhoCeleb = 0;
  int TeamAGoalCount = 0;
  int TeamBGoalCount = 0;
  Camera_Script* cam = nullptr;
  SoundSource* audioSource = nullptr;
  std::vector<const SoundClip*> audioClip;
  int ballOuttm = 0;
  int ballOutstatus = 0;
  Node* throwinRecieve = nullptr;
  Node* whomtofollow = nullptr;

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  // Events.
  void UpdateOnFirstPassByPlayer();
  void PlayerStateChange(int Team, int newState);
  void MatchRestart();

  // Formations and kick-off roles.
  int GetPlayerType(int team, int playerid) const;
  int return_playertype(int playerid) const;
  int return_playertype_opp(int playerid) const;
  int returnPlayerTypeMS(int team) const;
  int returnPlayerTypeRS(int team) const;
  int ReturnFormation() const { return curr_formation; }
  Vec3 Return_Default_Postion(int playerType, int teamside) const;

  // Restarts and the closest footballer.
  Node* returnTowhomfollowA(int playertype);
  Node* returnTowhomfollowB(int playertype);
  PlayerScript* returnCLosePlayer(PlayerScript* currplayer) const;
  PlayerScript* returnCLosePlayerAUto(PlayerScript* currplayer) const;
  void LostControl();

  // Camera.
  void ResetCam();
  void ChangeOffsetforcorner(Vec3 pos);

  // The footballer of rank r (1..3) of `team` from `from`, by their markers' truncated distance.
  PlayerScript* RankedByMarker(int team, const Vec3& from, int rank) const;

  // Who of `team` goes for the ball now, however far it is: the nearest computer-controlled
  // outfield footballer while the other side holds the ball or it lies loose in open play;
  // none while `team` has it, while play is stopped, or while its own pass is on the way.
  // Without it a carrier nobody came near kept the ball for good.
  PlayerScript* Presser(int team);
  // A second one of `team` once an opponent has carried the ball for a while: the nearest
  // who stands between him and the goal he attacks, to meet him from the front.
  PlayerScript* Cover(int team);

 private:
  static inline const SlotTable kEmptyTable{};
  void UpdateOnBallOutEvent(int tm, int status);
  void WhoWillThrowIn();
  void BringTaker(PlayerScript& taker, const Vec3& spot);
  static PlayerScript* PlayerOf(Node* n);
  std::vector<int> TruncatedBallDistances() const;
  void OnStrike(int team, int kind);
  void ChoosePressers();
  int lastStrikeTeam_ = 0;
  int lastStrikeKind_ = 0;
  double lastStrikeAt_ = -1e9;
  double firstPassAt_ = -1e9;
  long long pressersFrame_ = -1;
  std::array<PlayerScript*, 2> pressers_{};
  std::array<PlayerScript*, 2> covers_{};
  const Node* carrier_ = nullptr;
  double carriedSince_ = 0.0;
};
