// The game's synthesised clips: lengths, levels, the character of each sound, seamless
// crowd loop and determinism.
#include <cmath>
#include <string>
#include <vector>

#include "game/content/SoundSynth.h"
#include "tests/engine/audio/AudioTestUtil.h"
#include "tests/support/TestSupport.h"

namespace {
// Synthesises the game's sounds once and judges them by measurement: length, loudness, dominant
// frequency and how the energy is spread. Every test reads the same shared set and changes nothing
// in it, so the tests can run in any order. Levels and frequencies are held to bands rather than
// exact values, which lets a sound be retuned as long as it keeps its character. Exact comparison
// is kept for names, for the silent set and for the seeds. Times become sample positions at a
// fixed 44100 frames per second, the rate that the length test asserts for the clips.
constexpr size_t Frame(double seconds) { return static_cast<size_t>(seconds * 44100.0); }

class SoundSynthTest : public ::testing::Test {
 protected:
  // Runs once before the suite's first test, so the synthesis is paid for once. GoogleTest calls
  // this without a fixture object, which is why the set lives behind a static pointer that the
  // teardown has to delete.
  static void SetUpTestSuite() { sounds = new GameSounds(GameSounds::Make()); }
  static void TearDownTestSuite() {
    delete sounds;
    sounds = nullptr;
  }
  static inline GameSounds* sounds = nullptr;
};

TEST_F(SoundSynthTest, EachClipHasItsLengthAndAHealthyLevel) {
  struct Case {
    const SoundClip* clip;
    std::string name;
    float minSeconds, maxSeconds;
  };
  const auto byIndex = sounds->ByIndex();
  // The first five rows also pin the order of ByIndex: if two clips changed places there, the
  // names would no longer match their rows. The remaining clips are reached by member name.
  const std::vector<Case> cases = {{byIndex[0], "kickoff_whistle", 1.0f, 1.4f},
                                   {byIndex[1], "stoppage_whistle", 0.25f, 0.45f},
                                   {byIndex[2], "crowd", 10.0f, 14.0f},
                                   {byIndex[3], "shot", 0.15f, 0.35f},
                                   {byIndex[4], "goal_roar", 2.5f, 3.5f},
                                   {&sounds->crowdMurmur, "crowd_murmur", 15.0f, 19.0f},
                                   {&sounds->crowdExcited, "crowd_excited", 8.0f, 10.0f},
                                   {&sounds->passKnock, "pass", 0.1f, 0.25f},
                                   {&sounds->shotStrike, "shot_strike", 0.2f, 0.4f},
                                   {&sounds->tackleScuff, "tackle", 0.25f, 0.45f},
                                   {&sounds->postClang, "post", 0.8f, 1.5f}};
  for (const auto& c : cases) {
    const SoundClip& clip = *c.clip;
    EXPECT_EQ(clip.Name(), c.name);
    EXPECT_EQ(clip.SampleRate(), 44100);
    EXPECT_GE(clip.Duration(), c.minSeconds) << c.name;
    EXPECT_LE(clip.Duration(), c.maxSeconds) << c.name;
    // Every clip leaves headroom for the mix: at most -1 dBFS on its own.
    EXPECT_LE(audiotest::Peak(clip.Samples()), 0.891f) << c.name;
    // Measured per channel, so a stereo clip with one silent side fails even when the other side
    // is loud.
    for (int ch = 0; ch < clip.Channels(); ++ch)
      EXPECT_GT(audiotest::Rms(clip.Channel(ch)), 0.03) << c.name << " channel " << ch;
  }
}

TEST_F(SoundSynthTest, WhistlesSoundNearThreeKilohertzWithThePeasTrill) {
  for (const SoundClip* clip : {&sounds->kickOffWhistle, &sounds->stoppageWhistle}) {
    const std::vector<float> x = clip->Channel(0);
    // Keeps the middle half, so the attack and the release do not disturb the reading. A clip of
    // 1.2 s is measured from 0.3 s to 0.9 s.
    const std::vector<float> middle(x.begin() + static_cast<long>(x.size() / 4),
                                    x.end() - static_cast<long>(x.size() / 4));
    EXPECT_NEAR(audiotest::DominantFrequency(middle, 1000.0, 8000.0, 20.0), 3000.0, 200.0) << clip->Name();

    // The trill: loudness measured every 2 ms rises and falls tens of times a second, deeply.
    constexpr size_t kWindow = 88;
    std::vector<float> loudness;
    // The condition admits full windows only; a shorter remainder at the end is dropped.
    for (size_t i = 0; i + kWindow <= middle.size(); i += kWindow)
      loudness.push_back(static_cast<float>(audiotest::Rms(middle, i, i + kWindow)));
    double mean = 0.0;
    for (float v : loudness) mean += v / static_cast<double>(loudness.size());
    // The mean is taken out because the steady loudness would otherwise outweigh the trill in the
    // frequency search below.
    std::vector<float> wobble;
    for (float v : loudness) wobble.push_back(static_cast<float>(v - mean));
    // The loudness series has one value per 88 samples, so its own rate is about 501 values a
    // second. With the audio rate in its place, the trill would be read far too high.
    const double rate = 44100.0 / kWindow;
    // Accepts a trill between 18 and 42 Hz.
    EXPECT_NEAR(audiotest::DominantFrequency(wobble, 5.0, 120.0, 1.0, rate), 30.0, 12.0) << clip->Name();
    // Depth is taken relative to the mean, so the clip's volume does not matter: at a mean
    // loudness of 0.2 the wobble's RMS must exceed 0.03.
    EXPECT_GT(audiotest::Rms(wobble) / mean, 0.15) << clip->Name();
  }
}

TEST_F(SoundSynthTest, ShotIsALowThudWithAClickAtTheStart) {
  const std::vector<float> x = sounds->shotThump.Channel(0);
  EXPECT_GT(audiotest::EnergyFractionBelow(x, 200.0), 0.8);
  // The click: the sharpest change (where the highest frequencies are) comes in the first 10 ms.
  size_t sharpest = 1;
  // Starts at 1 because each sample is compared with the one before it. The strict comparison
  // keeps the earliest of equal steps.
  for (size_t i = 1; i < x.size(); ++i)
    if (std::fabs(x[i] - x[i - 1]) > std::fabs(x[sharpest] - x[sharpest - 1])) sharpest = i;
  EXPECT_LT(sharpest, Frame(0.010));
}

TEST_F(SoundSynthTest, CrowdLoopsJoinWithoutAClickOrALevelJump) {
  for (const SoundClip* clip : {&sounds->crowdBed, &sounds->crowdMurmur, &sounds->crowdExcited})
  for (int ch = 0; ch < 2; ++ch) {
    SCOPED_TRACE(clip->Name());
    const std::vector<float> x = clip->Channel(ch);
    // The seam is no bigger than an ordinary step between neighbouring samples.
    std::vector<float> steps(x.size() - 1);
    for (size_t i = 1; i < x.size(); ++i) steps[i - 1] = x[i] - x[i - 1];
    // In a loop the last sample is followed by the first, so this difference is the step heard at
    // the seam. It is measured against the RMS of the clip's own steps, which makes the limit
    // follow the clip's loudness.
    EXPECT_LE(std::fabs(x.back() - x.front()), 3.0 * audiotest::Rms(steps)) << "channel " << ch;
    const double end = audiotest::Rms(x, x.size() - Frame(0.2));
    const double start = audiotest::Rms(x, 0, Frame(0.2));
    // The last and first 0.2 s may differ in level by half: the ratio has to lie between 0.5 and
    // 1.5.
    EXPECT_NEAR(end / start, 1.0, 0.5) << "channel " << ch;
  }
  EXPECT_NE(sounds->crowdBed.Channel(0), sounds->crowdBed.Channel(1)) << "a wide crowd, not one voice twice";
  // The two layers only line up again after minutes: their lengths share no short period.
  const double a = sounds->crowdBed.Duration(), b = sounds->crowdMurmur.Duration();
  // The remainder is the signed distance from the end of the k-th bed to the nearest end of a
  // murmur loop. With lengths of 12 s and 16 s the fourth bed would end at 48 s, exactly with the
  // third murmur, and fail.
  for (int k = 1; k * a < 120.0; ++k) EXPECT_GT(std::fabs(std::remainder(k * a, b)), 0.5) << k << " beds";
}

TEST_F(SoundSynthTest, StrikesPostsAndTacklesSoundLikeThemselves) {
  // Passes and shots are low knocks with a click at the start; a shot is the longer, heavier one.
  for (const SoundClip* clip : {&sounds->passKnock, &sounds->shotStrike}) {
    const std::vector<float> x = clip->Channel(0);
    EXPECT_GT(audiotest::EnergyFractionBelow(x, 400.0), 0.6) << clip->Name();
  }
  // RMS times duration weighs loudness and length together, so a shot cannot pass by being
  // slightly louder but just as short.
  EXPECT_GT(audiotest::Rms(sounds->shotStrike.Channel(0)) * sounds->shotStrike.Duration(),
            1.5 * audiotest::Rms(sounds->passKnock.Channel(0)) * sounds->passKnock.Duration());
  // The post rings near its fundamental long after the hit.
  const std::vector<float> post = sounds->postClang.Channel(0);
  const std::vector<float> ring(post.begin() + static_cast<long>(Frame(0.4)), post.begin() + static_cast<long>(Frame(0.9)));
  EXPECT_NEAR(audiotest::DominantFrequency(ring, 200.0, 3000.0, 5.0), 520.0, 40.0);
  // A tackle is mostly the scuff: energy well above the thud range.
  EXPECT_LT(audiotest::EnergyFractionBelow(sounds->tackleScuff.Channel(0), 400.0), 0.6);
}

TEST_F(SoundSynthTest, GoalRoarSwellsToItsPeakAndFadesAway) {
  const std::vector<float> x = sounds->goalRoar.Channel(0);
  const double opening = audiotest::Rms(x, 0, Frame(0.2));
  const double peak = audiotest::Rms(x, Frame(0.7), Frame(1.5));
  // The roar lasts at least 2.5 s by the length test, so these last 0.3 s begin after the peak
  // window has closed at 1.5 s.
  const double tail = audiotest::Rms(x, x.size() - Frame(0.3));
  EXPECT_LT(opening, 0.6 * peak);
  EXPECT_LT(tail, 0.3 * peak);
}

TEST_F(SoundSynthTest, TheSilentSetMatchesTheMadeClipsButForTheirSamples) {
  const GameSounds silent = GameSounds::Silent();
  // Pointers to members let one list pick the same clip out of both sets.
  const SoundClip GameSounds::*clips[] = {&GameSounds::kickOffWhistle, &GameSounds::stoppageWhistle,
                                          &GameSounds::crowdBed,       &GameSounds::shotThump,
                                          &GameSounds::goalRoar,       &GameSounds::crowdMurmur,
                                          &GameSounds::crowdExcited,   &GameSounds::passKnock,
                                          &GameSounds::shotStrike,     &GameSounds::tackleScuff,
                                          &GameSounds::postClang};
  // Compares sizes at compile time: a clip added to GameSounds but not to this list stops the
  // build.
  static_assert(sizeof(clips) / sizeof(clips[0]) * sizeof(SoundClip) == sizeof(GameSounds), "a clip is missing");
  for (const auto clip : clips) {
    const SoundClip& made = (*sounds).*clip;
    const SoundClip& quiet = silent.*clip;
    SCOPED_TRACE(made.Name());
    EXPECT_EQ(quiet.Name(), made.Name());
    EXPECT_EQ(quiet.Channels(), made.Channels());
    EXPECT_EQ(quiet.FrameCount(), made.FrameCount());
    EXPECT_TRUE(quiet.Samples().empty()) << "silence keeps no samples";
    EXPECT_EQ(quiet.Duration(), made.Duration());
  }
}

TEST_F(SoundSynthTest, SameSeedGivesTheSameSamples) {
  const GameSounds again = GameSounds::Make();
  const GameSounds other = GameSounds::Make(GameSounds::kDefaultSeed + 1);
  const auto a = sounds->ByIndex(), b = again.ByIndex(), c = other.ByIndex();
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i]->Samples(), b[i]->Samples()) << a[i]->Name();
    // A changed seed has to alter every indexed clip, so none of them may ignore it.
    EXPECT_NE(a[i]->Samples(), c[i]->Samples()) << a[i]->Name();
  }
}
}  // namespace
