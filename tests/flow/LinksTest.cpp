// The main menu's store links: each opens its own page once, after the press's feedback.

#include "tests/flow/FlowFixture.h"

#include "game/ads/Link.h"

namespace {

using flowtest::FlowFixture;

using LinksTest = FlowFixture;

TEST_F(LinksTest, RateAndMoreOpenTheirPagesOnceEach) {
    const game::Link& link = *game::Link::Instance.Get();
    ASSERT_FALSE(link.rate.empty());
    ASSERT_FALSE(link.more.empty());
    ASSERT_TRUE(Tap("RateButton"));
    Frames(1);
    EXPECT_TRUE(device.Record().openedUrls.empty());  // the action waits for the feedback
    Frames(1);
    EXPECT_EQ(device.Record().openedUrls, std::vector<std::string>{link.rate});
    Press("MoreButton");
    EXPECT_EQ(device.Record().openedUrls, (std::vector<std::string>{link.rate, link.more}));
    EXPECT_EQ(Errors(), 0) << ErrorLines();
}

}  // namespace
