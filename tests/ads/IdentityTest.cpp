// The device's advertising test identity, as the ad manager and Market derive it.

#include <cstdlib>
#include <regex>

#include "game/ads/AdsIntegration.h"
#include "game/ads/Market.h"
#include "game/ads/TestIdentity.h"
#include "tests/ads/AdsFixture.h"

namespace adstest {
namespace {

// Checks that a device identifier becomes an advertising identity of 32 upper-case hexadecimal
// digits, the MD5 digest of its bytes. Known digests test the function alone; the fixture tests
// then set the identifier through the platform and read the result back from the ad manager and
// from Market, which must agree.
bool IsUpperHex32(const std::string& text) {
    return std::regex_match(text, std::regex("[0-9A-F]{32}"));
}

TEST(TestIdentityTest, IsTheUpperCaseDigestOfTheUtf8Bytes) {
    // The empty and ASCII rows fix the digest itself; the last row would differ if the text were
    // hashed in another encoding than UTF-8.
    const struct {
        std::string androidId;
        std::string identity;
    } cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"\xc3\xa9", "66DDCD97CFDEABB2F6FB8A999B4BC76F"},  // "é": its two UTF-8 bytes
    };
    for (const auto& c : cases) {
        const std::string identity = game::TestIdentityOf(c.androidId);
        EXPECT_EQ(identity, c.identity) << "android id \"" << c.androidId << "\"";
        EXPECT_TRUE(IsUpperHex32(identity)) << identity;
    }
    // Md5Sum itself stays lower case; only the identity is upper case.
    EXPECT_EQ(game::Market::Md5Sum("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

class IdentityTest : public AdsFixture {};

TEST_F(IdentityTest, AdManagerAndMarketDeriveTheSameIdentityFromThePlatform) {
    auto* ads = world.CreateObject("AdsIntegration")->AddComponent<game::AdsIntegration>();
    auto* market = world.CreateObject("Market")->AddComponent<game::Market>();
    market->interstitialKeys = {"k"};

    // Worked out separately from the fixture's identifier, then compared with each of the four
    // ways of asking for it.
    const std::string expected = game::TestIdentityOf(ANDROID_ID);
    EXPECT_TRUE(IsUpperHex32(expected));
    EXPECT_EQ(ads->DeviceId(), expected);
    EXPECT_EQ(game::Market::DeviceID, expected);
    EXPECT_EQ(market->GetDeviceID(), expected);
    EXPECT_EQ(game::Market::GetAndroidAdMobID(), expected);
    // The ad manager writes its identity line once, at registration.
    EXPECT_EQ(memory->Count("Device ID : " + expected), 1);
}

TEST_F(IdentityTest, AnEmptyIdentifierFromTheEnvironmentStillGives32Digits) {
    ::setenv("GUNSIM_ANDROID_ID", "", 1);
    auto* ads = world.CreateObject("AdsIntegration")->AddComponent<game::AdsIntegration>();
    // The same digest as the empty row of the table above: an empty identifier is hashed like any
    // other, and no error is logged.
    EXPECT_EQ(ads->DeviceId(), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(memory->CountLevel(engine::LogLevel::Error), 0);
}

// The literal below is split after \x9f because a hex escape takes in every hex digit that
// follows, and the next letter, "e", is one.
TEST_F(IdentityTest, ANonAsciiIdentifierHashesItsUtf8Bytes) {
    ::setenv("GUNSIM_ANDROID_ID",
             "Gr\xc3\xbc\xc3\x9f"
             "e, \xe4\xb8\x96\xe7\x95\x8c",
             1);
    auto* ads = world.CreateObject("AdsIntegration")->AddComponent<game::AdsIntegration>();
    EXPECT_EQ(ads->DeviceId(), "3F09D838CD485BFAD6C29AC11286F1AC");
}

}  // namespace
}  // namespace adstest
