// What the heads-up display shows, read from what the interface hands the renderer: a fire button
// with its sight mark, a reload button that says RELOAD, the round counter beside its icons and,
// with the magazine empty, beside the reload button; a card with the gun's name and what it is.

#include "tests/presentation/PresentationFixture.h"

#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/weapons/Player.h"

#include <optional>
#include <string>
#include <vector>

namespace presentationtest {
namespace {

class HudLookTest : public PresentationFixture {
  protected:
    /// What is drawn for the object of that name this frame, if anything.
    std::optional<engine::UiDrawItem> Drawn(const std::string& name) {
        for (const engine::UiDrawItem& item : engine::UiSystem::Of(world).DrawList()) {
            if (item.object->Name() == name) return item;
        }
        return std::nullopt;
    }
    std::vector<engine::UiDrawItem> DrawnTexts() {
        std::vector<engine::UiDrawItem> texts;
        for (const engine::UiDrawItem& item : engine::UiSystem::Of(world).DrawList())
            if (item.text != nullptr) texts.push_back(item);
        return texts;
    }
    /// The drawn text that reads `words`, if one does.
    std::optional<engine::UiDrawItem> TextReading(const std::string& words) {
        for (const engine::UiDrawItem& item : DrawnTexts())
            if (item.text->text == words) return item;
        return std::nullopt;
    }
    static float Gap(const engine::UiRect& a, const engine::UiRect& b) {
        const float dx =
            std::max({0.0f, b.min.x - (a.min.x + a.size.x), a.min.x - (b.min.x + b.size.x)});
        const float dy =
            std::max({0.0f, b.min.y - (a.min.y + a.size.y), a.min.y - (b.min.y + b.size.y)});
        return std::max(dx, dy);
    }
    void Enter(const char* control) {
        StartFromBoot();
        ToSelection();
        Press(control);
        Frames(2);
        ASSERT_TRUE(HudShown());
    }
    game::Player& Current() { return *Gun().GetComponent<game::Player>(); }
};

TEST_F(HudLookTest, AFullMagazineShowsTheSightMarkAndTheCounterBesideItsIcons) {
    Enter("Weapon8");  // the revolver: six rounds, six icons
    const auto fire = Drawn("FireButton");
    ASSERT_TRUE(fire.has_value());
    ASSERT_NE(fire->image, nullptr);
    ASSERT_NE(fire->image->sprite, nullptr);
    EXPECT_FALSE(fire->image->sprite->glyph.empty()) << "the fire button carries no symbol";
    EXPECT_FALSE(Drawn("ReloadButton").has_value());

    const auto counter = TextReading("x 6");
    ASSERT_TRUE(counter.has_value());
    // The last lit icon (round six) and the first sit close to the counter and to each other.
    const auto last = Drawn("Round6");
    const auto first = Drawn("Round1");
    ASSERT_TRUE(last.has_value());
    ASSERT_TRUE(first.has_value());
    EXPECT_FALSE(Drawn("Round7").has_value());
    EXPECT_LT(Gap(first->rect, counter->rect), 30.0f) << "the counter stands apart from its icons";
    EXPECT_LT(Gap(last->rect, counter->rect), 200.0f);
    // And next to the fire button.
    EXPECT_LT(Gap(counter->rect, fire->rect), 40.0f);

    // The card names the gun and says what it is.
    EXPECT_TRUE(TextReading("500 Magnum").has_value());
    EXPECT_TRUE(TextReading("Revolver  \u00B7  6 rounds  \u00B7  SINGLE  \u00B7  150 rpm"));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(HudLookTest, AnEmptyMagazineStillShowsItsCountBesideTheReloadButton) {
    Enter("Weapon13");  // the crossbow: one bolt
    Press("FireButton");
    Frames(2);
    EXPECT_EQ(Current().GetAmmo(), 0);
    EXPECT_FALSE(Drawn("BulletHolder").has_value());
    const auto reload = Drawn("ReloadButton");
    ASSERT_TRUE(reload.has_value());
    const auto word = TextReading("RELOAD");
    ASSERT_TRUE(word.has_value());
    EXPECT_LT(Gap(word->rect, reload->rect), 1.0f) << "RELOAD is not on the reload button";
    const auto count = TextReading("x 0");
    ASSERT_TRUE(count.has_value()) << "no count in view with the magazine empty";
    EXPECT_LT(Gap(count->rect, reload->rect), 40.0f);

    // A reload brings the firing controls back, and the count with them.
    Press("ReloadButton");
    Frames(2);
    EXPECT_FALSE(Drawn("ReloadButton").has_value());
    EXPECT_FALSE(TextReading("x 0").has_value());
    EXPECT_TRUE(TextReading("x 1").has_value());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(HudLookTest, TheCardFollowsTheGunOnShow) {
    Enter("Weapon11");  // the minigun
    EXPECT_TRUE(TextReading("Gatlin Minigun").has_value());
    EXPECT_TRUE(TextReading("Minigun  \u00B7  100 rounds  \u00B7  SEMI  \u00B7  1200 rpm"));
    Press("NextGunButton");
    Frames(2);
    EXPECT_FALSE(TextReading("Gatlin Minigun").has_value());
    EXPECT_TRUE(TextReading("M64C").has_value());
    EXPECT_TRUE(TextReading(
        "Assault rifle  \u00B7  30 rounds  \u00B7  SINGLE SEMI BURST  \u00B7  600 rpm"));
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
}  // namespace presentationtest
