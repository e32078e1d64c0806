/*
 * Makes sound effects from sines and filtered noise instead of loading recordings. A Synth
 * function allocates a Buffer of float samples, lets the Add helpers mix layers into it at chosen
 * start times, and hands it to Finish, which trims it, scales it to a peak and converts it to
 * 16-bit. The layers of one clip draw from one Noise object, so the order of the noise calls is
 * part of the sound. RegisterSounds ties these functions to clip paths, and the path functions
 * build the same strings for whoever looks a clip up.
 */
#include "content/assets/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "engine/Resources.h"

namespace content {
namespace {

constexpr int RATE = 44100;
constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;

// A tiny deterministic noise source: the same seed gives the same clip everywhere.
class Noise {
  public:
    // An all-zero state would stay zero under the shifts in Next; the + 1 makes seed 0 start from
    // 1 instead.
    explicit Noise(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    // Each call advances the state, so an extra or missing draw changes every value after it.
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        // Keeps the top 53 bits, as many as a double holds exactly, and maps them from 0..2^53 to
        // -1..1: 0 gives -1 and 2^52 gives 0.
        return static_cast<float>(static_cast<double>(state_ >> 11) * (2.0 / 9007199254740992.0) -
                                  1.0);
    }

  private:
    uint64_t state_;
};

// One channel of samples, all zero at first so that layers can be summed into it. The length is
// fixed here and the helpers stop at its end: 0.5 seconds is 22050 samples, and a layer still
// sounding there is cut off.
struct Buffer {
    std::vector<float> s;
    explicit Buffer(float seconds) : s(static_cast<size_t>(seconds * static_cast<float>(RATE))) {}
    float T(size_t i) const { return static_cast<float>(i) / static_cast<float>(RATE); }
};

// The share of the gap to the input that a one-pole low-pass closes per sample. It runs from 0
// (nothing passes) towards 1 (nearly everything passes): 200 Hz gives about 0.03, 11000 Hz about
// 0.79.
float LowpassCoefficient(float cutoffHz) {
    return 1.0f - std::exp(-TWO_PI * cutoffHz / static_cast<float>(RATE));
}

// Filtered noise under an attack/decay envelope, starting at `start` seconds. A high-pass cut
// above zero removes the rumble so that cracks stay sharp.
void AddNoise(Buffer& b, Noise& noise, float start, float attack, float decay, float lowCut,
              float highCut, float gain) {
    // The names cross over: the upper limit of the band sets the low-pass, and the lower limit
    // sets a second low-pass whose output is subtracted to form the high-pass.
    const float aLow = LowpassCoefficient(highCut);
    const float aHigh = lowCut > 0.0f ? LowpassCoefficient(lowCut) : 0.0f;
    float low = 0.0f;
    float rumble = 0.0f;
    // A start before zero begins at the first sample, but t below is still measured from the real
    // start, so the envelope is then already under way. A start past the end adds nothing.
    const auto first = static_cast<size_t>(std::max(0.0f, start) * static_cast<float>(RATE));
    for (size_t i = first; i < b.s.size(); ++i) {
        const float t = b.T(i) - start;
        // Rises in a straight line to 1 at `attack`, then falls to 37% for every `decay` seconds.
        // Both halves equal 1 where they meet, so there is no step. `decay` must be above zero
        // because it is a divisor.
        const float env = (t < attack ? t / attack : std::exp(-(t - attack) / decay));
        // The envelope also starts near zero, so without the second test the loop would quit on
        // its first sample. It ends about 9.2 decays after the attack, which means that a changed
        // decay also changes how many values are drawn and so the noise of later layers.
        if (env < 1e-4f && t > attack) break;
        low += aLow * (noise.Next() - low);
        rumble += aHigh * (low - rumble);
        // Adds rather than assigns, so layers overlap. The sum may pass 1, since Finish rescales
        // the whole clip.
        b.s[i] += gain * env * (low - (lowCut > 0.0f ? rumble : 0.0f));
    }
}

// A sine whose pitch slides from f0 to f1 (the boom of a charge, a body thump).
void AddSweep(Buffer& b, float start, float f0, float f1, float slide, float decay, float gain) {
    // The phase is summed step by step because the pitch moves; sin(2 pi f t) with a changing f
    // would jump to wrong pitches as t grows.
    float phase = 0.0f;
    const auto first = static_cast<size_t>(std::max(0.0f, start) * static_cast<float>(RATE));
    for (size_t i = first; i < b.s.size(); ++i) {
        const float t = b.T(i) - start;
        // The first factor ramps up over half a millisecond to avoid a click at the start.
        const float env = std::min(1.0f, t * 2000.0f) * std::exp(-t / decay);
        // The time test lets the ramp leave zero before silence can end the loop.
        if (env < 1e-4f && t > 0.01f) break;
        // After `slide` seconds 37% of the distance to f1 is left: from 225 to 90 Hz with a slide
        // of 0.015, the pitch at 15 ms is about 140 Hz.
        const float f = f1 + (f0 - f1) * std::exp(-t / slide);
        phase += TWO_PI * f / static_cast<float>(RATE);
        b.s[i] += gain * env * std::sin(phase);
    }
}

// Inharmonic partials decaying at their own rates: how small metal parts ring.
void AddRing(Buffer& b, float start, const std::vector<float>& freqs, float decay, float gain) {
    // No attack is needed here: each sine starts near phase zero, so the envelope can begin at
    // full height.
    const auto first = static_cast<size_t>(std::max(0.0f, start) * static_cast<float>(RATE));
    for (size_t k = 0; k < freqs.size(); ++k) {
        // Higher partials die sooner and, by the division below, start quieter: a decay of 0.03
        // gives 0.03, 0.02 and 0.015 s at 1, 1/2 and 1/3 of the gain.
        const float d = decay / (1.0f + 0.5f * static_cast<float>(k));
        for (size_t i = first; i < b.s.size(); ++i) {
            const float t = b.T(i) - start;
            const float env = std::exp(-t / d);
            if (env < 1e-4f) break;
            b.s[i] += gain * env * std::sin(TWO_PI * freqs[k] * t) / static_cast<float>(k + 1);
        }
    }
}

// Scales the loudest sample to `peak`, so gains inside a clip only set the balance between its
// layers, while `peak` sets how loud clips are against each other. It must not exceed 1, or the
// 16-bit conversion overflows.
engine::SoundData Finish(std::string name, Buffer& b, float peak = 0.9f) {
    float max = 0.0f;
    for (float v : b.s)
        max = std::max(max, std::abs(v));
    // Trim the silent tail so that clip lengths say how long a sound is heard.
    size_t end = b.s.size();
    // Cuts samples below a thousandth of the peak but keeps at least one. In a silent buffer the
    // limit is zero and nothing is below it, so the full length stays.
    while (end > 1 && std::abs(b.s[end - 1]) < max * 1e-3f)
        --end;
    engine::SoundData out;
    out.name = std::move(name);
    out.sampleRate = RATE;
    out.samples.reserve(end);
    // A silent buffer has no peak to divide by, so it stays silent.
    const float scale = max > 0.0f ? peak / max : 0.0f;
    for (size_t i = 0; i < end; ++i) {
        // A short fade-out keeps the cut from clicking.
        const float fade = std::min(1.0f, static_cast<float>(end - i) / 64.0f);
        // The last 63 samples are turned down, the final one to 1/64. This also softens layers
        // that the buffer's end cuts off. A peak of 0.9 comes out as 29490.
        out.samples.push_back(static_cast<int16_t>(std::lround(b.s[i] * scale * fade * 32767.0f)));
    }
    return out;
}

// ShapeOf fills this by position, so the order of the fields must match its rows. Decays are times
// to fall to 37%, and gains are relative to the crack, which SynthShot plays at 1.
struct ShotShape {
    float length;      // seconds of buffer
    float crackDecay;  // the muzzle blast's sharp front
    float crackCut;    // its brightness (Hz)
    // The pitch the boom settles on; it starts at 2.5 times this.
    float boomFreq;    // the body of the report
    float boomDecay;
    float boomGain;
    float tailDecay;  // the room answering
    float tailGain;
    float tailCut;
    uint64_t seed;
};

ShotShape ShapeOf(GunClass c) {
    switch (c) {
        case GunClass::Revolver:
            return {0.9f, 0.030f, 7000.f, 90.f, 0.12f, 0.9f, 0.25f, 0.35f, 2500.f, 11};
        case GunClass::Pistol:
            return {0.6f, 0.018f, 9000.f, 140.f, 0.06f, 0.5f, 0.14f, 0.25f, 3500.f, 12};
        case GunClass::Suppressed:
            return {0.35f, 0.010f, 2200.f, 220.f, 0.03f, 0.4f, 0.05f, 0.1f, 1500.f, 13};
        case GunClass::Shotgun:
            return {1.1f, 0.045f, 5000.f, 60.f, 0.18f, 1.0f, 0.35f, 0.45f, 1800.f, 14};
        case GunClass::Launcher:
            return {0.8f, 0.012f, 1200.f, 45.f, 0.20f, 1.2f, 0.20f, 0.2f, 700.f, 15};
        case GunClass::Rifle:
            return {0.7f, 0.022f, 11000.f, 110.f, 0.07f, 0.55f, 0.20f, 0.3f, 4000.f, 16};
        case GunClass::Sniper:
            // The tail outlasts the buffer: at 1.4 s its envelope is still at about 8%, and the
            // fade in Finish closes it.
            return {1.4f, 0.035f, 12000.f, 70.f, 0.16f, 0.9f, 0.55f, 0.5f, 3000.f, 17};
        case GunClass::MachineGun:
            return {0.5f, 0.020f, 8000.f, 85.f, 0.08f, 0.7f, 0.12f, 0.3f, 2800.f, 18};
        case GunClass::Minigun:
            return {0.16f, 0.008f, 14000.f, 180.f, 0.02f, 0.35f, 0.03f, 0.2f, 6000.f, 19};
        case GunClass::Crossbow:
            // The zero decays would be divisors in the helpers, so SynthShot has to return for
            // this class before it reaches the boom and the tail.
            return {0.6f, 0.006f, 3000.f, 0.f, 0.f, 0.f, 0.0f, 0.0f, 1.f, 20};
    }
    // Reached only by a value that is no listed class; it repeats the Rifle row, seed included.
    return {0.7f, 0.022f, 11000.f, 110.f, 0.07f, 0.55f, 0.20f, 0.3f, 4000.f, 16};
}

}  // namespace

GunClass GunClassOf(int gunIndex) {
    // Rows follow the gun index, so a row put in the middle shifts every gun after it. With too
    // few rows the rest silently become the class whose value is 0. The size and the range check
    // below must change together.
    static constexpr GunClass TABLE[17] = {
        GunClass::Launcher,    // Sawed Off M79
        GunClass::Sniper,      // SRS A1
        GunClass::Suppressed,  // Suppressed AK 47
        GunClass::Suppressed,  // KG 99 Suppressed
        GunClass::Shotgun,     // Jack Hammer
        GunClass::Shotgun,     // Mossberg 500 Cruiser
        GunClass::Shotgun,     // Cobray Striker
        GunClass::Revolver,    // 500 Magnum
        GunClass::Pistol,      // Walter P22
        GunClass::Rifle,       // PDR
        GunClass::Minigun,     // Gatlin Minigun
        GunClass::Rifle,       // M64C
        GunClass::Crossbow,    // Crossbow
        GunClass::Pistol,      // Desert Eagle 9mm
        GunClass::MachineGun,  // MG 42
        GunClass::Rifle,       // Sub Machine Gun
        GunClass::Sniper,      // Wind Runner M96
    };
    if (gunIndex < 0 || gunIndex >= 17) return GunClass::Rifle;
    return TABLE[gunIndex];
}

// The name becomes part of the clip's path, so changing one changes where that clip is found.
const char* GunClassName(GunClass gunClass) {
    switch (gunClass) {
        case GunClass::Revolver:
            return "Revolver";
        case GunClass::Pistol:
            return "Pistol";
        case GunClass::Suppressed:
            return "Suppressed";
        case GunClass::Shotgun:
            return "Shotgun";
        case GunClass::Launcher:
            return "Launcher";
        case GunClass::Rifle:
            return "Rifle";
        case GunClass::Sniper:
            return "Sniper";
        case GunClass::MachineGun:
            return "MachineGun";
        case GunClass::Minigun:
            return "Minigun";
        case GunClass::Crossbow:
            return "Crossbow";
    }
    return "Rifle";
}

// Used for the path and for the registered clip name; an unlisted value falls back to Slide, as
// SynthReload does.
const char* ReloadSoundName(ReloadSound sound) {
    switch (sound) {
        case ReloadSound::MagazineOut:
            return "MagazineOut";
        case ReloadSound::MagazineIn:
            return "MagazineIn";
        case ReloadSound::Slide:
            return "Slide";
        case ReloadSound::ShellIn:
            return "ShellIn";
        case ReloadSound::CylinderClose:
            return "CylinderClose";
        case ReloadSound::BoltLatch:
            return "BoltLatch";
    }
    return "Slide";
}

std::string ShotClipPath(GunClass gunClass) {
    return std::string("Audio/Shot/") + GunClassName(gunClass);
}
std::string ShotClipPathForGun(int gunIndex) {
    return ShotClipPath(GunClassOf(gunIndex));
}
// Does not clamp as SynthCasing does: a variant outside 0 to CASING_VARIANTS - 1 gives a path that
// RegisterSounds never adds.
std::string CasingClipPath(int variant) {
    return "Audio/Casing" + std::to_string(variant);
}
std::string ReloadClipPath(ReloadSound sound) {
    return std::string("Audio/Reload/") + ReloadSoundName(sound);
}

engine::SoundData SynthShot(GunClass gunClass) {
    const ShotShape p = ShapeOf(gunClass);
    Buffer b(p.length);
    Noise noise(p.seed);
    if (gunClass == GunClass::Crossbow) {
        // No charge: the string's twang, the limbs' thwack and the bolt's hiss leaving.
        AddRing(b, 0.0f, {98.0f, 196.5f, 295.0f, 396.0f}, 0.22f, 0.8f);
        AddNoise(b, noise, 0.0f, 0.001f, p.crackDecay, 200.0f, p.crackCut, 1.0f);
        AddNoise(b, noise, 0.02f, 0.05f, 0.12f, 2500.0f, 9000.0f, 0.15f);
        return Finish(std::string("Shot ") + GunClassName(gunClass), b);
    }
    AddNoise(b, noise, 0.0f, 0.0008f, p.crackDecay, 300.0f, p.crackCut, 1.0f);
    // For the revolver the boom drops from 225 to 90 Hz, most of it within the first 30 ms.
    AddSweep(b, 0.0f, p.boomFreq * 2.5f, p.boomFreq, 0.015f, p.boomDecay, p.boomGain);
    AddNoise(b, noise, 0.004f, 0.01f, p.tailDecay, 0.0f, p.tailCut, p.tailGain);
    if (gunClass == GunClass::Shotgun) {
        // The pellets' spread arrives as a second, rougher front.
        AddNoise(b, noise, 0.006f, 0.002f, 0.06f, 150.0f, 3000.0f, 0.6f);
    }
    if (gunClass == GunClass::Pistol || gunClass == GunClass::Rifle ||
        gunClass == GunClass::MachineGun || gunClass == GunClass::Suppressed) {
        // The action cycling right after the shot.
        AddRing(b, 0.045f, {2400.0f, 3900.0f, 5600.0f}, 0.012f, 0.25f);
    }
    return Finish(std::string("Shot ") + GunClassName(gunClass), b);
}

engine::SoundData SynthClick() {
    Buffer b(0.08f);
    Noise noise(31);
    AddRing(b, 0.0f, {1800.0f, 2650.0f}, 0.010f, 0.7f);
    AddNoise(b, noise, 0.0f, 0.0005f, 0.006f, 1000.0f, 8000.0f, 0.5f);
    return Finish("Click", b, 0.6f);
}

// Variant 0 strikes at 0, 90 and 144 ms with gains 1, 0.55 and 0.30. Variant 1 starts from a gap
// of 110 ms and strikes four times.
engine::SoundData SynthCasing(int variant) {
    // Brass on a hard floor: a few bounces, each quieter and closer to the last, ringing high.
    const int v = std::clamp(variant, 0, CASING_VARIANTS - 1);
    Buffer b(0.5f);
    Noise noise(static_cast<uint64_t>(41 + v));
    const float base = 3200.0f + 450.0f * static_cast<float>(v);
    float at = 0.0f;
    float gap = 0.09f + 0.02f * static_cast<float>(v % 2);
    float gain = 1.0f;
    const int bounces = 3 + v % 2;
    for (int k = 0; k < bounces; ++k) {
        // Shifts all three partials of a bounce together by up to 2%, so the bounces differ but
        // the ratios of the ring hold.
        const float wobble = 1.0f + 0.02f * noise.Next();
        AddRing(b, at, {base * wobble, base * 1.63f * wobble, base * 2.41f * wobble}, 0.03f, gain);
        AddNoise(b, noise, at, 0.0005f, 0.004f, 2000.0f, 12000.0f, 0.3f * gain);
        at += gap;
        gap *= 0.6f;
        gain *= 0.55f;
    }
    return Finish("Casing " + std::to_string(v), b, 0.5f);
}

engine::SoundData SynthReload(ReloadSound sound) {
    // Each kind gets its own seed from its enum value, so reordering the enum changes the noise in
    // these clips.
    Noise noise(60 + static_cast<uint64_t>(sound));
    switch (sound) {
        case ReloadSound::MagazineOut: {
            Buffer b(0.3f);
            AddNoise(b, noise, 0.0f, 0.002f, 0.03f, 400.0f, 5000.0f, 0.7f);
            AddRing(b, 0.01f, {900.0f, 1500.0f}, 0.03f, 0.5f);
            AddNoise(b, noise, 0.05f, 0.05f, 0.05f, 800.0f, 3000.0f, 0.2f);  // the slide out
            return Finish("MagazineOut", b, 0.7f);
        }
        case ReloadSound::MagazineIn: {
            Buffer b(0.25f);
            AddNoise(b, noise, 0.0f, 0.03f, 0.02f, 800.0f, 3000.0f, 0.2f);
            AddSweep(b, 0.05f, 300.0f, 160.0f, 0.01f, 0.03f, 0.6f);
            AddRing(b, 0.05f, {1200.0f, 2100.0f, 3300.0f}, 0.02f, 0.6f);  // the latch catching
            return Finish("MagazineIn", b, 0.7f);
        }
        case ReloadSound::Slide: {
            Buffer b(0.35f);
            AddNoise(b, noise, 0.0f, 0.06f, 0.03f, 1500.0f, 7000.0f, 0.35f);
            AddRing(b, 0.08f, {2000.0f, 3100.0f}, 0.02f, 0.7f);
            AddNoise(b, noise, 0.13f, 0.001f, 0.02f, 500.0f, 6000.0f, 0.6f);
            AddRing(b, 0.13f, {1700.0f, 2900.0f}, 0.03f, 0.8f);
            return Finish("Slide", b, 0.7f);
        }
        case ReloadSound::ShellIn: {
            Buffer b(0.15f);
            AddNoise(b, noise, 0.0f, 0.01f, 0.015f, 300.0f, 2500.0f, 0.5f);
            AddSweep(b, 0.02f, 400.0f, 220.0f, 0.01f, 0.02f, 0.5f);
            return Finish("ShellIn", b, 0.7f);
        }
        case ReloadSound::CylinderClose: {
            Buffer b(0.3f);
            AddRing(b, 0.0f, {1300.0f, 2200.0f, 3500.0f, 4700.0f}, 0.05f, 0.8f);
            AddNoise(b, noise, 0.0f, 0.0005f, 0.01f, 600.0f, 9000.0f, 0.6f);
            // The ratchet spinning down.
            for (int k = 1; k < 6; ++k) {
                // Five ticks 40 ms apart, the last at 200 ms, fading from 0.3 to 0.06.
                AddRing(b, 0.04f * static_cast<float>(k), {3800.0f}, 0.004f,
                        0.3f / static_cast<float>(k));
            }
            return Finish("CylinderClose", b, 0.7f);
        }
        case ReloadSound::BoltLatch: {
            Buffer b(0.3f);
            AddNoise(b, noise, 0.0f, 0.08f, 0.03f, 200.0f, 1800.0f, 0.4f);  // string drawn
            AddRing(b, 0.12f, {700.0f, 1150.0f}, 0.04f, 0.9f);
            return Finish("BoltLatch", b, 0.7f);
        }
    }
    // Only an unlisted value gets here, and the call goes one level deep because the Slide case
    // returns.
    return SynthReload(ReloadSound::Slide);
}

engine::SoundData SynthScreenHit() {
    // Glass giving way: a hard impact, then a spray of tiny high pings as cracks run.
    Buffer b(0.8f);
    Noise noise(77);
    AddNoise(b, noise, 0.0f, 0.0005f, 0.02f, 1500.0f, 14000.0f, 1.0f);
    AddSweep(b, 0.0f, 500.0f, 180.0f, 0.01f, 0.05f, 0.6f);
    for (int k = 0; k < 14; ++k) {
        // The product of two values between 0 and 1 leans towards 0, so the pings crowd just after
        // the impact and thin out towards 0.36 s.
        const float at = 0.01f + 0.35f * std::abs(noise.Next()) * std::abs(noise.Next());
        const float f = 4500.0f + 4000.0f * std::abs(noise.Next());
        AddRing(b, at, {f, f * 1.37f}, 0.02f + 0.02f * std::abs(noise.Next()), 0.25f);
    }
    return Finish("ScreenHit", b, 0.8f);
}

engine::SoundData SynthSplash() {
    // The logo's sting: a low hit with a rising chord over it, fading out.
    Buffer b(2.0f);
    Noise noise(88);
    AddSweep(b, 0.0f, 120.0f, 55.0f, 0.05f, 0.5f, 0.9f);
    AddNoise(b, noise, 0.0f, 0.001f, 0.08f, 200.0f, 4000.0f, 0.5f);
    const float chord[] = {220.0f, 277.2f, 329.6f, 440.0f};
    for (size_t k = 0; k < 4; ++k) {
        const float start = 0.08f * static_cast<float>(k);
        // Written out instead of using AddRing because these notes need a 50 ms swell and an
        // octave overtone. They enter 80 ms apart and run to the end of the buffer.
        for (size_t i = static_cast<size_t>(start * RATE); i < b.s.size(); ++i) {
            const float t = b.T(i) - start;
            const float env = std::min(1.0f, t / 0.05f) * std::exp(-t / 0.7f);
            const float x = TWO_PI * chord[k] * t;
            b.s[i] += 0.22f * env * (std::sin(x) + 0.3f * std::sin(2.0f * x));
        }
    }
    return Finish("Splash", b, 0.8f);
}

void RegisterSounds() {
    // Registered once (scenes may be rebuilt many times), each clip deferred: a clip is a pure
    // function of its kind, made the first time it is played or its length is asked for, on the
    // thread that asks. A run without sound makes only what it measures, and no thread is needed.
    static const bool once = [] {
        auto add = [](std::string path, std::string name, std::function<engine::SoundData()> make) {
            engine::Resources::Get().RegisterClip(
                std::move(path), engine::AudioClip::Deferred(std::move(name), std::move(make)));
        };
        for (int c = 0; c < GUN_CLASS_COUNT; ++c) {
            // The cast relies on the enum's values running from 0 to GUN_CLASS_COUNT - 1 without
            // gaps. The lambda below captures by value because it runs after the loop variable is
            // gone.
            const auto gunClass = static_cast<GunClass>(c);
            add(ShotClipPath(gunClass), std::string("Shot ") + GunClassName(gunClass),
                [gunClass] { return SynthShot(gunClass); });
        }
        add(CLICK_CLIP, "Click", [] { return SynthClick(); });
        add(SPLASH_CLIP, "Splash", [] { return SynthSplash(); });
        add(SCREEN_HIT_CLIP, "ScreenHit", [] { return SynthScreenHit(); });
        for (int v = 0; v < CASING_VARIANTS; ++v)
            add(CasingClipPath(v), "Casing " + std::to_string(v), [v] { return SynthCasing(v); });
        for (int r = 0; r < RELOAD_SOUND_COUNT; ++r) {
            const auto sound = static_cast<ReloadSound>(r);
            add(ReloadClipPath(sound), ReloadSoundName(sound),
                [sound] { return SynthReload(sound); });
        }
        // The value only gives the static something to hold; its initialisation is what runs the
        // block once, even when threads call together.
        return true;
    }();
    (void)once;
}

}  // namespace content
