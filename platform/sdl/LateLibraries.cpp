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

#define GUNSIM_FIND(name) Find(library, soname, #name, loaded.table.name, loaded.failure);

template <class Table>
const Table* Answer(const Loaded<Table>& loaded, std::string& error) {
    if (!loaded.failure.empty()) {
        error = loaded.failure;
        return nullptr;
    }
    return &loaded.table;
}

}  // namespace

// The sonames are those of Debian's runtime packages (libsdl2-ttf-2.0-0, libfontconfig1,
// libpng16-16), which the game's package depends on by name.
const TtfLibrary* LoadTtf(std::string& error) {
    static std::once_flag once;
    static Loaded<TtfLibrary> loaded;
    std::call_once(once, [] {
        const char* soname = "libSDL2_ttf-2.0.so.0";
        if (void* library = OpenLocalLibrary(soname, loaded.failure)) {
            GUNSIM_TTF_FUNCTIONS(GUNSIM_FIND)
        }
    });
    return Answer(loaded, error);
}

const FontconfigLibrary* LoadFontconfig(std::string& error) {
    static std::once_flag once;
    static Loaded<FontconfigLibrary> loaded;
    std::call_once(once, [] {
        const char* soname = "libfontconfig.so.1";
        if (void* library = OpenLocalLibrary(soname, loaded.failure)) {
            GUNSIM_FONTCONFIG_FUNCTIONS(GUNSIM_FIND)
        }
    });
    return Answer(loaded, error);
}

const PngLibrary* LoadPng(std::string& error) {
    static std::once_flag once;
    static Loaded<PngLibrary> loaded;
    std::call_once(once, [] {
        const char* soname = "libpng16.so.16";
        if (void* library = OpenLocalLibrary(soname, loaded.failure)) {
            GUNSIM_PNG_FUNCTIONS(GUNSIM_FIND)
        }
    });
    return Answer(loaded, error);
}

#undef GUNSIM_FIND

#endif

}  // namespace platform
