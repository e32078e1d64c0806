#pragma once

#include <string>
#include <string_view>

namespace game {

/// The MD5 digest (RFC 1321) of the bytes of text, as 32 lower-case hexadecimal digits. The bytes
/// are hashed as they are, so UTF-8 text hashes its multi-byte encoding.
std::string Md5Sum(std::string_view text);

}  // namespace game
