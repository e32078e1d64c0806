/*
 * Works out a URL's scheme, says which schemes the desktop takes, and starts a separate program
 * with the URL. SpawnUrlOpener does not call DesktopCanOpen, so a caller that wants the scheme
 * limited has to ask first. No state is kept between calls.
 */
#include "platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace platform {

std::string DesktopUrlOpener() {
    if (const char* opener = std::getenv("GUNSIM_URL_OPENER");
        opener != nullptr && *opener != '\0') {
        return opener;
    }
    return "xdg-open";
}

std::string UrlScheme(const std::string& url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        // The character tests are undefined for negative values, which a plain char holding a
        // UTF-8 byte can have.
        const auto c = static_cast<unsigned char>(url[i]);
        // A digit or sign may follow the first letter but not lead: "a1+b:x" gives "a1+b", while
        // "1a:x" gives an empty scheme.
        const bool allowed = std::isalpha(c) != 0 ||
                             (i > 0 && (std::isdigit(c) != 0 || c == '+' || c == '-' || c == '.'));
        if (!allowed) return {};
        scheme.push_back(static_cast<char>(std::tolower(c)));
    }
    return scheme;
}

bool DesktopCanOpen(const std::string& url) {
    const std::string scheme = UrlScheme(url);
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}

std::vector<std::string> OpenerArguments(const std::string& opener, const std::string& url) {
    return {opener, url};
}

bool SpawnUrlOpener(const std::string& opener, const std::string& url, std::string& error) {
    std::vector<std::string> arguments = OpenerArguments(opener, url);
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    // These pointers borrow the strings in `arguments`, which must stay unchanged until the spawn
    // call returns.
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t child = 0;
    const int failed =
        ::posix_spawnp(&child, opener.c_str(), nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number itself, so the message is made from `failed` and not
    // from errno.
    if (failed != 0) {
        error = "cannot start " + opener + ": " + std::strerror(failed);
        return false;
    }
    // The opener may take its time (a browser starting); the frame must not wait for it.
    std::thread([child] {
        // Without this wait the ended child would stay a zombie; a signal can interrupt the wait,
        // hence the loop.
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace platform
