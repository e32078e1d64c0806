#pragma once
// The game's scenes on a headless device, with the mouse driven through the UI routing the way a
// player's finger would press a control.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "content/Scenes.h"
#include "engine/audio/AudioSource.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/screens/DynamicButtonClick.h"
#include "tests/support/DrivenWorld.h"

namespace controlstest {

inline constexpr double DT = testsupport::FRAME_TIME;

class ControlsFixture : public testsupport::DrivenWorld {
  protected:
    explicit ControlsFixture(bool registerScenes = true) : DrivenWorldOn({.seed = 11}) {
        content::RegisterResources();
        if (registerScenes) content::RegisterScenes(world.Scenes());
    }

    /// Down, then up in the next frame: the press routine starts in the frame of the up.
    void Click(const std::string& control) {
        ASSERT_TRUE(Down(control)) << control << " is not on screen";
        Up();
    }

    engine::SceneObject* Object(const std::string& name) { return world.Find(name); }
    engine::Image* ImageOf(const std::string& name) {
        return Object(name)->GetComponent<engine::Image>();
    }
    engine::Button* ButtonOf(const std::string& name) {
        return Object(name)->GetComponent<engine::Button>();
    }
    std::string SpriteOf(const std::string& name) {
        const engine::Sprite* sprite = ImageOf(name)->sprite;
        return sprite == nullptr ? "" : sprite->name;
    }
    std::string LabelOf(const std::string& name) {
        return Object(name)->FindChild("Text")->GetComponent<engine::Text>()->text;
    }
    int Clicks() {
        engine::SceneObject* audio = Object("Audio1");
        return audio == nullptr ? 0 : audio->GetComponent<engine::AudioSource>()->PlayCount();
    }
    game::DynamicButtonClick* Dispatcher() {
        return Object("ButtonHandler")->GetComponent<game::DynamicButtonClick>();
    }
    /// The info lines, in order, that contain `fragment`.
    std::string InfoLines(const std::string& fragment) const {
        std::string out;
        for (const auto& line : memory->Lines()) {
            if (line.level == engine::LogLevel::Info &&
                line.text.find(fragment) != std::string::npos) {
                out += line.text + "\n";
            }
        }
        return out;
    }
};

}  // namespace controlstest
