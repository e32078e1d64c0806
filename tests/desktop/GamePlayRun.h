#pragma once
// The fixture of the desktop tests that run the game binary from "GamePlay" (--scene GamePlay, as
// a player's shortcut would not, but the splash and the loading bar would cost seconds of real
// time in every run) on a replay, in a fresh folder, and read the state it dumps.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/RunProcess.h"

namespace desktoptest {

class GamePlayRun : public ::testing::Test {
  protected:
    /// The fresh folder is named `name`; the device's identifier is not taken from outside.
    explicit GamePlayRun(const std::string& name) : folder_(testsupport::FreshFolder(name)) {
        ::setenv("GUNSIM_ANDROID_ID", "", 1);
    }

    /// Writes the replay `name` into the folder.
    void WriteReplay(const std::string& name, const std::string& text) const {
        testsupport::WriteText(folder_ + "/" + name, text);
    }
    /// The game from "GamePlay" on the folder's replay `replay`, with `args` before it.
    testsupport::ProcessResult RunGamePlay(const std::string& replay,
                                           std::vector<std::string> args) const {
        std::vector<std::string> all = {"--scene", "GamePlay", "--replay", folder_ + "/" + replay};
        all.insert(all.end(), args.begin(), args.end());
        return testsupport::RunProcess(testsupport::GameBinary(), all);
    }
    /// The state dump in `text`; a failure (and a discarded value) when it is not JSON.
    static nlohmann::json ParseState(const std::string& text) {
        nlohmann::json dump = nlohmann::json::parse(text, nullptr, false);
        EXPECT_FALSE(dump.is_discarded()) << "the state dump is not JSON";
        return dump;
    }

    std::string folder_;
};

}  // namespace desktoptest
