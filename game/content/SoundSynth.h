#pragma once
// The match sounds, made in code at start-up from the engine's synthesiser toolkit.
// Every recipe is deterministic for its seed.
#include <array>
#include <cstdint>

#include "engine/audio/SoundClip.h"

class SoundSynth {
 public:
  // A referee's pea whistle: a ~3 kHz tone trilled by the pea. Kick-off: one long blast.
  static SoundClip KickOffWhistle(uint64_t seed);
  // The same whistle as one short blast, for every stoppage.
  static SoundClip StoppageWhistle(uint64_t seed);
  // Twelve seconds of crowd murmur with slow swells; loops without a seam.
  static SoundClip CrowdBed(uint64_t seed);
  // A second, thinner murmur of another length, played under the bed so that the two
  // together only line up again after minutes.
  static SoundClip CrowdMurmur(uint64_t seed);
  // The crowd roused: brighter, with voices calling; its loudness follows the play.
  static SoundClip CrowdExcited(uint64_t seed);
  // A pass: a softer, shorter knock of the boot.
  static SoundClip PassKnock(uint64_t seed);
  // The strike of a shot: a hard crack and thud.
  static SoundClip ShotStrike(uint64_t seed);
  // A tackle: a scuff of studs on grass and two bodies meeting.
  static SoundClip TackleScuff(uint64_t seed);
  // The ball off the woodwork: a ringing clang of inharmonic partials.
  static SoundClip PostClang(uint64_t seed);
  // A shot: a short low thud with a click on top.
  static SoundClip ShotThump(uint64_t seed);
  // A goal: the crowd swells to a roar and fades.
  static SoundClip GoalRoar(uint64_t seed);
};

struct GameSounds {
  static constexpr uint64_t kDefaultSeed = 11;

  SoundClip kickOffWhistle;
  SoundClip stoppageWhistle;
  SoundClip crowdBed;
  SoundClip shotThump;
  SoundClip goalRoar;
  SoundClip crowdMurmur;
  SoundClip crowdExcited;
  SoundClip passKnock;
  SoundClip shotStrike;
  SoundClip tackleScuff;
  SoundClip postClang;

  static GameSounds Make(uint64_t seed = kDefaultSeed);
  // The same clips in silence (names, channels and lengths as Make's), for a backend that
  // plays nothing and only times its voices: making the real ones is most of a headless start.
  static GameSounds Silent();
  // In the order SoundManager addresses its clips: 0 kick-off whistle, 1 stoppage whistle,
  // 2 crowd bed (never played by index), 3 shot, 4 goal roar.
  std::array<const SoundClip*, 5> ByIndex() const;
};
