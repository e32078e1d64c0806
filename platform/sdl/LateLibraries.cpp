#include "platform/sdl/LateLibraries.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>

#include <mutex>
#endif

namespace platform {

#ifdef __EMSCRIPTEN__

const TtfLibrary* LoadTtf(std::string&) {
#define GUNSIM_LINKED(name) &::name,
    static const TtfLibrary linked{GUNSIM_TTF_FUNCTIONS(GUNSIM_LINKED)};
#undef GUNSIM_LINKED
    return &linked;
}

#else

void* OpenLocalLibrary(const char* soname, std::string& error) {
    // Local: its symbols are reached through a table only. What it needs that is loaded already
    // (SDL for SDL2_ttf) is the same library, not a second copy.
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = dlerror();
        error = why != nullptr ? why : std::string("cannot open ") + soname;
    }
    return library;
}

namespace {

template <class Table>
struct Loaded {
    Table table;
    std::string failure;
};

template <class Function>
void Find(void* library, const char* soname, const char* name, Function& slot,
          std::string& failure) {
    slot = reinterpret_cast<Function>(dlsym(library, name));
    if (slot == nullptr && failure.empty()) failure = std::string(soname) + " lacks " + name;
}

// Opened once, by the first call from any thread; `fill` finds the table's functions in it.
template <class Table>
const Table* LoadOnce(const char* soname, void (*fill)(void*, const char*, Loaded<Table>&),
                      std::string& error) {
    static std::once_flag once;
    static Loaded<Table> loaded;
    std::call_once(once, [soname, fill] {
        if (void* library = OpenLocalLibrary(soname, loaded.failure)) fill(library, soname, loaded);
    });
    if (!loaded.failure.empty()) {
        error = loaded.failure;
        return nullptr;
    }
    return &loaded.table;
}

}  // namespace

#define GUNSIM_FIND(name) Find(library, soname, #name, loaded.table.name, loaded.failure);

// The sonames are those of Debian's runtime packages (libsdl2-ttf-2.0-0, libfontconfig1,
// libpng16-16), which the game's package depends on by name.
const TtfLibrary* LoadTtf(std::string& error) {
    return LoadOnce<TtfLibrary>(
        "libSDL2_ttf-2.0.so.0",
        [](void* library, const char* soname, Loaded<TtfLibrary>& loaded) {
            GUNSIM_TTF_FUNCTIONS(GUNSIM_FIND)
        },
        error);
}

const FontconfigLibrary* LoadFontconfig(std::string& error) {
    return LoadOnce<FontconfigLibrary>(
        "libfontconfig.so.1",
        [](void* library, const char* soname, Loaded<FontconfigLibrary>& loaded) {
            GUNSIM_FONTCONFIG_FUNCTIONS(GUNSIM_FIND)
        },
        error);
}

const PngLibrary* LoadPng(std::string& error) {
    return LoadOnce<PngLibrary>(
        "libpng16.so.16",
        [](void* library, const char* soname, Loaded<PngLibrary>& loaded) {
            GUNSIM_PNG_FUNCTIONS(GUNSIM_FIND)
        },
        error);
}

#undef GUNSIM_FIND

#endif

}  // namespace platform
