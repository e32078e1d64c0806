/*
 * Turns key, mouse and touch events into state that can be polled for one frame. BeginFrame has to
 * run before the frame's events are fed in, because it wipes the presses and releases of the frame
 * before; held keys, button levels and axes carry over. The setters then record changes and the
 * getters read them without altering anything.
 */
#include "engine/Input.h"

#include <algorithm>

namespace engine {

void Input::BeginFrame() {
    keysDown_.clear();
    for (int b = 0; b < 3; ++b)
        buttonsDown_[b] = buttonsUp_[b] = false;
    // Ended touches go before the loop below, which would otherwise reset their phase to
    // Stationary and keep them in the list for good.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& touch : touches_) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = glm::vec2(0.0f);
    }
}

void Input::PressKey(std::string_view name) {
    keysDown_.emplace(name);
    keysHeld_.emplace(name);
}

void Input::ReleaseKey(std::string_view name) {
    auto it = keysHeld_.find(name);
    if (it != keysHeld_.end()) keysHeld_.erase(it);
}

// Most frames hold no key: no name is hashed for an empty set.
bool Input::GetKeyDown(std::string_view name) const {
    return !keysDown_.empty() && keysDown_.contains(name);
}
bool Input::GetKey(std::string_view name) const {
    return !keysHeld_.empty() && keysHeld_.contains(name);
}

void Input::SetMouseButton(int button, bool down) {
    if (button < 0 || button > 2) return;
    const auto b = static_cast<size_t>(button);
    // Both edges compare with the old level, so buttons_ is written last. Repeating the same state
    // makes no edge; a press and release within one frame leaves both edges set and the level up.
    if (down && !buttons_[b]) buttonsDown_[b] = true;
    if (!down && buttons_[b]) buttonsUp_[b] = true;
    buttons_[b] = down;
}

bool Input::GetMouseButtonDown(int button) const {
    return button >= 0 && button < 3 && buttonsDown_[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) const {
    return button >= 0 && button < 3 && buttonsUp_[static_cast<size_t>(button)];
}
bool Input::GetMouseButton(int button) const {
    return button >= 0 && button < 3 && buttons_[static_cast<size_t>(button)];
}

void Input::ConsumeMouseButtonDown(int button) {
    if (button >= 0 && button < 3) buttonsDown_[static_cast<size_t>(button)] = false;
}

void Input::BeginTouch(int fingerId, glm::vec2 position) {
    touches_.push_back(Touch{fingerId, position, glm::vec2(0.0f), TouchPhase::Began});
}

void Input::MoveTouch(int fingerId, glm::vec2 position) {
    for (auto& touch : touches_) {
        if (touch.fingerId != fingerId) continue;
        // Taken before position is overwritten: a move from x 10 to x 14 gives 4.
        touch.deltaPosition = position - touch.position;
        touch.position = position;
        // A touch that moves in its first frame stays Began, so readers do not miss its start.
        if (touch.phase != TouchPhase::Began) touch.phase = TouchPhase::Moved;
    }
}

void Input::EndTouch(int fingerId) {
    for (auto& touch : touches_) {
        if (touch.fingerId == fingerId) touch.phase = TouchPhase::Ended;
    }
}

void Input::ConsumeTouch(int fingerId) {
    std::erase_if(touches_, [fingerId](const Touch& t) { return t.fingerId == fingerId; });
}

void Input::SetAxis(std::string_view name, float value) {
    axes_[std::string(name)] = std::clamp(value, -1.0f, 1.0f);
}

float Input::GetAxis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

}  // namespace engine
