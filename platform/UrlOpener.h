#pragma once
// Handing a URL to the desktop's opener. The URL is passed as one argument of an argument vector
// and never goes through a shell, so quotes, ";" or "$()" in a link or a company name stay text.

#include <string>
#include <vector>

namespace platform {

/// The opener the desktop uses for URLs (xdg-open); the variable GUNSIM_URL_OPENER names another
/// program (tests).
std::string DesktopUrlOpener();

/// The scheme of a URL in lower case ("https" for "HTTPS://x"), empty when it has none.
std::string UrlScheme(const std::string& url);

/// True for the schemes a desktop's opener handles: http, https and mailto.
bool DesktopCanOpen(const std::string& url);

/// The argument vector that opens `url` with `opener`: the opener, then the URL unchanged.
std::vector<std::string> OpenerArguments(const std::string& opener, const std::string& url);

/// Starts `opener` with the URL as its one argument and does not wait for it; the child is reaped
/// in the background. False, with the reason in `error`, when it cannot start.
bool SpawnUrlOpener(const std::string& opener, const std::string& url, std::string& error);

}  // namespace platform
