#pragma once
// When a rendering test may skip: only when the machine truly has no offscreen GL 3.3 context.
// And the fixture of the in-process rendering tests: the real SDL device, offscreen, with a world
// on it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/World.h"
#include "platform/sdl/SdlPlatform.h"

namespace rendertest {

/// True for the errors of a machine without an offscreen OpenGL 3.3 core context; other errors
/// (no font, a shader that does not compile) are faults and must fail.
inline bool IsMissingGl(const std::string& error) {
    return error.rfind("cannot start the video", 0) == 0 ||
           error.rfind("cannot open a window", 0) == 0 ||
           error.rfind("no OpenGL 3.3 core context", 0) == 0;
}

/// An offscreen SDL device of `width` x `height` pixels and a world on it, made in SetUp: the test
/// is skipped where the machine has no offscreen GL 3.3 and fails on any other error. A fixture's
/// own SetUp calls this one first and returns when it skipped or failed.
template <int width, int height>
class OffscreenWorld : public ::testing::Test {
  protected:
    static constexpr int W = width;
    static constexpr int H = height;

    void SetUp() override {
        std::string error;
        platform::SdlConfig config;
        config.offscreen = true;
        config.width = W;
        config.height = H;
        if (configure) configure(config);
        device_ = platform::SdlPlatform::Create(config, error);
        if (!device_) {
            if (IsMissingGl(error)) GTEST_SKIP() << "offscreen GL 3.3 unavailable: " << error;
            FAIL() << error;
        }
        world_ = std::make_unique<engine::World>(*device_, log_);
    }
    /// The device and world are up: the fixture's own set-up may go on.
    bool Open() const { return !IsSkipped() && !HasFatalFailure(); }

    /// Set before SetUp: the fixture's own settings of the device.
    std::function<void(platform::SdlConfig&)> configure;
    engine::Log log_;
    std::unique_ptr<platform::SdlPlatform> device_;
    std::unique_ptr<engine::World> world_;
};

}  // namespace rendertest
