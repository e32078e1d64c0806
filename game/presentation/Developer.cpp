#include "game/presentation/Developer.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/state/GameStatus.h"
#include "game/weapons/Variable.h"

#include <filesystem>

#include "engine/OutputFile.h"
#include <system_error>

namespace game {

namespace {
const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}
}  // namespace

std::string Developer::ShotPath(int number) {
    // Built from a number alone, so the name can never climb out of the save folder.
    return GameStatus::GetSavePath(std::string(SHOT_FOLDER) + "/" + std::to_string(number) +
                                   ".png");
}

void Developer::Update() {
    engine::World& world = GetWorld();
    GetLog().Debug(std::string("Single : ") + TrueFalse(Variable::Single) + " | Semi : " +
                   TrueFalse(Variable::Semi) + " | Burst : " + TrueFalse(Variable::Burst));
    const engine::Input& input = world.GetInput();
    if (input.GetKeyDown(WIPE_KEY)) {
        world.Settings().DeleteAll();
        GetLog().Info("Deteted");
    }
    if (input.GetKeyDown(SHOT_KEY)) SaveShot();
}

void Developer::SaveShot() {
    ++file;
    const std::string path = ShotPath(file);
    // The number is used up even when the folder cannot be made: the platform simply writes no
    // file then, and the log says why.
    // Private to the user, like the rest of the data folder.
    std::string error;
    if (!engine::MakePrivateFolders(std::filesystem::path(path).parent_path().string(), error)) {
        GetLog().Error("Screenshot folder for " + path + " cannot be made: " + error);
    }
    GetWorld().GetPlatform().RequestScreenshot(path, SHOT_ENLARGEMENT);
    GetLog().Info("Screenshot : " + path);
}

}  // namespace game
