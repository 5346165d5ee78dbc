// SoundSource and the sound service on the silent backend: overlapping one-shots, loops,
// the global pause, volume and mute, and plays without a clip.
#include <vector>

#include "engine/audio/Sound.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "tests/support/TestSupport.h"

namespace {
// Drives one SoundSource through the static sound service and checks the voices it starts and the
// calls the silent backend records. The fixture restarts the service before each test and shuts it
// down afterwards, because pause, mute, volume and the call list are shared state. Tests move
// engine time on in frames, then compare live voices with the record, often filtered by kind. The
// clips hold a constant 0.25, since what matters here is their length.
SoundClip Tone(const char* name, float seconds) {
  return SoundClip(name, 1, std::vector<float>(static_cast<size_t>(seconds * SoundClip::kSampleRate), 0.25f));
}

std::vector<SoundCall> CallsOf(SoundCall::Kind kind) {
  std::vector<SoundCall> out;
  for (const auto& c : Sound::Calls())
    if (c.kind == kind) out.push_back(c);
  return out;
}

class SoundSourceTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // An Init that follows Shutdown starts from the defaults, so pause, mute or volume left by
    // earlier use cannot reach this test.
    Sound::Shutdown();
    ASSERT_TRUE(Sound::Init(Sound::Backend::Silent));
    Scenes::BuildNow([this](Scene& s) { source = s.CreateNode("speaker")->AddComponent<SoundSource>(); });
  }
  void TearDown() override {
    Sound::Shutdown();
    EngineTest::TearDown();
  }
  SoundSource* source = nullptr;
  SoundClip whistle = Tone("whistle", 1.0f);
};

TEST_F(SoundSourceTest, OneShotsOverlapEachAsItsOwnVoiceUntilItsClipEnds) {
  source->volume = 0.8f;
  Frames(5);
  const VoiceId first = source->PlayOnce(&whistle);
  Frames(10);  // 0.2 s: the first is still sounding
  // The scale multiplies the source's own volume: 0.8 * 0.5 gives the 0.4 checked below.
  const VoiceId second = source->PlayOnce(&whistle, 0.5f);
  EXPECT_NE(first, second);
  EXPECT_TRUE(Sound::IsPlaying(first));
  EXPECT_TRUE(Sound::IsPlaying(second));
  EXPECT_EQ(Sound::PlayingCount(), 2);

  const auto plays = CallsOf(SoundCall::Kind::Play);
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].clip, "whistle");
  EXPECT_FLOAT_EQ(plays[0].volume, 0.8f);
  EXPECT_FLOAT_EQ(plays[1].volume, 0.4f);
  EXPECT_NEAR(plays[1].time - plays[0].time, 0.2, 1e-6);
  EXPECT_FALSE(plays[0].loop);

  Seconds(0.9);  // the first ends at 1.0 s after it started, the second 0.2 s later
  EXPECT_FALSE(Sound::IsPlaying(first));
  EXPECT_TRUE(Sound::IsPlaying(second));
  // By the end of this step the second voice is 0.9 + 0.2 = 1.1 s old, past its 1 s clip.
  Seconds(0.2);
  EXPECT_EQ(Sound::PlayingCount(), 0);
}

TEST_F(SoundSourceTest, LoopPlaysUntilStoppedAndStopsWithItsSource) {
  source->clip = &whistle;
  source->loop = true;
  source->Play();
  source->Play();  // replaces its own voice rather than stacking a second bed
  Seconds(3.0);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(Sound::PlayingCount(), 1);
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(Sound::PlayingCount(), 0);

  source->Play();
  source->SetEnabled(false);
  EXPECT_FALSE(source->IsPlaying());
  // Three stops: the second Play ending the first voice, the explicit Stop, and the disable.
  EXPECT_EQ(CallsOf(SoundCall::Kind::Stop).size(), 3u);
  EXPECT_EQ(CallsOf(SoundCall::Kind::Play).size(), 3u);
}

TEST_F(SoundSourceTest, PauseDropsOneShotsButKeepsTheirRecordAndStartsLoopsPaused) {
  Sound::PauseAll(true);
  EXPECT_TRUE(Sound::IsPaused());
  // A one-shot asked for during the pause is dropped, not queued, so it yields no voice; it is
  // still recorded, as the paused Play at calls[1].
  EXPECT_EQ(source->PlayOnce(&whistle), kNoVoice);
  source->clip = &whistle;
  source->loop = true;
  source->Play();
  EXPECT_TRUE(source->IsPlaying()) << "the crowd bed waits for the resume";
  EXPECT_EQ(Sound::PlayingCount(), 1);
  Sound::PauseAll(false);
  EXPECT_NE(source->PlayOnce(&whistle), kNoVoice);

  const auto& calls = Sound::Calls();
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].kind, SoundCall::Kind::Pause);
  EXPECT_EQ(calls[1].kind, SoundCall::Kind::Play);
  EXPECT_TRUE(calls[1].paused);
  EXPECT_TRUE(calls[2].paused && calls[2].loop);
  EXPECT_EQ(calls[3].kind, SoundCall::Kind::Resume);
  EXPECT_FALSE(calls[4].paused);
}

TEST_F(SoundSourceTest, PauseAndVolumeSetBeforeInitCarryOverAndShutdownResetsThem) {
  Sound::Shutdown();
  Sound::PauseAll(true);
  Sound::SetMasterVolume(0.5f);
  Sound::SetMuted(true);
  Sound::Init(Sound::Backend::Silent);
  ASSERT_NE(Sound::ActiveBackend(), nullptr);
  EXPECT_TRUE(Sound::ActiveBackend()->IsPaused());
  Sound::SetMuted(false);  // lifting the mute brings back the volume set before it
  // Two volume calls are on record: 0 from Init, because the mute was already on, and 0.5 once it
  // is lifted. The setters called while the service was down add none.
  const auto volumes = CallsOf(SoundCall::Kind::MasterVolume);
  ASSERT_EQ(volumes.size(), 2u);
  EXPECT_FLOAT_EQ(volumes[0].volume, 0.0f);
  EXPECT_FLOAT_EQ(volumes[1].volume, 0.5f);

  Sound::Shutdown();
  EXPECT_FALSE(Sound::IsPaused());
  EXPECT_FALSE(Sound::IsMuted());
  EXPECT_FLOAT_EQ(Sound::MasterVolume(), 1.0f);
}

TEST_F(SoundSourceTest, NoClipLogsAndPlaysNothing) {
  EXPECT_EQ(source->PlayOnce(nullptr), kNoVoice);
  source->Play();
  EXPECT_FALSE(source->IsPlaying());
  // Both entry points log, PlayOnce with null and Play with no clip set, hence 2. Unlike a paused
  // one-shot, a play without a clip leaves no record.
  EXPECT_EQ(Log::Count("SoundSource on 'speaker': no clip to play"), 2);
  EXPECT_TRUE(Sound::Calls().empty());
}

TEST_F(SoundSourceTest, WithoutInitTheSilentBackendStartsOnFirstUse) {
  Sound::Shutdown();
  EXPECT_FALSE(Sound::IsInitialised());
  // With no service running, the play itself brings up the silent backend and still gets a real
  // voice.
  EXPECT_NE(source->PlayOnce(&whistle), kNoVoice);
  EXPECT_EQ(Sound::Kind(), Sound::Backend::Silent);
  EXPECT_EQ(CallsOf(SoundCall::Kind::Play).size(), 1u);
}
}  // namespace
