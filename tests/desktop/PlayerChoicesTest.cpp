// The player's choices kept between windowed runs: back at the next start, not with --fresh,
// nothing written at a first start until something changes, a damaged value falls back to the
// default, and keys the game does not know (yet) are carried along.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/PlayerChoices.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "game/state/GameStatus.h"
#include "tests/support/RunProcess.h"

namespace {

using game::GameStatus;

// Drives app::KeptChoices through several starts of the game inside one test process: each
// KeptChoices object built on the same path plays one run, Restore takes the choices from the file
// and SaveIfChanged writes them back. The flags in GameStatus are global and outlive those
// objects, so a test sets them by hand to play a new process. Write puts a file in place before a
// start, File parses what a run left behind, and the memory sink collects what was logged on the
// way.
class PlayerChoicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The config subfolder is not made here: Write makes it for itself, and where a test saves
        // first, the saving has to make it.
        path_ = testsupport::FreshFolder("choices") + "/config/choices.txt";
        log_.AddSink(lines_);
    }
    // A file that does not parse fails the test but does not stop it, so a caller's at() may then
    // throw for a key that is not there.
    std::map<std::string, engine::SettingsStore::Value, std::less<>> File() const {
        std::map<std::string, engine::SettingsStore::Value, std::less<>> values;
        std::string error;
        EXPECT_TRUE(engine::SettingsStore::Parse(testsupport::ReadText(path_), values, error))
            << error;
        return values;
    }
    void Write(const std::map<std::string, engine::SettingsStore::Value, std::less<>>& values) {
        std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
        testsupport::WriteText(path_, engine::SettingsStore::Serialize(values));
    }
    std::string path_;
    engine::Log log_;
    std::shared_ptr<engine::MemorySink> lines_ = std::make_shared<engine::MemorySink>();
};

TEST_F(PlayerChoicesTest, ChoicesComeBackAtTheNextStartButNotWithFresh) {
    {
        app::KeptChoices first(path_, log_);
        first.Restore(false);
        EXPECT_TRUE(GameStatus::Vibration) << "a first start has the defaults";
        // True does not mean that a file was written: it is also the answer when there was nothing
        // to save.
        EXPECT_TRUE(first.SaveIfChanged());
        EXPECT_FALSE(std::filesystem::exists(path_)) << "nothing to keep until a change";
        GameStatus::Vibration = false;
        EXPECT_TRUE(first.SaveIfChanged());
    }
    const auto kept = File();
    // A switch is stored as the integer 0 or 1. One changed flag writes the others too, so
    // ShellNoise is in the file with its default.
    EXPECT_EQ(kept.at("Vibration"), engine::SettingsStore::Value(0));
    EXPECT_EQ(kept.at("ShellNoise"), engine::SettingsStore::Value(1));

    GameStatus::Vibration = true;  // as a new process starts
    app::KeptChoices second(path_, log_);
    second.Restore(false);
    EXPECT_FALSE(GameStatus::Vibration);
    EXPECT_TRUE(GameStatus::ShellNoise);

    GameStatus::Vibration = true;
    app::KeptChoices fresh(path_, log_);
    fresh.Restore(true);
    EXPECT_TRUE(GameStatus::Vibration) << "--fresh starts from the defaults";
    EXPECT_TRUE(fresh.SaveIfChanged());
    EXPECT_EQ(File().at("Vibration"), engine::SettingsStore::Value(0))
        << "a fresh start that changes nothing leaves the kept choices alone";
    // Changing ShellNoise writes the whole set from memory, so Vibration goes from 0 to 1 in the
    // file although this run never touched it.
    GameStatus::ShellNoise = false;
    EXPECT_TRUE(fresh.SaveIfChanged());
    EXPECT_EQ(File().at("Vibration"), engine::SettingsStore::Value(1));
    EXPECT_EQ(File().at("ShellNoise"), engine::SettingsStore::Value(0));
    EXPECT_TRUE(lines_->Lines().empty());
}

TEST_F(PlayerChoicesTest, AValueTheGameCannotUseFallsBackToItsDefaultAndIsRewritten) {
    // An integer other than 0 or 1, a string and a float: none of them can be read as a switch.
    const engine::SettingsStore::Value damaged[] = {7, std::string("off"), 0.5f};
    for (const engine::SettingsStore::Value& value : damaged) {
        Write({{"Vibration", value}});
        const size_t text = value.index();
        GameStatus::Vibration = true;
        lines_->Clear();
        app::KeptChoices choices(path_, log_);
        choices.Restore(false);
        EXPECT_TRUE(GameStatus::Vibration) << text;
        ASSERT_EQ(lines_->Lines().size(), 1u) << text;
        EXPECT_NE(lines_->Lines()[0].text.find("\"Vibration\""), std::string::npos);
        // The flag holds its default here, yet the save still has to write: a damaged 7 in the
        // file becomes 1.
        EXPECT_TRUE(choices.SaveIfChanged());
        EXPECT_EQ(File().at("Vibration"), engine::SettingsStore::Value(1)) << text;
    }
}

TEST_F(PlayerChoicesTest, ARoomsOwnChoiceIsKeptAndUnknownKeysAreCarriedAlong) {
    float volume = 1.0f;
    // The choice works on the local variable itself: the test only assigns volume, and saving and
    // restoring follow it.
    app::AddPlayerChoice(app::NumberChoice("Volume", volume, 0.0f, 1.0f));
    {
        app::KeptChoices first(path_, log_);
        first.Restore(false);
        volume = 0.25f;
        EXPECT_TRUE(first.SaveIfChanged());
    }
    // A key from a later version of the game.
    auto values = File();
    values.emplace("FromLater", 3);
    Write(values);

    volume = 1.0f;
    app::KeptChoices second(path_, log_);
    second.Restore(false);
    EXPECT_FLOAT_EQ(volume, 0.25f);
    // Flipped rather than set, because earlier tests may have left the global flag either way and
    // the save needs a real change.
    GameStatus::ShellNoise = !GameStatus::ShellNoise;
    EXPECT_TRUE(second.SaveIfChanged());
    EXPECT_EQ(File().at("FromLater"), engine::SettingsStore::Value(3));

    // A number out of its range is not used.
    Write({{"Volume", 4.0f}});
    // 4.0 lies outside the 0 to 1 given to NumberChoice. It is dropped, not clamped to 1, so
    // volume keeps the 0.25 it had before this start.
    app::KeptChoices third(path_, log_);
    third.Restore(false);
    EXPECT_FLOAT_EQ(volume, 0.25f);
}

}  // namespace
