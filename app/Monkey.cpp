/*
 * Feeds a running world with seeded random input and reports the first thing that goes wrong.
 * FrameStart runs before a frame: it carries out the releases and moves that are due, then lets
 * NextEvent draw at most one new event, which presses at once and leaves its release in the
 * scheduled list through After. AfterFrame runs once the frame is done, empties the ErrorWatch and
 * then checks the world with BrokenInvariant. All draws come from one generator, so adding,
 * dropping or reordering a draw changes what every later event of a seed does. Finished ends the
 * run after the last event, the last release and a quiet stretch.
 */
#include "app/Monkey.h"

#include "adsdk/AdNetwork.h"
#include "app/StateReport.h"
#include "engine/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/weapons/Ammo.h"
#include "game/weapons/GunHandler.h"
#include "game/weapons/Player.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace app {
namespace {

// One event every one to six frames: a busy player, with frames between for the game to answer.
constexpr int MIN_GAP_FRAMES = 1;
// RangeInt leaves its upper end out, so 7 gives gaps of up to 6 frames.
constexpr int MAX_GAP_FRAMES = 7;
// After the last event: held presses end and shots' effects and casings run out before the end.
constexpr int64_t SETTLE_FRAMES = 300;
// Turns hold times into frame counts at 60 frames a second. With another frame time the count
// stays the same and the hold lasts longer or shorter in game time.
constexpr double FRAME_SECONDS = 1.0 / 60.0;
// The most icons that can be lit at once: a gun with 30 rounds is expected to light 15.
constexpr int MAX_ICONS = 15;
// Pressing it ends the run: the monkey leaves the quit confirmation alone (tests cover it).
constexpr std::string_view QUIT_CONTROL = "YesButton";

// The order matters: NextEvent draws slots 0 to 2 for short presses and slots 3 to 6 for held
// arrows. A key added here needs those index ranges changed with it.
const std::array<const char*, 7> KEYS = {"Escape", "Delete", "J", "Left", "Right", "Up", "Down"};

std::string Panels(const engine::World& world) {
    std::string panels;
    for (const std::string& panel : ActivePanels(world))
        panels += (panels.empty() ? "" : " ") + panel;
    return panels;
}

// Climbs from the widget hit to its root, so a child of the quit button, such as a label, counts
// as the button. Null, for a point with no widget under it, gives false.
bool UnderQuit(const engine::SceneObject* widget) {
    for (const engine::SceneObject* o = widget; o != nullptr; o = o->Parent()) {
        if (o->Name() == QUIT_CONTROL) return true;
    }
    return false;
}

// An inactive object cuts off its whole branch. A control's children are still searched, and an
// object with both components is added once. The list keeps the order of the hierarchy, which
// decides what control a given draw picks.
void CollectControls(engine::SceneObject& object, std::vector<engine::SceneObject*>& out) {
    if (!object.ActiveInHierarchy()) return;
    if (object.GetComponent<engine::Button>() != nullptr ||
        object.GetComponent<engine::Joystick>() != nullptr) {
        out.push_back(&object);
    }
    for (engine::SceneObject* child : object.Children())
        CollectControls(*child, out);
}

std::string Frame(const engine::World& world) {
    // After Step the counter names the next frame; the checks are about the one just run.
    return "frame " + std::to_string(world.FrameCount() - 1);
}

}  // namespace

namespace {
// Each event as a debug line, so a failing seed's log tells what the player did.
void Trace(engine::World& world, const std::string& what) {
    engine::Log& log = world.GetLog();
    if (log.Enabled(engine::LogLevel::Debug)) log.Debug("monkey: " + what);
}
}  // namespace

// --- the log ---------------------------------------------------------------------------------

bool ErrorWatch::Allowed(std::string_view text) {
    // The headless desktop records store links and refuses "market:" ones, as a desktop does.
    return text.starts_with("Cannot open \"");
}

// Filters before taking the lock, so ordinary log lines never wait on a thread that is writing or
// taking errors.
void ErrorWatch::Write(const engine::LogLine& line) {
    if (line.level != engine::LogLevel::Error || Allowed(line.text)) return;
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
}

// Swaps the list for an empty one under the lock. A line written by another thread meanwhile lands
// in this batch or in the next, so none is lost or reported twice.
std::vector<engine::LogLine> ErrorWatch::Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(lines_, {});
}

// Takes the name from between the quotes: a text ending in named "Play" gives Play, the last
// character being cut as the closing quote. A text of another shape is never excused.
bool ControlWentAway(const engine::World& world, std::string_view text) {
    constexpr std::string_view prefix = "No active scene object named \"";
    if (!text.starts_with(prefix) || !text.ends_with("\"")) return false;
    const std::string_view name = text.substr(prefix.size(), text.size() - prefix.size() - 1);
    // Still in the scene, a control, and hidden: not a name the game got wrong.
    std::vector<const engine::SceneObject*> stack(world.Roots().begin(), world.Roots().end());
    // Walks the tree by hand with a stack and does not stop at inactive objects, since a hidden
    // one is what it looks for. One hidden button of that name is enough, even if others share it.
    while (!stack.empty()) {
        const engine::SceneObject* object = stack.back();
        stack.pop_back();
        if (object->Name() == name && object->GetComponent<engine::Button>() != nullptr &&
            !object->ActiveInHierarchy()) {
            return true;
        }
        for (const engine::SceneObject* child : object->Children())
            stack.push_back(child);
    }
    return false;
}

// --- the invariants ----------------------------------------------------------------------------

std::string BrokenInvariant(const engine::World& world, size_t maxObjects) {
    // Exact comparison works because 0 and 1 have exact floating-point forms. A NaN differs from
    // both, so it is reported too.
    const double scale = world.TimeScale();
    if (scale != 0.0 && scale != 1.0) return "time scale is " + std::to_string(scale);
    // The bound itself already counts as broken: with 5000, a world of 4999 objects passes and one
    // of 5000 does not.
    if (world.ObjectCount() >= maxObjects) {
        return std::to_string(world.ObjectCount()) + " scene objects, the bound is " +
               std::to_string(maxObjects);
    }

    // Without a GunHandler on this object there is no rack to check, so the time scale and the
    // object count decide the result alone.
    const engine::SceneObject* rackObject = world.Find("GameObject");
    const auto* rack =
        rackObject != nullptr ? rackObject->GetComponent<game::GunHandler>() : nullptr;
    if (rack == nullptr) return {};

    int active = 0;
    // Goes through every slot before judging the number of active guns. A bad slot or magazine is
    // therefore reported ahead of a wrong count, and slot numbers in the message start at 0.
    for (size_t slot = 0; slot < rack->guns.size(); ++slot) {
        const engine::SceneObject* gun = rack->guns[slot].Get();
        if (gun == nullptr) return "gun slot " + std::to_string(slot) + " of the rack is gone";
        if (gun->ActiveSelf()) ++active;
        const auto* player = gun->GetComponent<game::Player>();
        // A gun that never ran holds no magazine yet.
        if (player == nullptr || !player->HasStarted()) continue;
        // Both ends are allowed: with a chamber of 30, counts of 0 and 30 pass while -1 and 31 are
        // reported.
        if (player->GetAmmo() < 0 || player->GetAmmo() > player->chamber) {
            return "\"" + gun->Name() + "\" holds " + std::to_string(player->GetAmmo()) +
                   " rounds, its magazine " + std::to_string(player->chamber);
        }
    }
    // No active gun is as broken as two.
    if (active != 1) return std::to_string(active) + " guns of the rack are active";

    // The one row of icons belongs to the current gun while the heads-up display shows it.
    const engine::SceneObject* canvas = world.Find("Canvas");
    // From here on, a missing piece means the icons cannot be compared, so it ends the check with
    // no fault instead of reporting one.
    const engine::SceneObject* hud = canvas != nullptr ? canvas->FindChild("HudPanel") : nullptr;
    if (hud == nullptr || !hud->ActiveInHierarchy()) return {};
    const engine::SceneObject* gun = rack->CurrentGun();
    if (gun == nullptr || !gun->ActiveSelf()) return {};
    const auto* player = gun->GetComponent<game::Player>();
    const auto* ammo = gun->GetComponent<game::Ammo>();
    if (player == nullptr || ammo == nullptr || !player->HasStarted()) return {};
    // Rounds beyond the row cannot be shown: 30 rounds expect 15 lit icons, 7 rounds expect 7.
    const int expected = std::clamp(player->GetAmmo(), 0, MAX_ICONS);
    if (ammo->LitCount() != expected) {
        return "\"" + gun->Name() + "\" holds " + std::to_string(player->GetAmmo()) +
               " rounds but " + std::to_string(ammo->LitCount()) + " round icons are lit";
    }
    return {};
}

// --- the player --------------------------------------------------------------------------------

Monkey::Monkey(uint64_t seed, int64_t events)
    // Its own stream: the game's random source stays as a plain run with this seed has it.
    : random_(seed ^ 0x6d6f6e6b6579ULL), total_(events) {}

// All three conditions are needed, as a long hold can outlast the last event. With the last event
// at frame 1000 and no release pending, the run ends once frame 1300 has started. A monkey with no
// events still runs to frame 300.
bool Monkey::Finished() const {
    return done_ >= total_ && scheduled_.empty() && lastFrame_ - lastEventFrame_ >= SETTLE_FRAMES;
}

// The frame is an absolute number, not a delay. Appending keeps actions for the same frame in the
// order they were asked for.
void Monkey::After(int64_t frame, std::function<void(engine::Input&)> action) {
    scheduled_.push_back({frame, std::move(action)});
}

// Draws once, whatever the result. Half a second gives 30 frames, and 0.004 seconds rounds to 0
// and is raised to 1, so a release falls on a later frame than its press and Drag never divides by
// zero.
int64_t Monkey::HoldFrames(double maxSeconds) {
    const auto seconds = static_cast<double>(random_.Range(0.0f, static_cast<float>(maxSeconds)));
    return std::max<int64_t>(1, static_cast<int64_t>(std::lround(seconds / FRAME_SECONDS)));
}

void Monkey::FrameStart(engine::World& world, engine::Input& input) {
    const int64_t frame = world.FrameCount();
    lastFrame_ = frame;
    // Due actions in the order they were scheduled, so a lift never overtakes its own move.
    std::vector<Scheduled> due;
    // Takes everything due at or before this frame, so an action whose exact frame was passed over
    // still runs and no press stays down for good.
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        if (it->frame <= frame) {
            due.push_back(std::move(*it));
            it = scheduled_.erase(it);
        } else {
            ++it;
        }
    }
    // Releases come before the new event, so a press made in this frame is not undone by an older
    // release due in the same frame.
    for (Scheduled& s : due)
        s.action(input);

    // The next event frame starts at 0, so the first call already gives an event.
    if (done_ >= total_ || frame < nextEventFrame_) return;
    // The event counts even when it did nothing, such as a tap refused on the quit button.
    // Otherwise the total might never be reached.
    NextEvent(world, input, frame);
    ++done_;
    lastEventFrame_ = frame;
    nextEventFrame_ = frame + random_.RangeInt(MIN_GAP_FRAMES, MAX_GAP_FRAMES);
}

// Points are in pixels, up to one less than the size: a width of 1280 gives x from 0 to 1279. Two
// statements fix which draw is x and which is y.
glm::vec2 Monkey::RandomPoint(engine::World& world) {
    const glm::vec2 size = engine::UiSystem::Of(world).ScreenSize();
    const float x = random_.Range(0.0f, size.x - 1.0f);
    const float y = random_.Range(0.0f, size.y - 1.0f);
    return {x, y};
}

std::optional<glm::vec2> Monkey::RandomControl(engine::World& world) {
    std::vector<engine::SceneObject*> controls;
    for (engine::SceneObject* root : world.Roots())
        CollectControls(*root, controls);
    // Removed before the draw, so the quit button takes no share of the picks. Pointer still
    // checks for it, because a random point can land on it.
    std::erase_if(controls, [](const engine::SceneObject* c) { return c->Name() == QUIT_CONTROL; });
    // Must come before the draw, which needs a range that is not empty. The caller falls back to a
    // random point, as it does when the centre below comes back empty.
    if (controls.empty()) return std::nullopt;
    const engine::SceneObject* pick =
        controls[static_cast<size_t>(random_.RangeInt(0, static_cast<int>(controls.size())))];
    return engine::UiSystem::Of(world).ControlCentre(pick->Name());
}

// Decides in a fixed order who gets the press: nobody if it hits the quit button, the ad if one is
// showing, otherwise the game by mouse or touch.
void Monkey::Pointer(engine::World& world, engine::Input& input, int64_t frame, glm::vec2 point,
                     int64_t frames, bool mouse) {
    const engine::UiSystem& ui = engine::UiSystem::Of(world);
    const engine::SceneObject* widget = ui.WidgetAt(point);
    if (UnderQuit(widget)) return;
    const std::string where =
        std::to_string(static_cast<int>(point.x)) + "," + std::to_string(static_cast<int>(point.y));
    const auto network = adsdk::AdNetwork::Default();
    if (network && network->Display().interstitial) {
        Trace(world, "tap the ad at " + where);
        // The ad covers the game: the tap is the ad's (its close control or a click on it).
        const glm::vec2 size = ui.ScreenSize();
        // Pixels become shares of the screen with y turned over: on 1280 by 720, the point 320,180
        // is passed as 0.25 and 0.75.
        network->TapInterstitial(point.x / size.x, 1.0f - point.y / size.y);
        return;
    }
    // A mouse press made while the mouse is busy becomes a touch instead of being dropped. A click
    // at frame 100 held for 1 frame lifts at 101, and the mouse is free again from 102.
    mouse = mouse && frame >= mouseFreeFrame_;
    Trace(world, std::string(mouse ? "mouse" : "touch") + " " + std::to_string(frames) +
                     " frames at " + where + " on " +
                     (widget != nullptr ? "\"" + widget->Name() + "\"" : "nothing") + " (" +
                     Panels(world) + ")");
    if (mouse) {
        input.SetMousePosition(point);
        input.SetMouseButton(0, true);
        // The mouse is one pointer: the next mouse event waits until it has lifted.
        mouseFreeFrame_ = frame + frames + 1;
        // The action runs in a later frame, after this call has returned, so it holds its own copy
        // of the point.
        After(frame + frames, [point](engine::Input& in) {
            in.SetMousePosition(point);
            in.SetMouseButton(0, false);
        });
        return;
    }
    // Each touch gets a fresh number, shared with Drag, so holds that overlap each end their own
    // finger.
    const int finger = nextFinger_++;
    input.BeginTouch(finger, point);
    After(frame + frames, [finger](engine::Input& in) { in.EndTouch(finger); });
}

// Moves in equal steps and lifts one frame after the last move. A drag of 4 frames begun at frame
// 10 moves at 11 to 14, a quarter of the way each time, and lifts at 15. Only the starting point
// is tested against the quit button.
void Monkey::Drag(engine::World& world, engine::Input& input, int64_t frame, glm::vec2 from,
                  glm::vec2 to, int64_t frames) {
    if (UnderQuit(engine::UiSystem::Of(world).WidgetAt(from))) return;
    const auto network = adsdk::AdNetwork::Default();
    if (network && network->Display().interstitial) return;  // the ad's, and a swipe does nothing
    Trace(world, "drag " + std::to_string(frames) + " frames");
    const int finger = nextFinger_++;
    input.BeginTouch(finger, from);
    for (int64_t k = 1; k <= frames; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(frames);
        const glm::vec2 at = from + (to - from) * t;
        After(frame + k, [finger, at](engine::Input& in) { in.MoveTouch(finger, at); });
    }
    After(frame + frames + 1, [finger](engine::Input& in) { in.EndTouch(finger); });
}

void Monkey::Key(engine::World& world, engine::Input& input, int64_t frame, const std::string& key,
                 int64_t frames) {
    Trace(world, "key " + key + " " + std::to_string(frames) + " frames");
    input.PressKey(key);
    After(frame + frames, [key](engine::Input& in) { in.ReleaseKey(key); });
}

void Monkey::NextEvent(engine::World& world, engine::Input& input, int64_t frame) {
    // Weights of the kinds of event: mostly the controls on screen, which is how a player moves
    // through the game, with enough noise around them to find what a tidy script never does.
    enum Kind {
        TapControl,
        ClickControl,
        HoldControl,
        TapAnywhere,
        ClickAnywhere,
        HoldAnywhere,
        Swipe,
        PressKey,
        HoldArrow,
        MoveAxis,
        DragJoystick,
        CloseAd,
        KIND_COUNT
    };
    // Listed in the order of the enum. They add up to 92, of which the three control events take
    // 48. A kind added without a weight would get 0 and never be drawn.
    constexpr std::array<int, KIND_COUNT> weights = {22, 14, 12, 8, 5, 4, 3, 8, 4, 4, 4, 4};
    int roll = random_.RangeInt(0, [&] {
        int sum = 0;
        for (int w : weights)
            sum += w;
        return sum;
    }());
    int kind = 0;
    // Walks the weights until the roll falls inside one: 50 loses 22, 14 and 12, leaving 2, which
    // is under 8 and gives TapAnywhere. The roll is below the sum, so the walk stops inside the
    // table.
    while (roll >= weights[static_cast<size_t>(kind)]) {
        roll -= weights[static_cast<size_t>(kind)];
        ++kind;
    }

    switch (kind) {
        case TapControl:
        case ClickControl:
        case HoldControl: {
            const std::optional<glm::vec2> centre = RandomControl(world);
            const glm::vec2 point = centre ? *centre : RandomPoint(world);
            const int64_t frames = kind == HoldControl ? HoldFrames(4.0) : 1;
            // Half of the holds use the mouse. This is the only draw among the arguments, so their
            // order of evaluation cannot change the sequence.
            Pointer(world, input, frame, point, frames,
                    kind == ClickControl || (kind == HoldControl && random_.RangeInt(0, 2) == 0));
            break;
        }
        case TapAnywhere:
        case ClickAnywhere:
        case HoldAnywhere: {
            // Each draw is a statement of its own: the order of a call's arguments is up to the
            // compiler, and the same seed must give the same run from any of them.
            const glm::vec2 point = RandomPoint(world);
            const int64_t frames = kind == HoldAnywhere ? HoldFrames(3.0) : 1;
            Pointer(world, input, frame, point, frames, kind == ClickAnywhere);
            break;
        }
        case Swipe: {
            const glm::vec2 from = RandomPoint(world);
            const glm::vec2 to = RandomPoint(world);
            const int64_t frames = HoldFrames(1.0);
            Drag(world, input, frame, from, to, frames);
            break;
        }
        case PressKey: {
            const std::string key = KEYS[static_cast<size_t>(random_.RangeInt(0, 3))];
            Key(world, input, frame, key, 1);
            break;
        }
        case HoldArrow: {
            const std::string key = KEYS[static_cast<size_t>(random_.RangeInt(3, 7))];
            Key(world, input, frame, key, HoldFrames(2.0));
            break;
        }
        case MoveAxis: {
            const std::string axis = random_.RangeInt(0, 2) == 0 ? "Horizontal" : "Vertical";
            // The axis keeps this value until the action scheduled below sets it back to 0.
            input.SetAxis(axis, random_.Range(-1.0f, 1.0f));
            Trace(world, "axis " + axis);
            After(frame + HoldFrames(2.0), [axis](engine::Input& in) { in.SetAxis(axis, 0.0f); });
            break;
        }
        case DragJoystick: {
            const engine::Joystick* stick = world.FindObjectOfType<engine::Joystick>();
            const std::optional<glm::vec2> centre =
                stick != nullptr ? engine::UiSystem::Of(world).ControlCentre(stick->Object().Name())
                                 : std::nullopt;
            if (!centre) {
                // No joystick on screen: a gamepad's stick instead.
                input.SetAxis("Horizontal", random_.Range(-1.0f, 1.0f));
                After(frame + HoldFrames(1.0),
                      [](engine::Input& in) { in.SetAxis("Horizontal", 0.0f); });
                break;
            }
            // Pixels from the stick's centre, up to 200 each way on both axes. The end point is
            // not held to the screen.
            const float dx = random_.Range(-200.0f, 200.0f);
            const float dy = random_.Range(-200.0f, 200.0f);
            const int64_t frames = HoldFrames(2.0);
            Drag(world, input, frame, *centre, *centre + glm::vec2(dx, dy), frames);
            break;
        }
        case CloseAd:
            Trace(world, "close the ad");
            // Goes straight to the network, not through the input. With no network the event
            // passes with no effect but still counts.
            if (const auto network = adsdk::AdNetwork::Default()) network->CloseInterstitial();
            break;
        default:
            break;
    }
}

std::string Monkey::AfterFrame(const engine::World& world, ErrorWatch& errors) {
    // Updated before any check can return, so the peak includes the frame that failed.
    peakObjects_ = std::max(peakObjects_, world.ObjectCount());
    // The log is judged before the invariants, and each message carries the frame stored in its
    // line. Taking empties the watch, so lines after the first fault are dropped with the batch.
    for (const engine::LogLine& line : errors.Take()) {
        if (ControlWentAway(world, line.text)) {
            ++cutPresses_;
            continue;
        }
        return "frame " + std::to_string(line.frame) + ": error line \"" + line.text + "\"";
    }
    const std::string broken = BrokenInvariant(world);
    if (!broken.empty()) return Frame(world) + ": " + broken;
    return {};
}

std::string Monkey::Summary(const engine::World& world) const {
    return "monkey: " + std::to_string(done_) + " events, " + std::to_string(world.FrameCount()) +
           " frames, " + std::to_string(world.ObjectCount()) + " objects at the end (peak " +
           std::to_string(peakObjects_) + "), " + std::to_string(cutPresses_) +
           " presses cut short by their panel closing";
}

}  // namespace app
