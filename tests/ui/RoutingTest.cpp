// Pointer routing: the topmost active widget that takes touches gets the pointer; its button hears
// pointer-down, pointer-up and, when released over itself, the press.

#include "tests/ui/UiFixture.h"

namespace {

class RoutingTest : public uitest::UiFixture {
  protected:
    // The canvas is made in the constructor, so it exists before each test body adds buttons. Its
    // order 0 is what the tests with a second canvas at -1 compare against.
    RoutingTest() { canvas = AddCanvas("Canvas", 0); }
    engine::SceneObject* canvas = nullptr;
};

TEST_F(RoutingTest, APressFiresOnReleaseOverTheButtonAndNotWhenReleasedOutside) {
    // Centre and size put A over x 150 to 250 and y 175 to 225, so (210, 205) is inside it and
    // (600, 600) is not.
    AddButton(canvas, "A", {200.0f, 200.0f}, {100.0f, 50.0f});
    MouseDown({210.0f, 205.0f});
    EXPECT_EQ(journal, "A:down ");
    EXPECT_TRUE(Ui().PointerTakenThisFrame());
    MouseUp({210.0f, 205.0f});
    EXPECT_EQ(journal, "A:down A:up A:click ");
    // Taken refers to the frame in which the pointer goes down; a release over the button does not
    // set it again.
    EXPECT_FALSE(Ui().PointerTakenThisFrame());

    journal.clear();
    MouseDown({200.0f, 200.0f});
    MouseUp({600.0f, 600.0f});  // dragged off before letting go
    // The button that got the down also gets the up, wherever the release happens. Only the click
    // depends on the release position.
    EXPECT_EQ(journal, "A:down A:up ");

    // Down outside and up over the button is no press either.
    journal.clear();
    // The release belongs to whatever was under the pointer at the down. Here that was nothing, so
    // A does not even hear an up.
    MouseDown({600.0f, 600.0f});
    EXPECT_FALSE(Ui().PointerTakenThisFrame());
    MouseUp({200.0f, 200.0f});
    EXPECT_EQ(journal, "");
}

TEST_F(RoutingTest, TheTopmostWidgetWinsByCanvasOrderThenHierarchyOrder) {
    // Lower covers x 150 to 250 and Upper 170 to 270. They share 210, where the later sibling
    // wins, while 155 belongs to Lower alone.
    AddButton(canvas, "Lower", {200.0f, 200.0f}, {100.0f, 100.0f});
    AddButton(canvas, "Upper", {220.0f, 200.0f}, {100.0f, 100.0f});
    Click({210.0f, 200.0f});
    EXPECT_EQ(journal, "Upper:down Upper:up Upper:click ");
    // Only the lower one is under this point.
    journal.clear();
    Click({155.0f, 200.0f});
    EXPECT_EQ(journal, "Lower:down Lower:up Lower:click ");

    // A canvas that sorts lower lies under everything of this one, though it comes later.
    engine::SceneObject* back = AddCanvas("BackCanvas", -1);
    // Behind covers x 60 to 360 and y 50 to 350, so it lies under both buttons at (210, 200) and
    // is the only widget at (340, 300).
    AddButton(back, "Behind", {210.0f, 200.0f}, {300.0f, 300.0f});
    journal.clear();
    Click({210.0f, 200.0f});
    EXPECT_EQ(journal, "Upper:down Upper:up Upper:click ");
    journal.clear();
    Click({340.0f, 300.0f});
    EXPECT_EQ(journal, "Behind:down Behind:up Behind:click ");
}

TEST_F(RoutingTest, ANonInteractableButtonSwallowsTheTouchAndCallsNothing) {
    AddButton(canvas, "Under", {200.0f, 200.0f}, {100.0f, 100.0f});
    engine::SceneObject* over = AddButton(canvas, "Over", {200.0f, 200.0f}, {100.0f, 100.0f});
    // The button still counts as the topmost widget. If it were skipped, Under would be pressed
    // through a greyed-out control.
    over->GetComponent<engine::Button>()->interactable = false;
    MouseDown({200.0f, 200.0f});
    EXPECT_TRUE(Ui().PointerTakenThisFrame());
    MouseUp({200.0f, 200.0f});
    EXPECT_EQ(journal, "");

    // Made interactable between down and up: the press began on nothing, so nothing fires.
    MouseDown({200.0f, 200.0f});
    // The second down happened while the button was off. Being able to take presses by the time of
    // the release must not complete it.
    over->GetComponent<engine::Button>()->interactable = true;
    MouseUp({200.0f, 200.0f});
    EXPECT_EQ(journal, "");
}

TEST_F(RoutingTest, WidgetsThatTakeNoTouchesLetThePointerThroughToWhatIsUnder) {
    AddButton(canvas, "Button", {200.0f, 200.0f}, {100.0f, 100.0f});
    // A see-through overlay image and a label that covers the button.
    engine::SceneObject* overlay = world.CreateObject("Overlay", canvas);
    // Both covers stretch over the whole canvas and come after the button, so they are on top at
    // the click point.
    overlay->AddComponent<engine::RectLayout>(engine::UiAnchors::Stretch());
    overlay->AddComponent<engine::Image>()->takesTouches = false;
    engine::SceneObject* label = world.CreateObject("Label", canvas);
    label->AddComponent<engine::RectLayout>(engine::UiAnchors::Stretch());
    label->AddComponent<engine::Text>()->text = "over";
    Click({200.0f, 200.0f});
    EXPECT_EQ(journal, "Button:down Button:up Button:click ");

    // An image that takes touches but has no button above it blocks the pointer all the same.
    overlay->GetComponent<engine::Image>()->takesTouches = true;
    // The overlay now takes the touch and no parent of it has a button, so the click ends there
    // with no hook called.
    journal.clear();
    Click({200.0f, 200.0f});
    EXPECT_EQ(journal, "");
    // An inactive blocker or a disabled image does not.
    overlay->GetComponent<engine::Image>()->SetEnabled(false);
    Click({200.0f, 200.0f});
    EXPECT_EQ(journal, "Button:down Button:up Button:click ");
}

TEST_F(RoutingTest, AChildWidgetOfAButtonPressesThatButton) {
    // The icon covers x 190 to 210 in the middle of the button, so the click lands on the icon's
    // image. The hooks heard are those of the button it sits in.
    engine::SceneObject* button = AddButton(canvas, "Button", {200.0f, 200.0f}, {100.0f, 100.0f});
    engine::SceneObject* icon = world.CreateObject("Icon", button);
    icon->AddComponent<engine::RectLayout>(engine::UiAnchors::At({0.5f, 0.5f}, {20.0f, 20.0f}));
    icon->AddComponent<engine::Image>();
    Click({200.0f, 200.0f});
    EXPECT_EQ(journal, "Button:down Button:up Button:click ");
}

TEST_F(RoutingTest, TouchesAreRoutedPerFinger) {
    AddButton(canvas, "Left", {200.0f, 200.0f}, {100.0f, 100.0f});
    AddButton(canvas, "Right", {800.0f, 200.0f}, {100.0f, 100.0f});
    // Each finger starts in a frame of its own, which fixes the order of the two downs in the
    // journal.
    Frame([](engine::Input& in) { in.BeginTouch(1, {200.0f, 200.0f}); });
    Frame([](engine::Input& in) { in.BeginTouch(2, {800.0f, 200.0f}); });
    EXPECT_EQ(journal, "Left:down Right:down ");
    Frame([](engine::Input& in) { in.EndTouch(2); });
    // The move and the end come in one frame. The release must use the moved position, (700, 700),
    // so Left hears its up without a click, while finger 2, lifted in place, gives Right a full
    // press.
    Frame([](engine::Input& in) {
        in.MoveTouch(1, {700.0f, 700.0f});
        in.EndTouch(1);
    });
    EXPECT_EQ(journal, "Left:down Right:down Right:up Right:click Left:up ");
}

TEST_F(RoutingTest, AButtonHiddenWhileHeldHearsPointerUpButNoPress) {
    engine::SceneObject* held = AddButton(canvas, "Held", {200.0f, 200.0f}, {100.0f, 100.0f});
    MouseDown({200.0f, 200.0f});
    // Hidden between the two frames, while the pointer is still held on it.
    held->SetActive(false);
    MouseUp({200.0f, 200.0f});
    // Without the up a held control (the fire button) would stay held for good.
    EXPECT_EQ(journal, "Held:down Held:up ");
}

TEST_F(RoutingTest, AReleaseAndANewPressInOneFrameAreSeenInTheirOrder) {
    AddButton(canvas, "A", {200.0f, 200.0f}, {100.0f, 100.0f});
    MouseDown({200.0f, 200.0f});
    // The mouse button is down both before and after this frame, so comparing end states would
    // show no change. Both events must be handled, first the up and click of the old press, then
    // the new down.
    Frame([](engine::Input& in) {
        in.SetMouseButton(0, false);
        in.SetMouseButton(0, true);
    });
    EXPECT_EQ(journal, "A:down A:up A:click A:down ");
}

TEST_F(RoutingTest, BoundOperationsRunByNameAndAGoneTargetWritesOneErrorLine) {
    // A component offers its operations by name in DeclareOperations; the button's binding finds
    // "Hit" there.
    struct Target : engine::Component {
        int calls = 0;
        void DeclareOperations() override {
            RegisterOperation("Hit", [this] { ++calls; });
        }
    };
    engine::SceneObject* host = world.CreateObject("Host");
    auto* target = host->AddComponent<Target>();
    engine::SceneObject* button = AddButton(canvas, "A", {200.0f, 200.0f}, {100.0f, 100.0f});
    button->GetComponent<engine::Button>()->Bind(engine::ButtonEvent::Press, *target, "Hit");
    Click({200.0f, 200.0f});
    // Read before the host is destroyed, since the pointer must not be used after that.
    EXPECT_EQ(target->calls, 1);
    world.Destroy(host);
    // A frame passes so that the target is gone by the next click.
    Frame();
    Click({200.0f, 200.0f});
    // The click also sends a down and an up, but only the press is bound, so one line is written.
    EXPECT_EQ(memory->CountLevel(engine::LogLevel::Error), 1);
}

TEST_F(RoutingTest, EachOfTheThreeMomentsBindsToItsHookAndNamesTheControlOnceItsTargetIsGone) {
    struct Target : engine::Component {
        std::string seen;
        void DeclareOperations() override {
            RegisterOperation("Down", [this] { seen += "down "; });
            RegisterOperation("Up", [this] { seen += "up "; });
        }
    };
    engine::SceneObject* host = world.CreateObject("Host");
    auto* target = host->AddComponent<Target>();
    auto* button = AddButton(canvas, "Trigger", {200.0f, 200.0f}, {100.0f, 100.0f})
                       ->GetComponent<engine::Button>();
    // Two moments are bound by operation name and the third with a callable that receives the
    // target, so both forms of binding are covered.
    button->Bind(engine::ButtonEvent::PointerDown, *target, "Down");
    button->Bind(engine::ButtonEvent::PointerUp, *target, "Up");
    button->Bind(engine::ButtonEvent::Press, *target, [](Target& t) { t.seen += "press "; });
    Click({200.0f, 200.0f});
    // The up comes before the press, the same order the plain hooks keep.
    EXPECT_EQ(target->seen, "down up press ");
    world.Destroy(host);
    Frame();
    Click({200.0f, 200.0f});
    // One click raises all three moments, and each has one binding to the lost target, so three
    // lines are due. The loop then checks that each moment is named exactly once, which a total of
    // three alone would not show.
    EXPECT_EQ(memory->CountLevel(engine::LogLevel::Error), 3);
    for (const char* moment : {"press", "pointer-down", "pointer-up"}) {
        EXPECT_EQ(memory->Count(std::string("The ") + moment +
                                " of \"Trigger\" is bound to a component that is gone"),
                  1)
            << moment;
    }
}

}  // namespace
