/*
 * Holds the platform's own number writer and reader to the standard library's to_chars and
 * from_chars, run side by side in the same process. Writing is compared as text, over a list of
 * edge values and then up to 40000 seeded random draws, for double and for float. Reading is
 * compared by error code, stopping point and, where the standard library succeeds, value.
 */
#include "platform/web/CharconvFallback.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

template <class T>
std::string Desktop(T value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// ASSERT needs a function returning void, so a failed conversion is recorded here and the caller
// still gets a string to compare.
template <class T>
std::string Fallback(T value) {
    char buffer[64];
    const auto result = platform::charconv::ShortestChars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(result.ec, std::errc());
    return std::string(buffer, result.ptr);
}

template <class T>
std::vector<T> Edges() {
    using L = std::numeric_limits<T>;
    // The shorter notation wins: 100 stays "100", while 1e7 becomes "1e+07", five characters
    // against eight. The third is divided in T, so float gets its own rounding.
    return {T(0),          -T(0),         T(1),       T(-1),           T(0.1),       T(1) / T(3),
            T(100),        T(1e7),        T(1e15),    T(1e16),         T(1e17),      T(1e21),
            T(1e-4),       T(1e-5),       T(123.456), T(0.25),         T(1.0 / 60),  T(16.666666),
            L::max(),      L::lowest(),   L::min(),   L::denorm_min(), L::epsilon(), T(1e-30),
            L::infinity(), -L::infinity()};
}

// State dumps and settings files are compared byte for byte between the wasm and the desktop
// builds, so every number must come out as the desktop writes it.
template <class T>
void ExpectSameTextAsTheDesktop() {
    for (const T value : Edges<T>())
        EXPECT_EQ(Fallback(value), Desktop(value)) << "value " << Desktop(value);
    std::mt19937_64 random(12345);
    using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    int differ = 0;
    for (int i = 0; i < 40000 && differ < 10; ++i) {
        // Any bit pattern (every exponent), then values of a game's size (frame times, angles).
        T value;
        if (i % 2 == 0) {
            // For float the cast keeps the low 32 bits of the draw. NaN patterns are skipped,
            // which leaves finite values and infinities to compare.
            const auto bits = static_cast<Bits>(random());
            std::memcpy(&value, &bits, sizeof value);
            if (std::isnan(value)) continue;
        } else {
            value = static_cast<T>(std::uniform_real_distribution<double>(-1000.0, 1000.0)(random));
        }
        if (Fallback(value) != Desktop(value)) {
            ADD_FAILURE() << Fallback(value) << " != " << Desktop(value);
            ++differ;
        }
    }
}

TEST(CharconvFallbackTest, WritesTheDesktopsShortestText) {
    ExpectSameTextAsTheDesktop<double>();
    ExpectSameTextAsTheDesktop<float>();
}

// 0.125 takes five characters at its shortest, one more than the buffer holds.
TEST(CharconvFallbackTest, TooSmallABufferIsRefused) {
    char buffer[4];
    const auto result = platform::charconv::ShortestChars(buffer, buffer + sizeof buffer, 0.125);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
}

TEST(CharconvFallbackTest, ReadsWhatTheDesktopReads) {
    // "123abc" reads 123 and stops after three characters, "0x10" reads the 0 and stops at the x,
    // and a leading space or plus is refused. 1e39 fits a double but lies past float's largest,
    // about 3.4e38, so each type is parsed on its own.
    const char* texts[] = {"0",      "-0",  "1.5",  "1e3",    "-2.5e-3",      "123abc",
                           "  1",    "+1",  "",     "-",      ".5",           "5.",
                           "0x10",   "1e",  "1e+",  "inf",    "-inf",         "1e400",
                           "1e-400", "abc", "0.1f", "1e-310", "3.4028235e38", "1e39"};
    for (const char* text : texts) {
        const char* end = text + std::strlen(text);
        double desktop = -7.0, fallback = -7.0;
        const auto d = std::from_chars(text, end, desktop);
        const auto f = platform::charconv::ReadChars(text, end, fallback);
        EXPECT_EQ(f.ec, d.ec) << '"' << text << '"';
        EXPECT_EQ(f.ptr - text, d.ptr - text) << '"' << text << '"';
        if (d.ec == std::errc()) {
            EXPECT_EQ(fallback, desktop) << '"' << text << '"';
        }

        float desktopF = -7.0f, fallbackF = -7.0f;
        const auto df = std::from_chars(text, end, desktopF);
        const auto ff = platform::charconv::ReadChars(text, end, fallbackF);
        EXPECT_EQ(ff.ec, df.ec) << "float \"" << text << '"';
        EXPECT_EQ(ff.ptr - text, df.ptr - text) << "float \"" << text << '"';
        if (df.ec == std::errc()) {
            EXPECT_EQ(fallbackF, desktopF) << "float \"" << text << '"';
        }
    }
}

}  // namespace
