#pragma once
// A bare world with one or two canvases and a way to build widgets on them and push the mouse or
// a finger through the routing.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/DrivenWorld.h"

namespace uitest {

inline constexpr double DT = 1.0 / 60.0;

// The device is 1280 x 720: reference pixels are screen pixels.
class UiFixture : public testsupport::DrivenWorld {
  protected:
    UiFixture() : DrivenWorldOn({.seed = 3, .deterministicJoins = false}) {}

    engine::SceneObject* AddCanvas(const std::string& name, int sortOrder) {
        engine::SceneObject* canvas = world.CreateObject(name);
        canvas->AddComponent<engine::Canvas>()->sortOrder = sortOrder;
        return canvas;
    }

    /// A button with an image at `rect` (reference pixels, centre and size) that counts its hooks.
    engine::SceneObject* AddButton(engine::SceneObject* parent, const std::string& name,
                                   glm::vec2 centre, glm::vec2 size) {
        engine::SceneObject* object = world.CreateObject(name, parent);
        object->AddComponent<engine::RectLayout>(
            engine::UiAnchors::At(glm::vec2(0.0f), size, centre));
        object->AddComponent<engine::Image>();
        auto* button = object->AddComponent<engine::Button>();
        button->onClick.push_back([this, name] { journal += name + ":click "; });
        button->onPointerDown.push_back([this, name] { journal += name + ":down "; });
        button->onPointerUp.push_back([this, name] { journal += name + ":up "; });
        return object;
    }

    void MouseDown(glm::vec2 at) {
        Frame([at](engine::Input& in) {
            in.SetMousePosition(at);
            in.SetMouseButton(0, true);
        });
    }
    void MouseUp(glm::vec2 at) {
        Frame([at](engine::Input& in) {
            in.SetMousePosition(at);
            in.SetMouseButton(0, false);
        });
    }
    void Click(glm::vec2 at) {
        MouseDown(at);
        MouseUp(at);
    }

    engine::UiSystem& Ui() { return engine::UiSystem::Of(world); }

    std::string journal;
};

}  // namespace uitest
