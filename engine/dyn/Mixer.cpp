// SDL2_mixer: the sound channels.
#include <SDL_mixer.h>

#include "engine/dyn/Library.h"

// Gives the process its own definitions of the SDL2_mixer functions, so callers include the usual
// header and call them by their usual names. The first call of a function looks up the real one
// through dyn::Symbol and keeps the pointer in a function-local static, which later calls go
// straight through. The void functions share the macro because C++ lets a void function return a
// void call.
ELEVENS_DYN(kMixer, int, Mix_AllocateChannels, (int numchans), (numchans))
ELEVENS_DYN(kMixer, void, Mix_CloseAudio, (void), ())
ELEVENS_DYN(kMixer, void, Mix_FreeChunk, (Mix_Chunk *chunk), (chunk))
ELEVENS_DYN(kMixer, int, Mix_HaltChannel, (int channel), (channel))
ELEVENS_DYN(kMixer, int, Mix_MasterVolume, (int volume), (volume))
ELEVENS_DYN(kMixer, int, Mix_OpenAudio, (int frequency, Uint16 format, int channels, int chunksize), (frequency, format, channels, chunksize))
ELEVENS_DYN(kMixer, void, Mix_Pause, (int channel), (channel))
ELEVENS_DYN(kMixer, int, Mix_Paused, (int channel), (channel))
ELEVENS_DYN(kMixer, int, Mix_PlayChannel, (int channel, Mix_Chunk *chunk, int loops), (channel, chunk, loops))
ELEVENS_DYN(kMixer, int, Mix_Playing, (int channel), (channel))
ELEVENS_DYN(kMixer, int, Mix_QuerySpec, (int *frequency, Uint16 *format, int *channels), (frequency, format, channels))
ELEVENS_DYN(kMixer, Mix_Chunk *, Mix_QuickLoad_RAW, (Uint8 *mem, Uint32 len), (mem, len))
ELEVENS_DYN(kMixer, void, Mix_Resume, (int channel), (channel))
ELEVENS_DYN(kMixer, void, Mix_SetPostMix, (void (*mix_func)(void *udata, Uint8 *stream, int len), void *arg), (mix_func, arg))
ELEVENS_DYN(kMixer, int, Mix_Volume, (int channel, int volume), (channel, volume))
