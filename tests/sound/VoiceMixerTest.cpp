// The mixer behind the desktop and browser sound: what the device is handed for the voices
// playing, buffer by buffer.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/VoiceMixer.h"

namespace {

using platform::VoiceMixer;
// Volumes are written as fractions of this, so the expected sums hold whatever the mixer's maximum
// is. The division is an integer one, so FULL / 2 is a true half only while the maximum is even.
constexpr int FULL = VoiceMixer::MAX_VOLUME;

// A clip of `frames` stereo frames, every sample `value`.
std::vector<int16_t> Flat(size_t frames, int16_t value) {
    // Left and right samples alternate, two to a frame, so Flat(8, v) holds 16 values. Play gets
    // only a pointer and a frame count, and each test keeps its vector alive past the last Mix.
    return std::vector<int16_t>(frames * 2, value);
}

// The first sample of each of `frames` frames mixed (both sides carry the same here).
std::vector<int> Mixed(VoiceMixer& mixer, size_t frames) {
    // With the buffer full of 12345, silence has to be written by Mix: adding onto the old
    // contents, or leaving the tail alone after a clip ends, would show up as a wrong sample.
    std::vector<int16_t> out(frames * 2, 12345);  // whatever the device's buffer held before
    mixer.Mix(out.data(), frames);
    std::vector<int> left;
    for (size_t i = 0; i < frames; ++i) {
        // gtest's ASSERT macros need a function returning void, so a difference between the sides
        // is recorded here and the loop goes on.
        EXPECT_EQ(out[2 * i], out[2 * i + 1]) << "frame " << i;
        left.push_back(out[2 * i]);
    }
    return left;
}

TEST(VoiceMixerTest, VoicesAddUpUnderTheirVolumesAndTheMastersAndClipRatherThanWrap) {
    struct Case {
        const char* what;
        int16_t a;
        int volumeA;
        int16_t b;
        int volumeB;
        int master;
        int expected;
    };
    // 30000 + 30000 is 60000, which would wrap to -5536 in 16 bits, so the sum has to be held at
    // 32767. In the last row the master halves 60000 to 30000; clipping first would give about
    // 16383. In the out-of-range row 3 * FULL counts as FULL and -5 as 0, which leaves 1000 + 0.
    const Case cases[] = {
        {"two voices at full volume add", 1000, FULL, 2000, FULL, FULL, 3000},
        {"a voice at half volume gives half", 1000, FULL / 2, 2000, FULL, FULL, 2500},
        {"the master scales every voice", 1000, FULL, 2000, FULL, FULL / 2, 1500},
        {"a silent voice adds nothing", 1000, 0, -2000, FULL, FULL, -2000},
        {"volumes out of range are held to it", 1000, 3 * FULL, 2000, -5, FULL, 1000},
        {"loud voices clip at the top", 30000, FULL, 30000, FULL, FULL, 32767},
        {"and at the bottom", -30000, FULL, -30000, FULL, FULL, -32768},
        {"the master is applied before the clip", 30000, FULL, 30000, FULL, FULL / 2, 30000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs a mixer of its own: its clips are still playing when it ends, and the
        // next row expects voices 0 and 1 again.
        VoiceMixer mixer(4);
        // Eight frames against the four mixed below, so neither clip ends inside the buffer.
        const std::vector<int16_t> a = Flat(8, c.a), b = Flat(8, c.b);
        EXPECT_EQ(mixer.Play(a.data(), 8, false, c.volumeA), 0);
        EXPECT_EQ(mixer.Play(b.data(), 8, false, c.volumeB), 1);
        // Set after both voices have started, so the master has to act on sounds already playing.
        mixer.SetMasterVolume(c.master);
        EXPECT_EQ(Mixed(mixer, 4), std::vector<int>(4, c.expected));
    }
}

TEST(VoiceMixerTest, AClipEndsWhereItEndsAndALoopingOneGoesRoundWithinABuffer) {
    VoiceMixer mixer(2);
    const std::vector<int16_t> ramp = {1, 1, 2, 2, 3, 3};  // three frames
    const int once = mixer.Play(ramp.data(), 3, false, FULL);
    EXPECT_EQ(Mixed(mixer, 5), (std::vector<int>{1, 2, 3, 0, 0})) << "silence after its end";
    EXPECT_FALSE(mixer.Playing(once)) << "its voice is free again";

    const int looped = mixer.Play(ramp.data(), 3, true, FULL);
    // Four frames of a three-frame loop go round once and stop after the first frame, so the next
    // buffer has to begin with 2.
    EXPECT_EQ(Mixed(mixer, 4), (std::vector<int>{1, 2, 3, 1}));
    EXPECT_EQ(Mixed(mixer, 4), (std::vector<int>{2, 3, 1, 2})) << "on from where it was";
    EXPECT_TRUE(mixer.Playing(looped));
    mixer.Halt(looped);
    EXPECT_EQ(Mixed(mixer, 2), (std::vector<int>{0, 0}));
}

TEST(VoiceMixerTest, HeldVoicesKeepTheirPlaceAndGoOnFromIt) {
    VoiceMixer mixer(3);
    const std::vector<int16_t> ramp = {1, 1, 2, 2, 3, 3, 4, 4};
    const std::vector<int16_t> tone = Flat(2, 100);
    const int first = mixer.Play(ramp.data(), 4, false, FULL);
    // One frame is used up before the pause, so that going on (2) can be told from starting again
    // (1).
    EXPECT_EQ(Mixed(mixer, 1), (std::vector<int>{1}));
    mixer.Pause(true);
    EXPECT_TRUE(mixer.Paused(first));
    EXPECT_TRUE(mixer.Playing(first)) << "held, not ended";
    EXPECT_EQ(mixer.Sounding(), 0);
    // A sound started while the rest are held is heard, alone.
    const int during = mixer.Play(tone.data(), 2, false, FULL);
    EXPECT_EQ(mixer.Sounding(), 1);
    // The held ramp stands at its second frame. If it still sounded, the first sample would be
    // 102, not 100.
    EXPECT_EQ(Mixed(mixer, 3), (std::vector<int>{100, 100, 0}));
    EXPECT_FALSE(mixer.Playing(during));
    mixer.Pause(false);
    EXPECT_EQ(mixer.Sounding(), 1);
    EXPECT_EQ(Mixed(mixer, 4), (std::vector<int>{2, 3, 4, 0})) << "on from its second frame";
}

TEST(VoiceMixerTest, ASoundWithNoVoiceLeftIsDroppedAndAFreedVoiceIsTakenAgain) {
    VoiceMixer mixer(2);
    const std::vector<int16_t> tone = Flat(100, 10);
    EXPECT_EQ(mixer.Play(tone.data(), 100, false, FULL), 0);
    EXPECT_EQ(mixer.Play(tone.data(), 100, false, FULL), 1);
    // A refused sound takes no other's place: the two voices started first are still sounding
    // further down.
    EXPECT_EQ(mixer.Play(tone.data(), 100, false, FULL), -1) << "every voice busy";
    EXPECT_EQ(mixer.Play(nullptr, 100, false, FULL), -1) << "nothing to play";
    EXPECT_EQ(mixer.Play(tone.data(), 0, false, FULL), -1) << "nothing to play";
    // -1 is left out because it is not a bad number for Halt: it stops every voice, as the end of
    // this test uses it.
    for (int bad : {-2, 2, 99}) {
        mixer.Halt(bad);  // no voice of that number: nothing happens
        mixer.SetVolume(bad, 0);
        EXPECT_FALSE(mixer.Playing(bad));
    }
    EXPECT_EQ(mixer.Sounding(), 2);
    mixer.Halt(0);
    EXPECT_EQ(mixer.Play(tone.data(), 100, false, FULL / 2), 0) << "the first free voice";
    // 10 from voice 1 at full volume and 5 from voice 0 at half. This also shows that the
    // SetVolume calls with bad numbers left voice 1 alone.
    EXPECT_EQ(Mixed(mixer, 1), (std::vector<int>{15}));
    mixer.Halt(-1);
    EXPECT_EQ(mixer.Sounding(), 0);
    EXPECT_EQ(Mixed(mixer, 1), (std::vector<int>{0}));
}

}  // namespace
