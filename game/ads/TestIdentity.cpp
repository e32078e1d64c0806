/*
 * Hashes the platform's Android identifier and upper-cases the digest; a missing identifier is
 * reported and hashed as empty text.
 */
#include "game/ads/TestIdentity.h"

#include <cctype>

#include "engine/Platform.h"
#include "engine/World.h"
#include "game/ads/Md5Sum.h"
#include "game/state/Report.h"

namespace game {

std::string TestIdentityOf(std::string_view androidId) {
    std::string identity = Md5Sum(androidId);
    // Only the letters a to f change. The cast to unsigned char is needed because toupper is
    // undefined for negative values other than EOF.
    for (char& c : identity)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return identity;
}

std::string DeriveTestIdentity() {
    const std::optional<std::string> androidId =
        engine::World::Current().GetPlatform().SecureSetting("android_id");
    if (!androidId) {
        ReportError(
            "This device has no Android identifier; test ads use the identity of an empty one");
        return TestIdentityOf("");
    }
    return TestIdentityOf(*androidId);
}

std::string DeviceIdLine(std::string_view identity) {
    return "Device ID : " + std::string(identity);
}

}  // namespace game
