/*
 * Computes the MD5 digest of a byte string and returns it as 32 lowercase hex digits. Md5Sum runs
 * ProcessBlock over the full 64-byte blocks in place, then over a padded copy of the remainder.
 * The four state words carry the result from one block to the next, so blocks must be processed in
 * order.
 */
#include "game/ads/Md5Sum.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace game {

namespace {

// Per-round left-rotation amounts, four for each of the four rounds.
constexpr std::array<std::uint32_t, 16> SHIFTS = {7, 12, 17, 22, 5, 9,  14, 20,
                                                  4, 11, 16, 23, 6, 10, 15, 21};

// floor(abs(sin(i + 1)) * 2^32), written out because the digest must not depend on a libm.
constexpr std::array<std::uint32_t, 64> SINES = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

constexpr std::size_t BLOCK_BYTES = 64;

// The count must lie between 1 and 31, because a count of 0 would shift right by 32, which is
// undefined. SHIFTS stays within 4 to 23.
std::uint32_t RotateLeft(std::uint32_t value, std::uint32_t count) {
    return (value << count) | (value >> (32u - count));
}

// Reads exactly 64 bytes from `block` and updates `state` in place.
void ProcessBlock(std::array<std::uint32_t, 4>& state, const unsigned char* block) {
    std::array<std::uint32_t, 16> words{};
    for (std::size_t i = 0; i < words.size(); ++i) {
        // MD5 reads its words little-endian whatever the machine's byte order.
        words[i] = static_cast<std::uint32_t>(block[i * 4]) |
                   static_cast<std::uint32_t>(block[i * 4 + 1]) << 8 |
                   static_cast<std::uint32_t>(block[i * 4 + 2]) << 16 |
                   static_cast<std::uint32_t>(block[i * 4 + 3]) << 24;
    }
    std::uint32_t a = state[0];
    std::uint32_t b = state[1];
    std::uint32_t c = state[2];
    std::uint32_t d = state[3];
    for (std::size_t i = 0; i < 64; ++i) {
        std::uint32_t mixed = 0;
        std::size_t wordIndex = 0;
        switch (i / 16) {
            case 0:
                mixed = (b & c) | (~b & d);
                wordIndex = i;
                break;
            case 1:
                mixed = (d & b) | (~d & c);
                // Each round visits all 16 words in a different order; step 17 takes word (5 * 17
                // + 1) % 16 = 6.
                wordIndex = (5 * i + 1) % 16;
                break;
            case 2:
                mixed = b ^ c ^ d;
                wordIndex = (3 * i + 5) % 16;
                break;
            default:
                mixed = c ^ (b | ~d);
                wordIndex = (7 * i) % 16;
                break;
        }
        // The sums wrap modulo 2^32, as MD5 requires. Step 17 is in round 1, so its rotation is
        // SHIFTS[4 + 1] = 9.
        const std::uint32_t rotated =
            RotateLeft(a + mixed + SINES[i] + words[wordIndex], SHIFTS[(i / 16) * 4 + i % 4]);
        a = d;
        d = c;
        c = b;
        b += rotated;
    }
    // The block's result is added to the old state, not stored over it; this chains the blocks.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

}  // namespace

std::string Md5Sum(std::string_view text) {
    std::array<std::uint32_t, 4> state = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};

    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t length = text.size();
    std::size_t offset = 0;
    for (; offset + BLOCK_BYTES <= length; offset += BLOCK_BYTES) {
        ProcessBlock(state, bytes + offset);
    }

    // The tail, a 1 bit, zeros up to 56 bytes mod 64, then the bit length: one or two blocks.
    std::array<unsigned char, 2 * BLOCK_BYTES> tail{};
    const std::size_t rest = length - offset;
    for (std::size_t i = 0; i < rest; ++i)
        tail[i] = bytes[offset + i];
    tail[rest] = 0x80;
    // The marker byte and the 8 length bytes need 9 bytes after the rest: 55 + 9 fills one block
    // exactly, while 56 needs a second.
    const std::size_t tailBytes = rest < 56 ? BLOCK_BYTES : 2 * BLOCK_BYTES;
    const std::uint64_t bitLength = static_cast<std::uint64_t>(length) * 8u;
    for (std::size_t i = 0; i < 8; ++i) {
        // The length is stored low byte first. For "abc" it is 24 bits, so tail[56] is 24 and the
        // other seven bytes are 0.
        tail[tailBytes - 8 + i] = static_cast<unsigned char>(bitLength >> (8 * i));
    }
    for (std::size_t block = 0; block < tailBytes; block += BLOCK_BYTES) {
        ProcessBlock(state, tail.data() + block);
    }

    constexpr char HEX_DIGITS[] = "0123456789abcdef";
    std::string digest;
    digest.reserve(32);
    for (const std::uint32_t word : state) {
        // Bytes leave each word lowest first, high hex digit before low: a word 0x67452301 would
        // print as "01234567".
        for (std::uint32_t shift = 0; shift < 32; shift += 8) {
            const std::uint32_t byte = (word >> shift) & 0xffu;
            digest.push_back(HEX_DIGITS[byte >> 4]);
            digest.push_back(HEX_DIGITS[byte & 0x0fu]);
        }
    }
    return digest;
}

}  // namespace game
