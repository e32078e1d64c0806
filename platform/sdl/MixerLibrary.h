#pragma once
// SDL2_mixer's functions, reached through a table. On the desktop the library is opened when the
// sound starts rather than with the program: its decoders (MIDI synthesis, tracker modules, the
// sound servers' clients) bring some thirty libraries along, and linking them cost every start,
// `--version` and the headless runs too, about 5 ms before main. The game plays only clips made in
// code. In the browser build the library is linked in and the table points at it.

#include <SDL2/SDL_mixer.h>

#include <string>

namespace platform {

struct MixerLibrary {
    decltype(&Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_QuickLoad_RAW) QuickLoadRaw = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_MasterVolume) MasterVolume = nullptr;
    decltype(&Mix_Pause) Pause = nullptr;
    decltype(&Mix_Resume) Resume = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_Paused) Paused = nullptr;
};

/// The mixer, opened by the first call from any thread (later calls wait for it and give the
/// same answer); null, with the reason in `error`, when the library or one of its functions is
/// missing. It stays open for the life of the process.
const MixerLibrary* LoadMixer(std::string& error);

}  // namespace platform
