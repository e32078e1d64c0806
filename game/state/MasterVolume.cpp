/*
 * Keeps one level and one mute flag for the whole process and gives the platform a single number
 * made from them. Change and ToggleMute alter the pair and then go through ApplyAndKeep, which
 * sets the device first and saves second. Restore runs the other way, from the store to the
 * device, and saves nothing.
 */
#include "game/state/MasterVolume.h"

#include <algorithm>
#include <cmath>

#include "engine/Platform.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"

namespace game {

namespace {
float level = 1.0f;
bool muted = false;

void Tell(engine::World& world) {
    // Muting leaves the level alone, so unmuting brings back the old volume.
    world.GetPlatform().SetMasterVolume(muted ? 0.0f : level);
}
}  // namespace

float MasterVolume::Level() {
    return level;
}

bool MasterVolume::Muted() {
    return muted;
}

void MasterVolume::Change(float delta) {
    // Whole steps, so that ten presses down from full are silence and not a rounding crumb.
    const float steps = std::round((level + delta) / STEP);
    // A restored 0.42 raised by 0.1 is 5.2 steps, rounded to 5, so the level becomes 0.5.
    level = std::clamp(steps * STEP, 0.0f, 1.0f);
    muted = false;
    ApplyAndKeep();
}

void MasterVolume::ToggleMute() {
    muted = !muted;
    ApplyAndKeep();
}

std::string MasterVolume::Label() {
    if (muted) return "Muted";
    return std::to_string(static_cast<int>(std::lround(level * 100.0f))) + "%";
}

void MasterVolume::Restore() {
    engine::World& world = engine::World::Current();
    const engine::SettingsStore& settings = world.Settings();
    if (settings.HasKey(LEVEL_KEY))
        level = std::clamp(settings.GetFloat(LEVEL_KEY, 1.0f), 0.0f, 1.0f);
    if (settings.HasKey(MUTE_KEY)) muted = settings.GetInt(MUTE_KEY, 0) != 0;
    Tell(world);
}

void MasterVolume::ApplyAndKeep() {
    engine::World& world = engine::World::Current();
    Tell(world);
    engine::SettingsStore& settings = world.Settings();
    settings.SetFloat(LEVEL_KEY, level);
    settings.SetInt(MUTE_KEY, muted ? 1 : 0);
    settings.Save();
}

}  // namespace game
