#pragma once
// The advertising test identity of this device: the MD5 digest of its Android identifier, written
// as 32 upper-case hexadecimal digits. The ad manager and Market both derive it through here, so
// the same device always gives them the same identity.

#include <string>
#include <string_view>

namespace game {

/// The identity of an Android identifier: MD5 of its UTF-8 bytes, upper case.
std::string TestIdentityOf(std::string_view androidId);

/// Reads the secure setting "android_id" from the current world's platform and derives the
/// identity. A device with no identifier writes one error line and gets the identity of the empty
/// identifier, so the set-up that follows still has 32 digits to work with.
std::string DeriveTestIdentity();

/// The identity log line: "Device ID : " followed by the identity.
std::string DeviceIdLine(std::string_view identity);

}  // namespace game
