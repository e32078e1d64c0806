// gunsim: the game. Without a mode it opens a window; --headless runs it repeatably for tests and
// demos.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/RunLoop.h"
#include "app/Options.h"
#include "engine/Background.h"

#if GUNSIM_HAVE_WINDOW && defined(__EMSCRIPTEN__)
#include "app/BrowserRunner.h"
#elif GUNSIM_HAVE_WINDOW
#include "app/WindowRunner.h"
#endif

namespace {

// Writes an answer to standard output and makes sure it got there: a full disk or a closed pipe
// is a failed command, not a silent success.
int Answer(const std::string& text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (!written || std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fprintf(stderr, "gunsim: cannot write to standard output: %s\n", std::strerror(errno));
        return app::OUTPUT_FAILED_EXIT_CODE;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
    // A page served without cross-origin isolation (and the node build like it) has no threads:
    // background work runs where its result is taken, at the frame the game's clock sets.
    engine::SetWorkerThreadsAvailable(false);
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParseResult parsed = app::ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "gunsim: %s\nTry 'gunsim --help' for more information.\n",
                     parsed.error.c_str());
        return 2;
    }
    const app::Options& options = parsed.options;
    if (options.help) return Answer(app::UsageText());
    if (options.version) return Answer(std::string("gunsim ") + GUNSIM_VERSION + "\n");
    if (options.mode == app::Mode::Headless) return app::RunHeadless(options);
#if GUNSIM_HAVE_WINDOW && defined(__EMSCRIPTEN__)
    return app::RunBrowser(options);
#elif GUNSIM_HAVE_WINDOW
    return app::RunWindow(options);
#else
    std::fputs("gunsim: this build has no window backend; running headless instead\n", stderr);
    return app::RunHeadless(options);
#endif
}
