/*
 * Finds a readable font file by trying the fixed paths first and asking fontconfig only when both
 * fail. Fontconfig comes through LoadFontconfig at run time, so a system without it gets an error
 * text instead of a font. A browser build has no such search and ends with an error there. Reasons
 * gathered along the way reach the caller only when nothing is found.
 */
#include "platform/sdl/FontLookup.h"

#include <unistd.h>

#include <memory>

#include "platform/sdl/LateLibraries.h"

#ifndef GUNSIM_FONT
#define GUNSIM_FONT ""
#endif

namespace platform {
namespace {

bool Readable(const std::string& path) {
    return !path.empty() && ::access(path.c_str(), R_OK) == 0;
}

std::string AskFontconfig(std::string& error) {
#ifdef __EMSCRIPTEN__
    // The page carries its font at the path the build was configured with.
    error = "the page has no font file at " + std::string(GUNSIM_FONT);
    return {};
#else
    std::string missing;
    const FontconfigLibrary* fc = LoadFontconfig(missing);
    if (fc == nullptr) {
        error = "no fontconfig: " + missing;
        return {};
    }
    // Our own configuration rather than FcInitLoadConfigAndFonts' process-wide one: nothing is left
    // cached behind the game's back, and a leak check sees every allocation freed.
    std::unique_ptr<FcConfig, decltype(fc->FcConfigDestroy)> config(fc->FcInitLoadConfigAndFonts(),
                                                                    fc->FcConfigDestroy);
    if (!config) {
        error = "fontconfig found no configuration";
        return {};
    }
    // The three holders free their objects in reverse order, so the match and the pattern go
    // before the configuration. An empty holder calls no destroy function.
    std::unique_ptr<FcPattern, decltype(fc->FcPatternDestroy)> pattern(
        fc->FcNameParse(reinterpret_cast<const FcChar8*>(FONT_FAMILY)), fc->FcPatternDestroy);
    if (!pattern) {
        error = "fontconfig cannot read the pattern \"" + std::string(FONT_FAMILY) + "\"";
        return {};
    }
    // Both substitutions must come before the match: the configuration's rules (aliases, preferred
    // families) first, then defaults for whatever is still unset.
    fc->FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    fc->FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    // Fontconfig answers with the nearest font it knows, so the file may belong to another family
    // than the one asked for.
    std::unique_ptr<FcPattern, decltype(fc->FcPatternDestroy)> match(
        fc->FcFontMatch(config.get(), pattern.get(), &result), fc->FcPatternDestroy);
    FcChar8* file = nullptr;
    if (!match || fc->FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch ||
        file == nullptr) {
        error = "fontconfig has no font for \"" + std::string(FONT_FAMILY) + "\"";
        return {};
    }
    // `file` points into `match`, so the path is copied before the pattern is destroyed.
    std::string path(reinterpret_cast<const char*>(file));
    if (!Readable(path)) {
        error = "fontconfig's font " + path + " cannot be read";
        return {};
    }
    return path;
#endif
}

}  // namespace

std::string FindFontFile(const std::string& configured, std::string& error) {
    std::string unreadable;
    for (const std::string& file : {configured, std::string(GUNSIM_FONT)}) {
        if (Readable(file)) return file;
        // An empty path is passed over silently; a named but unreadable one is kept for the
        // message, as in "no font: cannot read /a.ttf, no fontconfig: ...".
        if (!file.empty()) unreadable += "cannot read " + file + ", ";
    }
    std::string reason;
    std::string found = AskFontconfig(reason);
    if (!found.empty()) return found;
    error = "no font: " + unreadable + reason;
    return {};
}

}  // namespace platform
