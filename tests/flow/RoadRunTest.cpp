// The game binary played along the typical road from a replay file, checked step by step from
// its log and the state dumps the replay writes on the way.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/RunProcess.h"

namespace {

using testsupport::GameBinary;
using testsupport::ReadText;
using testsupport::RunProcess;

bool Has(const std::string& text, const std::string& fragment) {
    return text.find(fragment) != std::string::npos;
}

/// The replay's path; run with "--state-dir" `dir`, its state commands write there.
std::string PrepareReplay(const std::string& name, const std::string&) {
    return std::string(GUNSIM_FLOW_REPLAYS) + "/" + name;
}

/// The frame number a state dump was taken at.
long long FrameOf(const std::string& state) {
    const std::string key = "\"frame\":";
    const size_t at = state.find(key);
    return at == std::string::npos ? -1 : std::stoll(state.substr(at + key.size()));
}

/// How many log lines up to and including `frame` have exactly this text.
int LinesUpTo(const std::string& log, const std::string& text, long long frame) {
    int n = 0;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        if (end == std::string::npos) end = log.size();
        const std::string line = log.substr(start, end - start);
        start = end + 1;
        const size_t tab = line.find('\t');
        const size_t tab2 = line.find('\t', tab + 1);
        if (tab == std::string::npos || tab2 == std::string::npos) continue;
        if (std::stoll(line.substr(0, tab)) > frame) break;
        n += line.substr(tab2 + 1) == text;
    }
    return n;
}

TEST(RoadRunTest, APickAShotAnEmptyMagazineAReloadAndTheWayBack) {
    const std::string dir = testsupport::FreshFolder("typical_road");
    const auto run = RunProcess(GameBinary(), {"--headless", "--seed", "4", "--replay",
                                               PrepareReplay("typical_road.replay", dir),
                                               "--log-out", dir + "/log.txt", "--state-dir", dir});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string log = ReadText(dir + "/log.txt");
    EXPECT_FALSE(Has(log, "\terror\t")) << log;

    // "Weapon5": gun 4 alone in the firing view, full, single shot, the medium camera.
    const std::string entered = ReadText(dir + "/entered.json");
    EXPECT_TRUE(Has(entered, R"("currentScreen":"HudPanel")")) << entered;
    EXPECT_TRUE(Has(entered, R"("activePanels":["Canvas/HudPanel","BackCanvas/GamePlayPanel"])"))
        << entered;
    EXPECT_TRUE(Has(entered, R"("gamePlayVisits":1)")) << entered;
    EXPECT_TRUE(Has(entered, R"("gun":{"index":4,"name":"Jack Hammer","ammo":10,"chamber":10,)"
                             R"("label":"SINGLE"})"))
        << entered;
    EXPECT_TRUE(Has(entered, R"("mode":{"single":true,"semi":false,"burst":false})")) << entered;
    EXPECT_TRUE(Has(entered, R"("counter":"x 10")")) << entered;
    EXPECT_TRUE(Has(entered, R"("camera":"MediumCamera")")) << entered;
    EXPECT_TRUE(Has(entered, R"("icons":10)")) << entered;
    EXPECT_TRUE(Has(entered, R"("hud":{"SingleSemiButton":true,"FireButton":true,)"
                             R"("BulletHolder":true,"ReloadButton":false})"))
        << entered;
    EXPECT_TRUE(Has(entered, R"("gunHolder":{"active":true)")) << entered;
    EXPECT_TRUE(Has(entered, R"("banner":{"created":true,"loaded":true,"shown":false})"))
        << entered;
    EXPECT_EQ(LinesUpTo(log, "Fired", FrameOf(entered)), 0);

    // One shot: one "Fired", one round and one icon less.
    const std::string shot = ReadText(dir + "/shot.json");
    EXPECT_EQ(LinesUpTo(log, "Fired", FrameOf(shot)), 1) << log;
    EXPECT_TRUE(Has(shot, R"("ammo":9)")) << shot;
    EXPECT_TRUE(Has(shot, R"("icons":9)")) << shot;
    EXPECT_TRUE(Has(shot, R"("counter":"x 9")")) << shot;

    // Empty: the reload button in place of the firing controls.
    const std::string empty = ReadText(dir + "/empty.json");
    EXPECT_EQ(LinesUpTo(log, "Fired", FrameOf(empty)), 10) << log;
    EXPECT_TRUE(Has(empty, R"("ammo":0)")) << empty;
    EXPECT_TRUE(Has(empty, R"("icons":0)")) << empty;
    EXPECT_TRUE(Has(empty, R"("hud":{"SingleSemiButton":false,"FireButton":false,)"
                           R"("BulletHolder":false,"ReloadButton":true})"))
        << empty;

    // Reloaded: full again, the firing controls back, still single shot.
    const std::string reloaded = ReadText(dir + "/reloaded.json");
    EXPECT_TRUE(Has(reloaded, R"("ammo":10)")) << reloaded;
    EXPECT_TRUE(Has(reloaded, R"("icons":10)")) << reloaded;
    EXPECT_TRUE(Has(reloaded, R"("counter":"x 10")")) << reloaded;
    EXPECT_TRUE(Has(reloaded, R"("hud":{"SingleSemiButton":true,"FireButton":true,)"
                              R"("BulletHolder":true,"ReloadButton":false})"))
        << reloaded;
    EXPECT_TRUE(Has(reloaded, R"("label":"SINGLE")")) << reloaded;

    // Escape: the selection again, the gun last played on the turntable, the banner back, no
    // interstitial (visit 1).
    const std::string back = ReadText(dir + "/back.json");
    EXPECT_TRUE(Has(back, R"("currentScreen":"SelectWeaponPanel")")) << back;
    EXPECT_TRUE(Has(back, R"("activePanels":["BackCanvas/SelectWeaponPanel"])")) << back;
    EXPECT_TRUE(Has(back, R"("gunHolder":{"active":true,"turning":true})")) << back;
    EXPECT_TRUE(Has(back, R"("banner":{"created":true,"loaded":true,"shown":true})")) << back;
    EXPECT_TRUE(Has(back, R"("showing":false)")) << back;
    EXPECT_EQ(LinesUpTo(log, "Fired", FrameOf(back)), 10);
}

/// The value of the key inside the dump's "interstitial" object, as written.
std::string InterstitialField(const std::string& state, const std::string& key) {
    const size_t object = state.find("\"interstitial\":{");
    if (object == std::string::npos) return "";
    const size_t at = state.find("\"" + key + "\":", object);
    if (at == std::string::npos) return "";
    const size_t from = at + key.size() + 3;
    return state.substr(from, state.find_first_of(",}", from) - from);
}

TEST(RoadRunTest, FourPicksGiveTheInterstitialOnTheSecondAndFourthReturnsAndTheBannerOnEach) {
    const std::string dir = testsupport::FreshFolder("ad_rhythm");
    const auto run = RunProcess(GameBinary(), {"--headless", "--seed", "9", "--replay",
                                               PrepareReplay("ad_rhythm.replay", dir), "--log-out",
                                               dir + "/log.txt", "--state-dir", dir});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(Has(ReadText(dir + "/log.txt"), "\terror\t"));
    // The start-up's interstitial is still loaded at the second pick; the fourth pick's request
    // replaces the one the second return used up. Odd picks ask for nothing.
    const char* created[] = {"1", "1", "1", "2"};
    const char* loaded[] = {"true", "true", "false", "true"};
    for (int pick = 1; pick <= 4; ++pick) {
        SCOPED_TRACE("pick " + std::to_string(pick));
        const std::string entry = ReadText(dir + "/entry" + std::to_string(pick) + ".json");
        const std::string back = ReadText(dir + "/return" + std::to_string(pick) + ".json");
        EXPECT_TRUE(Has(entry, R"("gamePlayVisits":)" + std::to_string(pick))) << entry;
        EXPECT_TRUE(Has(entry, R"("banner":{"created":true,"loaded":true,"shown":false})"))
            << entry;
        EXPECT_EQ(InterstitialField(entry, "created"), created[pick - 1]) << entry;
        EXPECT_EQ(InterstitialField(entry, "loaded"), loaded[pick - 1]) << entry;
        EXPECT_EQ(InterstitialField(entry, "showing"), "false") << entry;

        EXPECT_TRUE(Has(back, R"("currentScreen":"SelectWeaponPanel")")) << back;
        EXPECT_TRUE(Has(back, R"("gunHolder":{"active":true,"turning":true})")) << back;
        EXPECT_TRUE(Has(back, R"("banner":{"created":true,"loaded":true,"shown":true})")) << back;
        EXPECT_EQ(InterstitialField(back, "showing"), pick % 2 == 0 ? "true" : "false") << back;
        // An open interstitial stops game time until a press sets it going again.
        EXPECT_TRUE(Has(back, pick % 2 == 0 ? R"("timeScale":0)" : R"("timeScale":1)")) << back;
    }
}

}  // namespace
