// The screen effects: the fade counted in frames, the blink's interval, the splash logo, the main
// menu's ad call, and where the real scenes use them.

#include "tests/presentation/PresentationFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsIntegration.h"
#include "game/presentation/Blink.h"
#include "game/presentation/FadeOut.h"
#include "game/presentation/GameLogo.h"
#include "game/presentation/MainMenu.h"
#include "game/weapons/HudStates.h"
#include "game/weapons/Player.h"
#include "game/weapons/Variable.h"

#include <cmath>

namespace presentationtest {
namespace {

// Holds the last object made by Faded; a second call replaces all three pointers, so a test that
// still needs the earlier object has to keep its own reference.
class FadeOutTest : public PresentationFixture {
  protected:
    /// An object with a text, faded with these settings.
    game::FadeOut& Faded(float fadeFactor = 3.0f) {
        object = world.CreateObject("Faded");
        text = object->AddComponent<engine::Text>();
        // The opacity starts at 0.8 and not at 1, which shows that the fade sets its own value:
        // after one step of 3 the text is at 252 / 255, above where it began.
        text->color = {0.2f, 0.4f, 0.6f, 0.8f};
        fade = object->AddComponent<game::FadeOut>();
        fade->fadeFactor = fadeFactor;
        return *fade;
    }
    engine::SceneObject* object = nullptr;
    engine::Text* text = nullptr;
    game::FadeOut* fade = nullptr;
};

TEST_F(FadeOutTest, TheFadeEndsOnTheFrameItsOpacityReachesZero) {
    struct Case {
        float fadeFactor;
        int lastFrame;
    };
    // 255 / 3 is 85 frames; 4 does not divide 255, so the last frame overshoots to -1.
    for (const Case c : {Case{3.0f, 85}, Case{4.0f, 64}, Case{51.0f, 5}}) {
        Faded(c.fadeFactor);
        // Every frame before the last must leave the object showing, with the opacity down by
        // exactly one factor per frame. With 4, frame 63 still has 255 - 252 = 3 left.
        for (int frame = 1; frame < c.lastFrame; ++frame) {
            Frames(1);
            ASSERT_TRUE(object->ActiveSelf()) << c.fadeFactor << " ended early, frame " << frame;
            ASSERT_NEAR(text->color.a, (255.0f - c.fadeFactor * static_cast<float>(frame)) / 255.0f,
                        1e-5f);
        }
        Frames(1);
        EXPECT_FALSE(object->ActiveSelf()) << c.fadeFactor;
        EXPECT_LE(text->color.a, 0.0f);
        // The overshoot is less than one step: with a factor of 4 the end is -1 / 255, above the
        // limit of -4 / 255.
        EXPECT_GT(text->color.a, -c.fadeFactor / 255.0f);
        // Only the opacity changed, and the next showing starts from full again.
        EXPECT_EQ(glm::vec3(text->color), glm::vec3(0.2f, 0.4f, 0.6f));
        // The counter is back at 255 while the text keeps its last opacity; the text only changes
        // with the first step after the object is shown again.
        EXPECT_EQ(fade->Alpha(), 255.0f);
        object->SetActive(true);
        Frames(1);
        EXPECT_NEAR(text->color.a, (255.0f - c.fadeFactor) / 255.0f, 1e-5f);
        // The finished object is removed, and a frame run to let that happen, before Faded makes
        // the next one.
        world.Destroy(object);
        Frames(1);
    }
    // None of these fades had GameOver set, so their ending must leave the shared game status
    // alone.
    EXPECT_FALSE(game::GameStatus::Finished);
}

TEST_F(FadeOutTest, EndingTheGameWritesTheResultWordAndDestructionWaitsItsTime) {
    struct Case {
        game::OverStatus status;
        const char* word;
    };
    for (const Case c :
         {Case{game::OverStatus::Failed, "Failed"}, Case{game::OverStatus::Passed, "Passed"}}) {
        // The status is static and outlives each case, so the word and the flag from the first
        // would otherwise satisfy the checks of the second.
        game::GameStatus::GameOverStatus.clear();
        game::GameStatus::Finished = false;
        game::FadeOut& f = Faded(51.0f);
        f.gameOverStatus = c.status;
        f.GameOver = true;
        f.SelfDestroy = true;
        f.destroyTime = 0.5f;
        // Taken while the object is alive, so the test can later ask whether it is gone without
        // touching a raw pointer to a destroyed object.
        engine::Ref<engine::SceneObject> ref = object->GetRef();
        // Four steps of 51 leave 255 - 204 = 51, so nothing may be written yet; the fifth reaches
        // 0 and ends the game.
        Frames(4);
        EXPECT_TRUE(game::GameStatus::GameOverStatus.empty());
        Frames(1);
        EXPECT_EQ(game::GameStatus::GameOverStatus, c.word);
        EXPECT_TRUE(game::GameStatus::Finished);
        Frames(25);  // under half a second: still there, hidden
        ASSERT_FALSE(ref.IsEmpty());
        // The object is already inactive while it waits, so the countdown to its destruction must
        // not depend on the object being active.
        EXPECT_FALSE(ref.Get()->ActiveSelf());
        Frames(6);
        EXPECT_TRUE(ref.IsEmpty()) << c.word;
    }
}

// The sprite is added after the text and still is the one that fades, so the choice between
// graphics does not follow the order in which they were added.
TEST_F(FadeOutTest, OnlyTheFirstGraphicFadesAndTheObjectRisesAlongItsOwnUp) {
    game::FadeOut& f = Faded();
    auto* sprite = object->AddComponent<engine::SpriteRenderer>();
    sprite->color = {1.0f, 0.5f, 0.0f, 0.3f};
    f.GoUp = true;
    f.Speed = 6.0f;
    // Lying on its side, its own up is the world's -x.
    object->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    Frames(10);
    // Ten steps of the default factor 3 take off 30. The sprite's own 0.3 plays no part in the
    // result.
    EXPECT_NEAR(sprite->color.a, (255.0f - 30.0f) / 255.0f, 1e-5f);
    EXPECT_EQ(glm::vec3(sprite->color), glm::vec3(1.0f, 0.5f, 0.0f));
    EXPECT_EQ(text->color.a, 0.8f);
    const glm::vec3 at = object->GetTransform().Position();
    EXPECT_NEAR(at.x, -6.0f * 10.0f * static_cast<float>(DT), 1e-4f);
    EXPECT_NEAR(at.y, 0.0f, 1e-4f);
}

TEST_F(FadeOutTest, WithoutAGraphicItStillEndsAndWithNoFactorItNeverDoes) {
    engine::SceneObject* bare = world.CreateObject("Bare");
    auto* plain = bare->AddComponent<game::FadeOut>();
    plain->fadeFactor = 51.0f;
    plain->GameOver = true;
    // Five steps of 51 use up the 255 with nothing to draw them on: the count runs in the
    // component itself, and the end of the game hangs on that count.
    Frames(5);
    EXPECT_FALSE(bare->ActiveSelf());
    EXPECT_TRUE(game::GameStatus::Finished);

    // A factor of 0 takes nothing off, so the count never reaches its end. The opacity is still
    // written each frame, which lifts the text from 0.8 to 1.
    Faded(0.0f);
    Frames(300);
    EXPECT_TRUE(object->ActiveSelf());
    EXPECT_EQ(text->color.a, 1.0f);
}

// On the firing view: "EMPTY" rises and fades each time the magazine runs dry.
TEST_F(FadeOutTest, TheEmptyNoticeFadesAndRisesEachTimeTheMagazineRunsDry) {
    Load();
    game::GunHandler::Find()->ShowGun(0);  // one round in the magazine
    game::GameStatus::SetCanvasScreen("HudPanel");
    Frames(1);
    auto* player = Gun().GetComponent<game::Player>();
    player->UpdateChamber();
    game::ShowFiringState();
    game::Variable::SetMode("SINGLE");
    engine::SceneObject* notice = world.Find("EmptyNotice");
    EXPECT_EQ(notice, nullptr) << "hidden while there are rounds";
    // world.Find does not return the hidden notice, so its layout is reached through the panel,
    // whose FindChild does.
    auto* layout = game::GameStatus::GetCanvasPanel("HudPanel")
                       ->FindChild("EmptyNotice")
                       ->GetComponent<engine::RectLayout>();
    const float home = layout->position.y;

    for (int round = 0; round < 2; ++round) {
        player->Fire();
        Frames(1);
        notice = world.Find("EmptyNotice");
        ASSERT_NE(notice, nullptr) << "round " << round;
        EXPECT_EQ(notice->GetComponent<engine::Text>()->text, "EMPTY");
        // Shown by the gun's frame step, it takes its first fade step in that frame or, the first
        // time (before its first frame), in the next: either way 85 steps in all.
        auto* noticeFade = notice->GetComponent<game::FadeOut>();
        // Works out the steps already taken from the opacity left: 252 gives (255 - 252) / 3 = 1.
        // Rounding keeps a small float error from losing a step.
        int faded = static_cast<int>(std::lround((255.0f - noticeFade->Alpha()) / 3.0f));
        EXPECT_LE(faded, 1);
        // The notice drops out of world.Find once its fade hides it, which ends the loop; the
        // limit of 200 stops a fade that never ends from hanging the test.
        while (world.Find("EmptyNotice") != nullptr && faded < 200) {
            Frames(1);
            ++faded;
        }
        EXPECT_EQ(faded, 85);
        EXPECT_GT(layout->position.y, home + 50.0f);
        // Refilled, and empty again: from the same place once more.
        game::ShowFiringState();
        player->UpdateChamber();
        Frames(2);
        EXPECT_EQ(world.Find("EmptyNotice"), nullptr);
    }
    EXPECT_EQ(Errors(), 0);
}

class BlinkTest : public PresentationFixture {};

TEST_F(BlinkTest, ItSwitchesOnlyOnceTheTimerIsGreaterThanTheDelay) {
    engine::SceneObject* object = world.CreateObject("Hint");
    auto* text = object->AddComponent<engine::Text>();
    object->AddComponent<game::Blink>()->delay = 1.0f;
    // Quarter seconds add up exactly: the fourth frame reaches the delay and must not switch.
    const double quarter = 0.25;
    for (int i = 0; i < 4; ++i)
        world.Step(quarter);
    EXPECT_TRUE(text->Enabled());
    // The fifth quarter brings the timer to 1.25, the first value greater than the delay.
    world.Step(quarter);
    EXPECT_FALSE(text->Enabled());
    // Four more quarters make exactly 1 again. Had the 0.25 beyond the delay been carried over,
    // the fourth would reach 1.25 and switch too early.
    for (int i = 0; i < 4; ++i)
        world.Step(quarter);
    EXPECT_FALSE(text->Enabled()) << "the timer restarts at 0 after a switch";
    world.Step(quarter);
    EXPECT_TRUE(text->Enabled());

    // Only the blink's own words are kept from the log. Each switch logs the new state and then
    // "Called", so off and on again give four lines.
    std::vector<std::string> said;
    for (const auto& line : memory->Lines()) {
        if (line.text == "True" || line.text == "False" || line.text == "Called")
            said.push_back(line.text);
    }
    EXPECT_EQ(said, (std::vector<std::string>{"False", "Called", "True", "Called"}));

    world.SetTimeScale(0.0);
    for (int i = 0; i < 20; ++i)
        world.Step(quarter);
    EXPECT_TRUE(text->Enabled());
}

TEST_F(BlinkTest, TheSelectionHintBlinks) {
    Load();
    ToSelection();
    engine::SceneObject* hint = world.Find("PickHint");
    ASSERT_NE(hint, nullptr);
    auto* text = hint->GetComponent<engine::Text>();
    ASSERT_NE(hint->GetComponent<game::Blink>(), nullptr);
    // The hint may be back on by the last frame, so the text is looked at in each frame and one
    // sighting of it switched off is enough.
    bool sawOff = false;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        sawOff = sawOff || !text->Enabled();
    }
    EXPECT_TRUE(sawOff);
}

class GameLogoTest : public PresentationFixture {
  protected:
    // Builds a logo with its sound source and animation in place before GameLogo is added. The
    // idle clip loops, so it would not end by itself and a stopped animator points to GameLogo. A
    // null clip makes a silent logo.
    game::GameLogo& Logo(const engine::AudioClip* clip) {
        engine::SceneObject* object = world.CreateObject("Logo");
        object->AddComponent<engine::AudioSource>()->SetClip(clip);
        animator = object->AddComponent<engine::AnimationPlayer>();
        auto idle = std::make_shared<engine::AnimationClip>();
        idle->name = "Idle";
        idle->length = 1.0;
        idle->loop = true;
        animator->clip = idle;
        animator->playAutomatically = true;
        return *object->AddComponent<game::GameLogo>();
    }
    engine::AnimationPlayer* animator = nullptr;
};

TEST_F(GameLogoTest, TheAnimationRunsWhileTheSoundPlaysAndTheStepsStopAtFive) {
    engine::AudioClip sound{"Logo", 0.5, nullptr};
    game::GameLogo& logo = Logo(&sound);
    // The sound lasts half a second: after 20 frames it is still playing, after 40 it is over and
    // the animator must be off.
    Frames(20);
    EXPECT_TRUE(animator->Enabled());
    EXPECT_TRUE(animator->IsPlaying());
    Frames(20);
    EXPECT_FALSE(animator->Enabled());
    EXPECT_EQ(logo.BulletIndex(), 0);
    Frames(60 * 5 + 30);
    EXPECT_EQ(logo.BulletIndex(), 5);
    // The index has reached 5 by now; these extra frames would show it if the steps went on past
    // that.
    Frames(120);
    EXPECT_EQ(logo.BulletIndex(), 5);
}

// With no clip the source is not playing from the start, the same condition that ends the
// animation after a sound, so the first frame already switches the animator off.
TEST_F(GameLogoTest, ASilentLogoStopsInItsFirstFrame) {
    Logo(nullptr);
    Frames(1);
    EXPECT_FALSE(animator->Enabled());
}

TEST_F(GameLogoTest, TheSplashLogoPlaysItsSound) {
    Load("Boot");
    engine::SceneObject* title = world.Find("SplashPanel")->FindChild("Title");
    ASSERT_NE(title->GetComponent<game::GameLogo>(), nullptr);
    auto* sound = title->GetComponent<engine::AudioSource>();
    // Exactly one play: the sound has been started, and nothing in the scene's start has started
    // it a second time.
    EXPECT_EQ(sound->PlayCount(), 1);
    EXPECT_TRUE(sound->IsPlaying()) << "the splash's own start must not silence it";
    ASSERT_NE(sound->Clip(), nullptr);
    EXPECT_EQ(sound->Clip()->name, engine::Resources::Get().LoadClip("Audio/Splash")->name);
}

class MainMenuTest : public PresentationFixture {};

// Coming through the boot scene is what provides the ad manager here; the next test loads the
// scene directly and has none.
TEST_F(MainMenuTest, TheMainMenuShowsTheBannerAndLoadsAnInterstitial) {
    StartFromBoot();
    ASSERT_NE(world.Find("MainMenuPanel")->GetComponent<game::MainMenu>(), nullptr);
    game::AdsIntegration* ads = game::AdsIntegration::Instance.Get();
    ASSERT_NE(ads, nullptr);
    EXPECT_TRUE(ads->Banner()->IsShown());
    EXPECT_TRUE(ads->IsInterstitialLoaded());
    EXPECT_EQ(Errors(), 0);
}

// The menu must cope with the shared ad instance being absent: its panel still comes up and
// nothing is logged as an error.
TEST_F(MainMenuTest, WithoutAnAdManagerTheMenuStillComesUpWithoutAnError) {
    Load();
    EXPECT_NE(world.Find("MainMenuPanel"), nullptr);
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
}  // namespace presentationtest
