// gunsim: the game. Without a mode it opens a window; --headless runs it repeatably for tests and
// demos.

#include <cstdio>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "app/Options.h"

#if GUNSIM_HAVE_WINDOW
#include "app/WindowRunner.h"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParseResult parsed = app::ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "gunsim: %s\n%s", parsed.error.c_str(), app::UsageText().c_str());
        return 2;
    }
    const app::Options& options = parsed.options;
    if (options.help) {
        std::fputs(app::UsageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("gunsim %s\n", GUNSIM_VERSION);
        return 0;
    }
    if (options.mode == app::Mode::Headless) return app::RunHeadless(options);
#if GUNSIM_HAVE_WINDOW
    return app::RunWindow(options);
#else
    std::fputs("gunsim: this build has no window backend; running headless instead\n", stderr);
    return app::RunHeadless(options);
#endif
}
