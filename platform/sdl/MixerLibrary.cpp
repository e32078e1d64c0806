/*
 * Fills one process-wide table of SDL2_mixer functions and hands out a pointer to it. In the
 * browser build the table is a constant made from the linked functions; elsewhere the first
 * LoadMixer call opens the shared library, looks each function up by name and keeps the outcome,
 * either a full table or the first failure. Later calls only read that outcome.
 */
#include "platform/sdl/MixerLibrary.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>

#include <mutex>
#endif

namespace platform {

#ifdef __EMSCRIPTEN__

const MixerLibrary* LoadMixer(std::string&) {
    // The initialisers are matched to MixerLibrary's fields by position, so this list must keep
    // the order of the struct's declarations. `error` stays untouched, as nothing can fail here.
    static const MixerLibrary linked{&Mix_OpenAudioDevice,
                                     &Mix_QuerySpec,
                                     &Mix_AllocateChannels,
                                     &Mix_HaltChannel,
                                     &Mix_FreeChunk,
                                     &Mix_CloseAudio,
                                     &Mix_QuickLoad_RAW,
                                     &Mix_PlayChannelTimed,
                                     &Mix_Volume,
                                     &Mix_MasterVolume,
                                     &Mix_Pause,
                                     &Mix_Resume,
                                     &Mix_Playing,
                                     &Mix_Paused};
    return &linked;
}

#else

namespace {

// Debian's runtime package of SDL2_mixer 2 (libsdl2-mixer-2.0-0) installs it under this name.
constexpr const char* MIXER_SONAME = "libSDL2_mixer-2.0.so.0";

// An empty `failure` is the sign that `table` is complete; with text in it, slots may be null.
struct Loaded {
    MixerLibrary table;
    std::string failure;
};

template <class Function>
void Find(void* library, const char* name, Function& slot, std::string& failure) {
    slot = reinterpret_cast<Function>(dlsym(library, name));
    // Only the first missing name is kept for the message.
    if (slot == nullptr && failure.empty()) failure = std::string(MIXER_SONAME) + " lacks " + name;
}

Loaded Open() {
    Loaded loaded;
    // Local: its symbols are reached through the table only. It links the SDL already loaded.
    void* library = dlopen(MIXER_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = dlerror();
        loaded.failure = why != nullptr ? why : std::string("cannot open ") + MIXER_SONAME;
        return loaded;
    }
    MixerLibrary& t = loaded.table;
    std::string& failure = loaded.failure;
    // Each name must stand beside its own slot: Find casts to whatever type the slot has, so the
    // compiler would accept a mismatched pair.
    Find(library, "Mix_OpenAudioDevice", t.OpenAudioDevice, failure);
    Find(library, "Mix_QuerySpec", t.QuerySpec, failure);
    Find(library, "Mix_AllocateChannels", t.AllocateChannels, failure);
    Find(library, "Mix_HaltChannel", t.HaltChannel, failure);
    Find(library, "Mix_FreeChunk", t.FreeChunk, failure);
    Find(library, "Mix_CloseAudio", t.CloseAudio, failure);
    Find(library, "Mix_QuickLoad_RAW", t.QuickLoadRaw, failure);
    Find(library, "Mix_PlayChannelTimed", t.PlayChannelTimed, failure);
    Find(library, "Mix_Volume", t.Volume, failure);
    Find(library, "Mix_MasterVolume", t.MasterVolume, failure);
    Find(library, "Mix_Pause", t.Pause, failure);
    Find(library, "Mix_Resume", t.Resume, failure);
    Find(library, "Mix_Playing", t.Playing, failure);
    Find(library, "Mix_Paused", t.Paused, failure);
    return loaded;
}

}  // namespace

const MixerLibrary* LoadMixer(std::string& error) {
    static std::once_flag once;
    static Loaded loaded;
    // A failure is stored too, so a failed open is not tried again. Once call_once has returned
    // nothing writes to `loaded`, so it can be read without a lock.
    std::call_once(once, [] { loaded = Open(); });
    if (!loaded.failure.empty()) {
        error = loaded.failure;
        return nullptr;
    }
    return &loaded.table;
}

#endif

}  // namespace platform
