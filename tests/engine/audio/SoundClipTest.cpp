// SoundClip sample access and writing clips as WAV files.
#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/SoundClip.h"
#include "tests/support/TestSupport.h"

namespace {
// Checks how SoundClip stores, reports and hands over samples, then writes clips to disk and reads
// them back twice: byte by byte with U32 and U16, and through SDL's own loader. The two helpers
// assemble little-endian numbers, so the header is checked the same way on any host.
uint32_t U32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
// Each char passes through uint8_t first: where char is signed, a byte such as 0xAC in 44100
// (stored 44 AC) would otherwise extend its sign over the upper bits.
uint16_t U16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

class SoundClipTest : public EngineTest {};

TEST_F(SoundClipTest, StereoFramesAreInterleavedAndOutOfRangeThrows) {
  const SoundClip clip("pair", 2, {0.1f, -0.1f, 0.2f, -0.2f, 0.3f, -0.3f});
  EXPECT_EQ(clip.FrameCount(), 3);
  EXPECT_FLOAT_EQ(clip.Duration(), 3.0f / 44100.0f);
  // Frame 2, channel 1 is the interleaved sample at 2 * 2 + 1 = 5, the last one.
  EXPECT_FLOAT_EQ(clip.Sample(2, 1), -0.3f);
  EXPECT_EQ(clip.Channel(0), (std::vector<float>{0.1f, 0.2f, 0.3f}));
  EXPECT_THROW(clip.Sample(3, 0), std::out_of_range);
  EXPECT_THROW(clip.Sample(0, 2), std::out_of_range);
  EXPECT_THROW(clip.Sample(-1, 0), std::out_of_range);
  // Unlike Sample, Channel answers a channel that does not exist with an empty list.
  EXPECT_TRUE(clip.Channel(2).empty());
}

TEST_F(SoundClipTest, SilenceHasALengthButNoSamples) {
  SoundClip quiet = SoundClip::Silence("quiet", 2, 44100);
  EXPECT_EQ(quiet.FrameCount(), 44100);
  EXPECT_FLOAT_EQ(quiet.Duration(), 1.0f);
  EXPECT_TRUE(quiet.Samples().empty());
  // Empty goes by the samples, not the length, so a silent clip of 44100 frames counts as empty.
  EXPECT_TRUE(quiet.Empty()) << "nothing to play";
  EXPECT_EQ(quiet.Sample(44099, 1), 0.0f);
  EXPECT_THROW(quiet.Sample(44100, 0), std::out_of_range);
  EXPECT_EQ(quiet.Channel(1), std::vector<float>(44100, 0.0f));
  const SoundClip moved = std::move(quiet);
  EXPECT_EQ(moved.FrameCount(), 44100);
  EXPECT_EQ(quiet.FrameCount(), 0);  // NOLINT: the moved-from state is defined here
  // A negative length is taken as zero.
  EXPECT_EQ(SoundClip::Silence("none", 1, -5).FrameCount(), 0);
}

TEST_F(SoundClipTest, MovingAClipHandsOverItsIdentityAndLeavesAnEmptyOne) {
  SoundClip a("a", 1, {0.5f, 0.5f});
  // Read before the move, because the moved-from clip gets a different id.
  const uint64_t id = a.Id();
  SoundClip b = std::move(a);
  EXPECT_EQ(b.Id(), id);
  EXPECT_EQ(b.FrameCount(), 2);
  EXPECT_TRUE(a.Empty());  // NOLINT: the moved-from state is defined here
  EXPECT_NE(a.Id(), id) << "a cache keyed by id must not serve the old sound for it";
}

TEST_F(SoundClipTest, WriteWavWritesA16BitPcmFileThatSdlReads) {
  TempDir dir;
  const std::string path = dir.File("pair.wav");
  const SoundClip clip("pair", 2, {0.5f, -1.0f, 2.0f, 0.0f});  // 2.0 is clamped to full scale
  ASSERT_TRUE(WriteWav(path, clip));

  std::ifstream in(path, std::ios::binary);
  const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A 44-byte header, then 2 frames of 2 channels at 2 bytes each.
  ASSERT_EQ(b.size(), 44u + 8u);
  EXPECT_EQ(b.substr(0, 4), "RIFF");
  // The RIFF size leaves out its own 8 bytes of tag and length: 52 - 8 = 44.
  EXPECT_EQ(U32(b, 4), b.size() - 8);
  EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(U32(b, 16), 16u);
  EXPECT_EQ(U16(b, 20), 1u);  // PCM
  EXPECT_EQ(U16(b, 22), 2u);
  EXPECT_EQ(U32(b, 24), 44100u);
  // Bytes per second: 44100 frames of 4 bytes, the frame size checked next.
  EXPECT_EQ(U32(b, 28), 44100u * 4);
  EXPECT_EQ(U16(b, 32), 4u);
  EXPECT_EQ(U16(b, 34), 16u);
  EXPECT_EQ(b.substr(36, 4), "data");
  EXPECT_EQ(U32(b, 40), 8u);

  SDL_AudioSpec wav;
  Uint8* pcm = nullptr;
  Uint32 len = 0;
  ASSERT_NE(SDL_LoadWAV(path.c_str(), &wav, &pcm, &len), nullptr) << SDL_GetError();
  EXPECT_EQ(wav.freq, 44100);
  EXPECT_EQ(wav.channels, 2);
  EXPECT_EQ(wav.format, AUDIO_S16LSB);
  // Has to hold before the copy below, which reads exactly 8 bytes.
  ASSERT_EQ(len, 8u);
  int16_t s[4];
  std::memcpy(s, pcm, sizeof s);
  // SDL owns the buffer and it is released here; the checks use the copy in s.
  SDL_FreeWAV(pcm);
  // Full scale is 32767 on both sides: 0.5 gives 16383.5, rounded to 16384, and -1.0 gives -32767,
  // not -32768.
  EXPECT_EQ(s[0], 16384);
  EXPECT_EQ(s[1], -32767);
  EXPECT_EQ(s[2], 32767);
  EXPECT_EQ(s[3], 0);
}

TEST_F(SoundClipTest, WriteWavToAMissingFolderLogsAndFails) {
  TempDir dir;
  EXPECT_FALSE(WriteWav(dir.File("no/such/folder.wav"), SoundClip("x", 1, {0.0f})));
  EXPECT_TRUE(Log::Contains("WriteWav: cannot open " + dir.File("no/such/folder.wav")));
}
}  // namespace
