#pragma once
// A bare engine for tests: a headless device, a log kept in memory and a seeded world.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/DrivenWorld.h"

namespace enginetest {

inline constexpr double DT = 1.0 / 60.0;

class EngineFixture : public testsupport::DrivenWorld {
  protected:
    EngineFixture()
        : DrivenWorldOn(
              {.seed = 7, .deterministicJoins = false, .logLevel = engine::LogLevel::Debug}) {}
};

/// Writes each hook it receives, with its name, into a shared journal.
class Journal : public engine::Component {
  public:
    Journal(std::string name, std::vector<std::string>* out) : name_(std::move(name)), out_(out) {}
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void Start() override { Note("start"); }
    void Update() override { Note("update"); }
    void OnGui() override { Note("gui"); }
    void OnDestroy() override { Note("destroy"); }
    void OnMessage(const engine::Message& message) override {
        Note(std::string(message.name) + "=" + std::to_string(static_cast<int>(message.number)));
    }

  private:
    void Note(const std::string& what) { out_->push_back(name_ + ":" + what); }
    std::string name_;
    std::vector<std::string>* out_;
};

}  // namespace enginetest
