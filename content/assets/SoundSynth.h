#pragma once
// Every sound of the game, made in code: nothing is downloaded or shipped as a file. Each sound is
// built from a fixed seed, so a clip is the same samples on every run and every machine.

#include <string>

#include "engine/audio/SoundData.h"

namespace content {

/// Guns that sound alike share a report.
enum class GunClass {
    Revolver,
    Pistol,
    Suppressed,
    Shotgun,
    Launcher,
    Rifle,
    Sniper,
    MachineGun,
    Minigun,
    Crossbow,
};
inline constexpr int GUN_CLASS_COUNT = 10;

/// The sound class of gun `index` of the catalogue (0 to 16); other indices give Rifle.
GunClass GunClassOf(int gunIndex);
/// "Revolver", "Pistol", ... as used in clip paths.
const char* GunClassName(GunClass gunClass);

enum class ReloadSound { MagazineOut, MagazineIn, Slide, ShellIn, CylinderClose, BoltLatch };
inline constexpr int RELOAD_SOUND_COUNT = 6;
const char* ReloadSoundName(ReloadSound sound);

/// Different casing rattles so that a burst does not sound like one sample looped.
inline constexpr int CASING_VARIANTS = 4;

// Resource paths of the clips (registered by RegisterSounds).
inline constexpr const char* CLICK_CLIP = "Audio/Click";
inline constexpr const char* SPLASH_CLIP = "Audio/Splash";
inline constexpr const char* SCREEN_HIT_CLIP = "Audio/ScreenHit";
/// "Audio/Shot/" + class name.
std::string ShotClipPath(GunClass gunClass);
/// "Audio/Shot/" + the class name of gun `gunIndex`.
std::string ShotClipPathForGun(int gunIndex);
/// "Audio/Casing" + variant (0 to CASING_VARIANTS - 1).
std::string CasingClipPath(int variant);
/// "Audio/Reload/" + sound name.
std::string ReloadClipPath(ReloadSound sound);

engine::SoundData SynthShot(GunClass gunClass);
engine::SoundData SynthClick();
engine::SoundData SynthCasing(int variant);
engine::SoundData SynthReload(ReloadSound sound);
engine::SoundData SynthScreenHit();
engine::SoundData SynthSplash();

/// Builds every clip once and registers it as an engine::AudioClip under its path.
void RegisterSounds();

}  // namespace content
