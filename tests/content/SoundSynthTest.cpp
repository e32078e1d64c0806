/*
 * Checks the synthesised sounds by measuring their samples, then checks how they are registered as
 * clips. Measure reduces a sound to a few numbers, which the tests hold against limits or compare
 * between gun classes. Further tests require repeatable output and a fixed mapping from gun
 * numbers to classes. The last one follows a clip from registration, when it has no samples yet,
 * to its first use, when they are made and kept.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/assets/SoundSynth.h"
#include "engine/Resources.h"

namespace {

using content::GunClass;

// Peak and rms are fractions of full scale, so the limits below don't depend on the sample format.
struct Features {
    double length = 0.0;     // seconds
    double peak = 0.0;       // 0..1
    double rms = 0.0;        // 0..1
    double crossings = 0.0;  // zero crossings per second: how bright the sound is
    double centre = 0.0;     // seconds: where the energy sits in time
};

// Goes through the samples once and divides at the end; the guards there leave zeros for an empty
// or fully silent sound instead of dividing by zero.
Features Measure(const engine::SoundData& sound) {
    Features f;
    f.length = sound.LengthSeconds();
    double energy = 0.0, weighted = 0.0;
    int crossings = 0;
    for (size_t i = 0; i < sound.samples.size(); ++i) {
        // Maps 16-bit samples to -1..1: 16384 becomes 0.5.
        const double v = sound.samples[i] / 32768.0;
        f.peak = std::max(f.peak, std::abs(v));
        energy += v * v;
        // Sums time weighted by energy, which divided by the energy gives the centre: a lone spike
        // at sample 4410 of 44100 per second lies at 0.1 s.
        weighted += v * v * static_cast<double>(i) / sound.sampleRate;
        // Zero counts as positive, so the run -5, 0, 5 is one crossing and not two.
        if (i > 0 && (sound.samples[i - 1] < 0) != (sound.samples[i] < 0)) ++crossings;
    }
    const double n = static_cast<double>(sound.samples.size());
    f.rms = n > 0 ? std::sqrt(energy / n) : 0.0;
    f.crossings = f.length > 0 ? crossings / f.length : 0.0;
    f.centre = energy > 0 ? weighted / energy : 0.0;
    return f;
}

// One sound for each gun class, casing variant and reload sound plus the three single ones, so a
// new enum value within the counts is tested without a change here.
std::vector<engine::SoundData> EveryClip() {
    std::vector<engine::SoundData> all;
    for (int c = 0; c < content::GUN_CLASS_COUNT; ++c)
        all.push_back(content::SynthShot(static_cast<GunClass>(c)));
    all.push_back(content::SynthClick());
    all.push_back(content::SynthSplash());
    all.push_back(content::SynthScreenHit());
    for (int v = 0; v < content::CASING_VARIANTS; ++v)
        all.push_back(content::SynthCasing(v));
    for (int r = 0; r < content::RELOAD_SOUND_COUNT; ++r)
        all.push_back(content::SynthReload(static_cast<content::ReloadSound>(r)));
    return all;
}

TEST(SoundSynth, EveryClipIsAudibleShortAndEndsWithoutAClick) {
    for (const engine::SoundData& sound : EveryClip()) {
        SCOPED_TRACE(sound.name);
        const Features f = Measure(sound);
        EXPECT_EQ(sound.sampleRate, 44100);
        EXPECT_GT(f.length, 0.02);
        EXPECT_LT(f.length, 2.5);
        EXPECT_GT(f.peak, 0.4) << "too quiet to hear over the game";
        EXPECT_LE(f.peak, 0.91) << "clipping";
        EXPECT_GT(f.rms, 0.01) << "almost silent";
        // The last samples are near zero, so stopping the clip does not pop.
        ASSERT_GE(sound.samples.size(), 16u);
        // The size is unsigned, so the subtraction would wrap on a clip of fewer than four
        // samples; the assertion above rules that out. The limit of 600 is under 2 % of full
        // scale.
        for (size_t i = sound.samples.size() - 4; i < sound.samples.size(); ++i) {
            EXPECT_LT(std::abs(sound.samples[i]), 600) << "sample " << i;
        }
    }
}

// Compares each pair of classes once. Differing clearly in one of length, brightness or energy
// centre is enough, so two guns may be equally long if they differ in another way.
TEST(SoundSynth, EachGunClassHasItsOwnReport) {
    std::vector<Features> features;
    for (int c = 0; c < content::GUN_CLASS_COUNT; ++c) {
        features.push_back(Measure(content::SynthShot(static_cast<GunClass>(c))));
    }
    // The gap is measured against the larger value: 0.30 and 0.26 differ, as 0.04 is more than
    // 0.036, but 0.30 and 0.27 do not.
    auto differs = [](double a, double b) { return std::abs(a - b) > 0.12 * std::max(a, b); };
    for (int a = 0; a < content::GUN_CLASS_COUNT; ++a) {
        for (int b = a + 1; b < content::GUN_CLASS_COUNT; ++b) {
            const Features& x = features[static_cast<size_t>(a)];
            const Features& y = features[static_cast<size_t>(b)];
            EXPECT_TRUE(differs(x.length, y.length) || differs(x.crossings, y.crossings) ||
                        differs(x.centre, y.centre))
                << content::GunClassName(static_cast<GunClass>(a)) << " and "
                << content::GunClassName(static_cast<GunClass>(b)) << " sound alike";
        }
    }
    // The big guns last longer than the small ones, the silenced one is the shortest of the
    // handguns.
    const auto length = [&](GunClass c) { return features[static_cast<size_t>(c)].length; };
    EXPECT_GT(length(GunClass::Sniper), length(GunClass::Pistol));
    EXPECT_GT(length(GunClass::Shotgun), length(GunClass::Pistol));
    EXPECT_LT(length(GunClass::Suppressed), length(GunClass::Pistol));
    // A minigun fires many times a second: its single report must be short.
    EXPECT_LT(length(GunClass::Minigun), 0.2);
}

TEST(SoundSynth, CasingRattlesAreDifferentFromEachOther) {
    // A set drops equal entries, so it reaches the full count only if no two variants have the
    // same samples.
    std::set<std::vector<int16_t>> distinct;
    for (int v = 0; v < content::CASING_VARIANTS; ++v)
        distinct.insert(content::SynthCasing(v).samples);
    EXPECT_EQ(distinct.size(), static_cast<size_t>(content::CASING_VARIANTS));
    // Out-of-range variants fall back to a real rattle instead of silence.
    EXPECT_EQ(content::SynthCasing(99).samples,
              content::SynthCasing(content::CASING_VARIANTS - 1).samples);
}

// Any noise in a sound has to come out the same on each call, because the samples are compared
// exactly. The registered clips are compared with freshly made sounds in the same way further
// down.
TEST(SoundSynth, SameSoundEveryTime) {
    EXPECT_EQ(content::SynthShot(GunClass::Shotgun).samples,
              content::SynthShot(GunClass::Shotgun).samples);
    EXPECT_EQ(content::SynthScreenHit().samples, content::SynthScreenHit().samples);
}

// Guns are numbered 0 to 16. The set reaches the class count only if each class is returned for
// some gun, and numbers just outside the range must give the rifle.
TEST(SoundSynth, GunsMapOntoClassesAndEveryClassIsUsed) {
    std::set<GunClass> used;
    for (int gun = 0; gun < 17; ++gun)
        used.insert(content::GunClassOf(gun));
    EXPECT_EQ(used.size(), static_cast<size_t>(content::GUN_CLASS_COUNT));
    EXPECT_EQ(content::GunClassOf(7), GunClass::Revolver);   // 500 Magnum
    EXPECT_EQ(content::GunClassOf(10), GunClass::Minigun);   // Gatlin Minigun
    EXPECT_EQ(content::GunClassOf(12), GunClass::Crossbow);  // Crossbow
    EXPECT_EQ(content::GunClassOf(-1), GunClass::Rifle);
    EXPECT_EQ(content::GunClassOf(17), GunClass::Rifle);
}

TEST(SoundSynth, RegisteredClipsAreMadeOnFirstUseWithTheirSamplesAndExactLength) {
    content::RegisterSounds();
    content::RegisterSounds();  // twice is harmless
    // Holds the functions and not their results, so the direct versions are made only for the
    // comparison at the end.
    std::vector<std::pair<std::string, engine::SoundData (*)()>> clips = {
        {content::CLICK_CLIP, &content::SynthClick},
        {content::SPLASH_CLIP, &content::SynthSplash},
        {content::SCREEN_HIT_CLIP, &content::SynthScreenHit}};
    std::vector<std::string> paths;
    for (int gun = 0; gun < 17; ++gun)
        paths.push_back(content::ShotClipPathForGun(gun));
    for (int v = 0; v < content::CASING_VARIANTS; ++v)
        paths.push_back(content::CasingClipPath(v));
    for (int r = 0; r < content::RELOAD_SOUND_COUNT; ++r)
        paths.push_back(content::ReloadClipPath(static_cast<content::ReloadSound>(r)));
    for (const auto& [path, synth] : clips)
        paths.push_back(path);
    // Nothing is made by registering: a run that plays no sound makes none.
    for (const std::string& path : paths) {
        // This loop has to finish before the next one starts. Asking for a length makes the
        // samples, so with both checks in one loop a path listed twice would already be made at
        // its second turn.
        const engine::AudioClip* clip = engine::Resources::Get().LoadClip(path);
        ASSERT_NE(clip, nullptr) << path;
        EXPECT_FALSE(clip->Made()) << path;
    }
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const engine::AudioClip* clip = engine::Resources::Get().LoadClip(path);
        const double length = clip->Length();  // asking for the length makes the samples
        EXPECT_TRUE(clip->Made());
        const auto data = clip->Data();
        ASSERT_NE(data, nullptr);
        EXPECT_FALSE(data->samples.empty());
        EXPECT_DOUBLE_EQ(length, data->LengthSeconds());
        EXPECT_EQ(clip->name, data->name);
        // The same pointer as before shows that the samples were kept and not made again.
        EXPECT_EQ(clip->Data(), data);  // made once
    }
    // The same samples as making the sound directly: what is heard does not change.
    for (const auto& [path, synth] : clips)
        EXPECT_EQ(engine::Resources::Get().LoadClip(path)->Data()->samples, synth().samples)
            << path;
    // Gun 7 is a revolver, so its path must lead to that class's shot; this ties the gun mapping
    // to the registered clips.
    EXPECT_EQ(engine::Resources::Get().LoadClip(content::ShotClipPathForGun(7))->Data()->samples,
              content::SynthShot(content::GunClass::Revolver).samples);
    EXPECT_EQ(content::ShotClipPathForGun(7), "Audio/Shot/Revolver");
}

}  // namespace
