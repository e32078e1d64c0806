#pragma once
// The desktop's stand-in for a phone's per-device identifier: a random identifier made on the
// first start and kept in the game's data folder for this user. It is never derived from a
// system-wide machine id, so it cannot be used to follow the user across other applications.

#include <functional>
#include <optional>
#include <string>

namespace platform {

/// The environment variable that, when set (even to the empty string), stands in for the
/// device's identifier; tests and scripted runs use it.
inline constexpr const char* ANDROID_ID_VARIABLE = "GUNSIM_ANDROID_ID";
/// The file, inside the data folder, that keeps the identifier.
inline constexpr const char* DEVICE_ID_FILE = "device-id";

/// The value of GUNSIM_ANDROID_ID when it is set, else empty.
std::optional<std::string> AndroidIdFromEnvironment();

/// Reads the identifier kept in `folder`, making the folder (0700) and the identifier (a file
/// readable by its user only, 0600) when there is none yet or the kept one is damaged. Two games
/// starting at once agree on one identifier. Empty, with the reason in `error`, when the folder
/// cannot be used.
std::optional<std::string> LoadOrCreateDeviceIdentity(const std::string& folder,
                                                      std::string& error);
/// The same; `notice` says, for one error line, when a damaged identifier file was kept aside
/// as "device-id.corrupt" and replaced. A folder or an unreadable file at the name is left as it
/// is (empty, with the reason). Temporaries that a crashed start left behind are removed.
std::optional<std::string> LoadOrCreateDeviceIdentity(const std::string& folder, std::string& error,
                                                      std::string& notice);

/// What both platforms answer for "android_id": the kept identifier, or, when `folder` cannot keep
/// one, an identifier of this run's own (so that such players do not all share one). Each problem
/// is one line to `report`; `error` keeps why the folder could not be used (empty when it could).
std::string KeptOrRunOnlyIdentity(const std::string& folder, std::string& error,
                                  const std::function<void(const std::string&)>& report);

/// True for what LoadOrCreateDeviceIdentity makes: 32 lower-case hexadecimal digits.
bool IsDeviceIdentity(const std::string& text);

}  // namespace platform
