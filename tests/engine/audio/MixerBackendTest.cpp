// The SDL2_mixer backend on the dummy driver: overlapping voices on their own channels,
// more channels on demand, the global pause, stale voices, and the fallback driver.
#include <SDL.h>
#include <SDL_mixer.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/MixerBackend.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/StderrCapture.h"
#include "tests/support/TestSupport.h"

namespace {
// Long enough that nothing ends by itself while a test looks at it, even under sanitizers.
SoundClip LongTone(const char* name) {
  // Eight seconds of mono samples; the vector is moved into the clip, so it is not used again
  // after the return.
  std::vector<float> s(static_cast<size_t>(8 * SoundClip::kSampleRate));
  // A square wave: the integer division flips the sign every 50 samples, so samples 0 to 49 are
  // -0.2, 50 to 99 are 0.2, and the pattern repeats every 100.
  for (size_t i = 0; i < s.size(); ++i) s[i] = (i / 50) % 2 ? 0.2f : -0.2f;
  return SoundClip(name, 1, std::move(s));
}

class MixerBackendTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // SDL reads the driver variable when its audio opens, so sound is shut down first and Init
    // then opens it under the value set below.
    Sound::Shutdown();
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);  // never the developer's speakers
    ASSERT_TRUE(Sound::Init(Sound::Backend::Mixer));
    // The cast gives null if Init chose another kind of backend, and the assertion then stops the
    // test before it can use the pointer.
    mixer = dynamic_cast<MixerBackend*>(Sound::ActiveBackend());
    ASSERT_NE(mixer, nullptr);
    Scenes::BuildNow([this](Scene& s) { source = s.CreateNode("speaker")->AddComponent<SoundSource>(); });
  }
  void TearDown() override {
    // The clip is a member of the fixture and is destroyed only after TearDown, so shutting down
    // here ends playback while its samples still exist.
    Sound::Shutdown();
    EngineTest::TearDown();
  }
  MixerBackend* mixer = nullptr;
  SoundSource* source = nullptr;
  SoundClip tone = LongTone("tone");
};

TEST_F(MixerBackendTest, OverlappingOneShotsPlayOnSeparateChannelsFromOneCachedChunk) {
  const VoiceId a = source->PlayOnce(&tone);
  const VoiceId b = source->PlayOnce(&tone);
  // Passing -1 asks SDL_mixer about all channels together and returns how many are playing.
  EXPECT_EQ(Mix_Playing(-1), 2);
  EXPECT_NE(mixer->ChannelOf(a), mixer->ChannelOf(b));
  EXPECT_GE(mixer->ChannelOf(a), 0);
  EXPECT_GE(mixer->ChannelOf(b), 0);
  EXPECT_EQ(mixer->CachedClipCount(), 1);
}

TEST_F(MixerBackendTest, AllChannelsBusyAllocatesMoreInsteadOfCuttingOne) {
  // Four more than the starting number, so the last four calls find every channel taken by a tone
  // that is still sounding.
  const int n = MixerBackend::kInitialChannels + 4;
  std::vector<VoiceId> voices;
  for (int i = 0; i < n; ++i) voices.push_back(source->PlayOnce(&tone));
  EXPECT_EQ(Mix_Playing(-1), n);
  // With -1 this only reports the number of channels; any other argument would change it.
  EXPECT_GE(Mix_AllocateChannels(-1), n);
  for (VoiceId v : voices) EXPECT_TRUE(Sound::IsPlaying(v));
}

TEST_F(MixerBackendTest, PauseAllHoldsEveryChannelAndResumePlaysThemAgain) {
  source->clip = &tone;
  source->loop = true;
  source->Play();
  const VoiceId shot = source->PlayOnce(&tone);
  Sound::PauseAll(true);
  // The looping source and the one-shot make two.
  EXPECT_EQ(Mix_Paused(-1), 2);
  // A one-shot asked for during the pause is refused outright, whereas the loop below gets a
  // channel and is held there.
  EXPECT_EQ(source->PlayOnce(&tone), kNoVoice) << "a paused match stays silent";
  const VoiceId bed = Sound::Play(tone, 1.0f, true);
  ASSERT_GE(mixer->ChannelOf(bed), 0);
  EXPECT_EQ(Mix_Paused(mixer->ChannelOf(bed)), 1) << "a loop started during the pause waits for it";
  // SDL_mixer counts a paused channel as playing, so the source's loop, the one-shot and the new
  // loop give three even though none is heard.
  EXPECT_EQ(Mix_Playing(-1), 3);

  Sound::PauseAll(false);
  EXPECT_EQ(Mix_Paused(-1), 0);
  EXPECT_EQ(Mix_Playing(-1), 3);
  EXPECT_TRUE(Sound::IsPlaying(shot));
  EXPECT_TRUE(source->IsPlaying());
}

TEST_F(MixerBackendTest, StoppingAStaleVoiceLeavesTheChannelsNewSoundAlone) {
  const VoiceId old = Sound::Play(tone, 1.0f, false);
  const int channel = mixer->ChannelOf(old);
  Sound::Stop(old);
  EXPECT_EQ(Mix_Playing(channel), 0);
  const VoiceId fresh = Sound::Play(tone, 1.0f, false);
  // Both voices must share a channel for the second Stop to prove anything: the old id now points
  // at a channel in use by another voice.
  ASSERT_EQ(mixer->ChannelOf(fresh), channel) << "the freed channel is taken again";
  Sound::Stop(old);
  EXPECT_TRUE(Sound::IsPlaying(fresh));
  EXPECT_FALSE(Sound::IsPlaying(old));
}

TEST_F(MixerBackendTest, ABrokenDriverFallsBackToTheDummyWithOneLogLine) {
  Sound::Shutdown();
  // Cleared after the shutdown, so the single line expected below can only come from the Init that
  // follows.
  Log::ClearCapture();
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  ASSERT_TRUE(Sound::Init(Sound::Backend::Mixer));
  EXPECT_EQ(Sound::Kind(), Sound::Backend::Mixer);
  ASSERT_EQ(Log::Captured().size(), 1u);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(Log::Captured()[0].rfind("Sound: could not open the audio device", 0), 0u) << Log::Captured()[0];
  EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
  source->PlayOnce(&tone);
  EXPECT_EQ(Mix_Playing(-1), 1);
}

// Without a sound card ALSA prints a screenful while SDL looks for one: the player reads
// one line, and the log keeps the rest.
TEST_F(MixerBackendTest, WithoutADeviceThePlayerReadsOneLineOnStandardError) {
  for (const char* driver : {"no-such-driver", "alsa"}) {
    SCOPED_TRACE(driver);
    Sound::Shutdown();
    Log::ClearCapture();
    ::setenv("SDL_AUDIODRIVER", driver, 1);
    // An ASSERT inside the lambda returns from the lambda alone, so the checks after it still run
    // when Init fails.
    const std::string said = stderr_capture::Around([] { ASSERT_TRUE(Sound::Init(Sound::Backend::Mixer)); });
    // The made-up driver name must end on the dummy, but "alsa" may really open on a machine with
    // a sound card, and then nothing at all may be printed.
    if (std::string(SDL_GetCurrentAudioDriver()) != "dummy") {
      EXPECT_EQ(said, "") << "a sound card opened quietly";
      continue;
    }
    EXPECT_EQ(said, "elevens: no sound device could be opened, so the game plays without sound\n");
  }
}

TEST(StderrCapture, TakesWhatIsWrittenToTheDescriptorAndGivesItBack) {
  // One text goes through stdio and one straight to descriptor 2, so a capture that only swapped
  // the stream would miss the second. Standard error is unbuffered, which keeps the two in order.
  const std::string said = stderr_capture::Around([] {
    std::fputs("from stdio\n", stderr);
    ::write(2, "from write(2)\n", 14);
  });
  EXPECT_EQ(said, "from stdio\nfrom write(2)\n");
  const std::string nested = stderr_capture::Around([] { std::fputs("after\n", stderr); });
  EXPECT_EQ(nested, "after\n") << "standard error was not given back";
  Log::ClearCapture();
  // The blank line is dropped, each remaining line gets the prefix, and the last one is logged
  // although no newline ends it.
  stderr_capture::ToLog("Lib: ", "one\n\ntwo");
  EXPECT_EQ(Log::Captured(), (std::vector<std::string>{"Lib: one", "Lib: two"}));
}
}  // namespace
