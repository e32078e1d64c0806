#include "engine/ui/UiSystem.h"

#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <memory>

namespace engine {

namespace {

void CollectTree(const SceneObject& object, const Canvas& canvas, const UiRect& parentRect,
                 float scale, bool behind, bool touchableOnly, std::vector<UiDrawItem>& out) {
    if (!object.ActiveInHierarchy()) return;
    UiRect rect = parentRect;
    if (const auto* layout = object.GetComponent<RectLayout>())
        rect = layout->Resolve(parentRect, scale);
    const auto* image = object.GetComponent<Image>();
    if (image != nullptr && !image->Enabled()) image = nullptr;
    const auto* text = object.GetComponent<Text>();
    if (text != nullptr && !text->Enabled()) text = nullptr;
    const auto* raw = object.GetComponent<RawImage>();
    if (raw != nullptr && (!raw->Enabled() || !raw->renderTexture)) raw = nullptr;
    // A picture takes no touches: the control it sits on does.
    const bool touchable =
        (image != nullptr && image->takesTouches) || (text != nullptr && text->takesTouches);
    if ((image != nullptr || text != nullptr || raw != nullptr) && (!touchableOnly || touchable)) {
        out.push_back(UiDrawItem{&object, &canvas, image, text, raw, rect, scale, behind});
    }
    for (const SceneObject* child : object.Children()) {
        CollectTree(*child, canvas, rect, scale, behind, touchableOnly, out);
    }
}

// An object's first canvas speaks for it, and only when it is on.
const Canvas* CanvasOf(const SceneObject& object) {
    const auto* canvas = object.GetComponent<Canvas>();
    return canvas != nullptr && canvas->Enabled() ? canvas : nullptr;
}

Button* ButtonOf(SceneObject* object) {
    for (SceneObject* at = object; at != nullptr; at = at->Parent()) {
        if (auto* button = at->GetComponent<Button>(); button != nullptr && button->Enabled()) {
            return button;
        }
        if (at->GetComponent<Canvas>() != nullptr) break;
    }
    return nullptr;
}

}  // namespace

UiSystem& UiSystem::Of(World& world) {
    if (auto* existing = world.GetSubsystem<UiSystem>()) return *existing;
    auto system = std::unique_ptr<UiSystem>(new UiSystem(world));
    UiSystem& ref = *system;
    world.AddSubsystem(std::move(system));
    return ref;
}

glm::vec2 UiSystem::ScreenSize() const {
    return glm::vec2(static_cast<float>(world_.GetPlatform().ScreenWidth()),
                     static_cast<float>(world_.GetPlatform().ScreenHeight()));
}

int UiSystem::AddOverlay(ScreenOverlay overlay) {
    const int id = nextOverlay_++;
    overlays_.emplace(id, std::move(overlay));
    return id;
}

void UiSystem::RemoveOverlay(int id) {
    overlays_.erase(id);
}

UiRect UiSystem::SafeArea(glm::vec2 screen) const {
    float bottom = 0.0f;
    float top = 0.0f;
    for (const auto& [id, overlay] : overlays_) {
        if (!overlay.area) continue;
        const UiRect area = overlay.area(screen);
        if (area.size.x <= 0.0f || area.size.y <= 0.0f) continue;
        if (area.min.y <= 0.0f) bottom = std::max(bottom, area.Max().y);
        if (area.Max().y >= screen.y) top = std::max(top, screen.y - area.min.y);
    }
    // Whatever the overlays ask, a sliver of screen stays for the canvases to lay out in.
    const float height = std::max(screen.y - bottom - top, std::min(screen.y, 1.0f));
    return UiRect{glm::vec2(0.0f, std::min(bottom, screen.y - height)),
                  glm::vec2(screen.x, height)};
}

bool UiSystem::OverlayAt(glm::vec2 point) const {
    const glm::vec2 screen = ScreenSize();
    for (const auto& [id, overlay] : overlays_) {
        if (!overlay.area || !overlay.takesTaps || !overlay.takesTaps()) continue;
        if (overlay.area(screen).Contains(point)) return true;
    }
    return false;
}

void UiSystem::RouteOverlayTaps(Input& input) {
    if (overlays_.empty()) return;
    // Only a pointer that goes down can be an overlay's: a frame without one copies nothing.
    if (!input.GetMouseButtonDown(0) &&
        std::none_of(input.Touches().begin(), input.Touches().end(),
                     [](const Touch& touch) { return touch.phase == TouchPhase::Began; })) {
        return;
    }
    const glm::vec2 screen = ScreenSize();
    // A copy: a tap handler may add or remove overlays.
    const std::map<int, ScreenOverlay> overlays = overlays_;
    auto owner = [&](glm::vec2 point) -> const ScreenOverlay* {
        for (const auto& [id, overlay] : overlays) {
            if (!overlay.area || !overlay.takesTaps || !overlay.takesTaps()) continue;
            if (overlay.area(screen).Contains(point)) return &overlay;
        }
        return nullptr;
    };
    if (input.GetMouseButtonDown(0)) {
        if (const ScreenOverlay* overlay = owner(input.MousePosition())) {
            input.ConsumeMouseButtonDown(0);
            if (overlay->tapped) overlay->tapped();
        }
    }
    std::vector<int> taken;
    for (const Touch& touch : input.Touches()) {
        if (touch.phase != TouchPhase::Began) continue;
        if (const ScreenOverlay* overlay = owner(touch.position)) {
            taken.push_back(touch.fingerId);
            if (overlay->tapped) overlay->tapped();
        }
    }
    for (int finger : taken)
        input.ConsumeTouch(finger);
}

void UiSystem::Collect(bool touchableOnly, std::vector<UiDrawItem>& items) const {
    // The active canvases from the index of components rather than a walk of every object (a
    // frame would pay for each object of the scene); a canvas inside a canvas is part of the
    // outer one's tree.
    std::vector<const Canvas*>& canvases = canvases_;
    canvases.clear();
    world_.ForEachObjectOfType<Canvas>([&canvases](const Canvas* canvas) {
        const SceneObject& object = canvas->Object();
        if (CanvasOf(object) != canvas) return;
        for (const SceneObject* up = object.Parent(); up != nullptr; up = up->Parent()) {
            if (CanvasOf(*up) != nullptr) return;
        }
        canvases.push_back(canvas);
    });
    // By sort order, equal ones in hierarchy order: an insertion sort of a handful of canvases,
    // without the buffer std::stable_sort would take each time.
    auto before = [this](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return world_.HierarchyBefore(a->Object(), b->Object());
    };
    for (size_t i = 1; i < canvases.size(); ++i) {
        const Canvas* moving = canvases[i];
        size_t j = i;
        for (; j > 0 && before(moving, canvases[j - 1]); --j)
            canvases[j] = canvases[j - 1];
        canvases[j] = moving;
    }
    const UiRect safe = SafeArea(ScreenSize());
    items.clear();
    for (const Canvas* canvas : canvases) {
        CollectTree(canvas->Object(), *canvas, safe, canvas->ScaleFactor(safe.size),
                    canvas->BehindScene(), touchableOnly, items);
    }
}

const std::vector<UiDrawItem>& UiSystem::DrawList() const {
    Collect(false, drawItems_);
    return drawItems_;
}

SceneObject* UiSystem::WidgetAt(glm::vec2 point) const {
    Collect(true, touchItems_);
    const std::vector<UiDrawItem>& items = touchItems_;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->rect.Contains(point)) return const_cast<SceneObject*>(it->object);
    }
    return nullptr;
}

std::optional<glm::vec2> UiSystem::ControlCentre(std::string_view name) const {
    const SceneObject* object = world_.Find(name);
    if (object == nullptr) return std::nullopt;
    return ResolveRect(*object, ScreenSize()).Centre();
}

void UiSystem::PointerDown(int pointer, glm::vec2 point) {
    SceneObject* widget = WidgetAt(point);
    if (widget == nullptr) return;
    takenThisFrame_ = true;
    Button* button = ButtonOf(widget);
    // A control that is not interactable swallows the touch: nothing under it reacts either.
    if (button == nullptr || !button->interactable) return;
    pressed_[pointer] = button->RefAs<Button>();
    button->PointerDown();
}

void UiSystem::PointerUp(int pointer, glm::vec2 point, bool cancelled) {
    auto it = pressed_.find(pointer);
    if (it == pressed_.end()) return;
    Button* button = it->second.Get();
    pressed_.erase(it);
    if (button == nullptr || button->Object().IsDestroyPending()) return;
    // Pointer-up reaches the button even when it was hidden meanwhile, so that a held control
    // (the fire button) is always let go.
    button->PointerUp();
    if (cancelled || !button->interactable || !button->IsActiveAndEnabled()) return;
    if (ButtonOf(WidgetAt(point)) == button) button->Press();
}

void UiSystem::FrameStart(World& world) {
    takenThisFrame_ = false;
    RouteOverlayTaps(world.GetInput());
    const Input& input = world.GetInput();
    const glm::vec2 mouse = input.MousePosition();
    const bool down = input.GetMouseButtonDown(0);
    const bool up = input.GetMouseButtonUp(0);
    // Both edges in one frame: still held means it was let go and pressed again, else the reverse.
    if (down && up && input.GetMouseButton(0)) {
        PointerUp(-1, mouse, false);
        PointerDown(-1, mouse);
    } else {
        if (down) PointerDown(-1, mouse);
        if (up) PointerUp(-1, mouse, false);
    }
    // A copy: a hook that feeds input (tests do) must not invalidate this walk.
    touches_.assign(input.Touches().begin(), input.Touches().end());
    for (const Touch& touch : touches_) {
        switch (touch.phase) {
            case TouchPhase::Began:
                PointerDown(touch.fingerId, touch.position);
                break;
            case TouchPhase::Ended:
                PointerUp(touch.fingerId, touch.position, false);
                break;
            case TouchPhase::Canceled:
                PointerUp(touch.fingerId, touch.position, true);
                break;
            default:
                break;
        }
    }
}

}  // namespace engine
