// Store links: the URLs reach the platform's opener exactly as built, one argument each.

#include "game/ads/KeyList.h"
#include "game/ads/Link.h"
#include "tests/ads/AdsFixture.h"

namespace adstest {
namespace {

using game::Link;

// Quotes, a command separator and a command substitution: a shell would act on each of them.
const std::string HOSTILE = "Bob's \"Guns\" & Co; rm -rf ~ $(touch /tmp/gunsim-pwned) `id`";

// Sets up a platform of the given kind whose company name is full of characters a shell would act
// on, then checks that Link passes its URLs on unchanged. MakeLink builds a Link with its
// addresses in place, OpenRate and OpenMore send them to the platform, and Opened reads back what
// the headless device recorded. The Android fixture differs only in the platform kind, which
// decides whether "market:" links can be opened.
platform::HeadlessConfig Config(engine::PlatformKind kind) {
    platform::HeadlessConfig config;
    config.kind = kind;
    config.companyName = HOSTILE;
    return config;
}

class LinkTest : public AdsFixture {
  protected:
    explicit LinkTest(engine::PlatformKind kind = engine::PlatformKind::Desktop)
        : AdsFixture({}, Config(kind)) {}

    Link* MakeLink(std::string rate, std::string more, bool goPlayStore) {
        engine::SceneObject* object = world.CreateObject("Link");
        // The object stays inactive while the fields are filled in, so the component sees them
        // when activation runs its creation hook.
        object->SetActive(false);
        auto* link = object->AddComponent<Link>();
        link->rate = std::move(rate);
        link->more = std::move(more);
        link->goPlayStore = goPlayStore;
        object->SetActive(true);
        return link;
    }
    const std::vector<std::string>& Opened() const { return device.Record().openedUrls; }
};

class AndroidLinkTest : public LinkTest {
  protected:
    AndroidLinkTest() : LinkTest(engine::PlatformKind::Android) {}
};

TEST_F(LinkTest, OpenRateAndOpenMoreOpenTheirLinksUnchanged) {
    const std::string rate = "https://example.com/rate?app=gunsim&ref=" + HOSTILE;
    Link* link = MakeLink(rate, "https://example.com/more", false);
    EXPECT_EQ(Link::Instance.Get(), link);
    EXPECT_TRUE(link->Object().SurvivesSceneLoads());
    link->OpenRate();
    link->OpenMore();
    // Compares the whole list, so an extra, missing, reordered or escaped URL fails the test.
    EXPECT_EQ(Opened(), (std::vector<std::string>{rate, "https://example.com/more"}));
    EXPECT_EQ(memory->CountLevel(engine::LogLevel::Error), 0);
    EXPECT_STREQ(game::KeyList::RATE_US, "");
    EXPECT_STREQ(game::KeyList::MORE, "");
}

TEST_F(AndroidLinkTest, StoreSearchAppendsTheCompanyNameUnescapedAndIgnoresMore) {
    Link* link = MakeLink("market://details?id=gunsim", "https://example.com/more", true);
    link->OpenMore();
    link->OpenRate();
    ASSERT_EQ(Opened().size(), 2u);
    // With goPlayStore set, the address comes from the company name in the platform's
    // configuration and not from the link's own "more" text.
    EXPECT_EQ(Opened()[0], "market://search?q=" + HOSTILE);
    EXPECT_EQ(Opened()[1], "market://details?id=gunsim");
    EXPECT_EQ(memory->CountLevel(engine::LogLevel::Error), 0);
}

TEST_F(LinkTest, ASchemeTheDesktopCannotOpenIsOneErrorLineNotACrash) {
    Link* link = MakeLink("market://details?id=gunsim", "", true);
    link->OpenRate();
    link->OpenMore();
    Frames(2);
    // One error for each call: the rate link is a "market:" address itself, and goPlayStore makes
    // the other one a "market:" search.
    EXPECT_EQ(memory->CountLevel(engine::LogLevel::Error), 2);
    EXPECT_TRUE(memory->Contains("the desktop cannot open \"market:\" URLs"));
    // An empty link is refused the same way.
    link->goPlayStore = false;
    // With the flag off the link's own "more" text is used, which is empty here, and that brings
    // the third error.
    link->OpenMore();
    EXPECT_EQ(memory->CountLevel(engine::LogLevel::Error), 3);
}

TEST_F(LinkTest, ALaterLinkLeavesTheFirstRegistered) {
    Link* first = MakeLink("https://example.com/first", "", false);
    Link* second = MakeLink("https://example.com/second", "", false);
    // Destruction is only pending at this point, so a frame has to pass before the test checks
    // that the first link is still the registered one.
    EXPECT_TRUE(second->Object().IsDestroyPending());
    Frames(1);
    EXPECT_EQ(Link::Instance.Get(), first);
    Link::Instance->OpenRate();
    EXPECT_EQ(Opened(), (std::vector<std::string>{"https://example.com/first"}));
}

}  // namespace
}  // namespace adstest
