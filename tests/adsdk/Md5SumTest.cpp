#include "game/ads/Md5Sum.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace {

struct Md5Case {
    std::string_view text;
    std::string_view digest;
};

// The test suite of RFC 1321, appendix A.5.
constexpr Md5Case RFC_SUITE[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(Md5SumTest, MatchesTheRfcTestSuite) {
    for (const Md5Case& c : RFC_SUITE) {
        EXPECT_EQ(game::Md5Sum(c.text), c.digest) << "input \"" << c.text << "\"";
    }
}

TEST(Md5SumTest, HashesTheUtf8BytesOfNonAsciiText) {
    // Written as escapes so the test does not hang on the source file's encoding; split where a
    // hex escape would otherwise swallow the letter after it.
    EXPECT_EQ(game::Md5Sum("\xc3\xa9"), "66ddcd97cfdeabb2f6fb8a999b4bc76f");  // "é"
    EXPECT_EQ(game::Md5Sum("Gr\xc3\xbc\xc3\x9f"
                           "e, \xe4\xb8\x96\xe7\x95\x8c"),  // "Grüße, 世界"
              "3f09d838cd485bfad6c29ac11286f1ac");
}

TEST(Md5SumTest, HashesEveryByteIncludingNul) {
    EXPECT_EQ(game::Md5Sum(std::string_view("a\0b", 3)), "70350f6027bce3713f6b76473084309b");
}

TEST(Md5SumTest, PadsCorrectlyAroundTheBlockBoundaries) {
    // 55 bytes is the longest message whose padding fits in its own block; 56 to 63 need a second
    // padding block; 64 and 128 are whole blocks.
    const struct {
        std::size_t length;
        std::string_view digest;
    } cases[] = {
        {55, "04364420e25c512fd958a70738aa8f72"},  {56, "668a72d5ba17f08e62dabcafad6db14b"},
        {63, "7dc2ca208106a2f703567bdff99d8981"},  {64, "c1bb4f81d892b2d57947682aeb252456"},
        {65, "1bc932052302d074bdec39795fe00cf6"},  {127, "a0b28c1da68705c2ff883fe279b72753"},
        {128, "d69cb61a6ee87200676eb0d4b90edbcb"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(game::Md5Sum(std::string(c.length, 'x')), c.digest) << c.length << " bytes";
    }
}

}  // namespace
