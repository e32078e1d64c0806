// The game binary played along the typical road from a replay file, checked step by step from
// its log and the state dumps the replay writes on the way.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/RunProcess.h"
#include "tests/support/StateDump.h"

namespace {

using testsupport::GameBinary;
using testsupport::Json;
using testsupport::ReadText;
using testsupport::RunProcess;

bool Has(const std::string& text, const std::string& fragment) {
    return text.find(fragment) != std::string::npos;
}

/// The replay's path; run with "--state-dir" `dir`, its state commands write there.
std::string PrepareReplay(const std::string& name, const std::string&) {
    return std::string(GUNSIM_FLOW_REPLAYS) + "/" + name;
}

/// A state dump the replay wrote, parsed.
Json Dump(const std::string& path) {
    return testsupport::ParseState(ReadText(path));
}

/// The frame number a state dump was taken at.
long long FrameOf(const Json& state) {
    return state.value("frame", -1LL);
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
    const Json entered = Dump(dir + "/entered.json");
    EXPECT_EQ(entered["currentScreen"], "HudPanel") << entered;
    EXPECT_EQ(entered["activePanels"], Json({"Canvas/HudPanel", "BackCanvas/GamePlayPanel"}));
    EXPECT_EQ(entered["gamePlayVisits"], 1);
    EXPECT_EQ(entered["gun"], Json({{"index", 4},
                                    {"name", "Jack Hammer"},
                                    {"ammo", 10},
                                    {"chamber", 10},
                                    {"label", "SINGLE"}}));
    EXPECT_EQ(entered["mode"], Json({{"single", true}, {"semi", false}, {"burst", false}}));
    EXPECT_EQ(entered["counter"], "x 10");
    EXPECT_EQ(entered["camera"], "MediumCamera");
    EXPECT_EQ(entered["icons"], 10);
    const Json firing = {{"SingleSemiButton", true},
                         {"FireButton", true},
                         {"BulletHolder", true},
                         {"ReloadButton", false}};
    EXPECT_EQ(entered["hud"], firing);
    EXPECT_EQ(entered["gunHolder"]["active"], true);
    const Json bannerHidden = {{"created", true}, {"loaded", true}, {"shown", false}};
    EXPECT_EQ(entered["ads"]["banner"], bannerHidden);
    EXPECT_EQ(LinesUpTo(log, "Fired", FrameOf(entered)), 0);

    // One shot: one "Fired", one round and one icon less.
    const Json shot = Dump(dir + "/shot.json");
    EXPECT_EQ(LinesUpTo(log, "Fired", FrameOf(shot)), 1) << log;
    EXPECT_EQ(shot["gun"]["ammo"], 9);
    EXPECT_EQ(shot["icons"], 9);
    EXPECT_EQ(shot["counter"], "x 9");

    // Empty: the reload button in place of the firing controls.
    const Json empty = Dump(dir + "/empty.json");
    EXPECT_EQ(LinesUpTo(log, "Fired", FrameOf(empty)), 10) << log;
    EXPECT_EQ(empty["gun"]["ammo"], 0);
    EXPECT_EQ(empty["icons"], 0);
    EXPECT_EQ(empty["hud"], Json({{"SingleSemiButton", false},
                                  {"FireButton", false},
                                  {"BulletHolder", false},
                                  {"ReloadButton", true}}));

    // Reloaded: full again, the firing controls back, still single shot.
    const Json reloaded = Dump(dir + "/reloaded.json");
    EXPECT_EQ(reloaded["gun"]["ammo"], 10);
    EXPECT_EQ(reloaded["icons"], 10);
    EXPECT_EQ(reloaded["counter"], "x 10");
    EXPECT_EQ(reloaded["hud"], firing);
    EXPECT_EQ(reloaded["gun"]["label"], "SINGLE");

    // Escape: the selection again, the gun last played on the turntable, the banner back, no
    // interstitial (visit 1).
    const Json back = Dump(dir + "/back.json");
    EXPECT_EQ(back["currentScreen"], "SelectWeaponPanel");
    EXPECT_EQ(back["activePanels"], Json({"BackCanvas/SelectWeaponPanel"}));
    EXPECT_EQ(back["gunHolder"], Json({{"active", true}, {"turning", true}}));
    EXPECT_EQ(back["ads"]["banner"], Json({{"created", true}, {"loaded", true}, {"shown", true}}));
    EXPECT_EQ(back["ads"]["interstitial"]["showing"], false);
    EXPECT_EQ(LinesUpTo(log, "Fired", FrameOf(back)), 10);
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
    const int created[] = {1, 1, 1, 2};
    const bool loaded[] = {true, true, false, true};
    for (int pick = 1; pick <= 4; ++pick) {
        SCOPED_TRACE("pick " + std::to_string(pick));
        const Json entry = Dump(dir + "/entry" + std::to_string(pick) + ".json");
        const Json back = Dump(dir + "/return" + std::to_string(pick) + ".json");
        EXPECT_EQ(entry["gamePlayVisits"], pick);
        EXPECT_EQ(entry["ads"]["banner"],
                  Json({{"created", true}, {"loaded", true}, {"shown", false}}));
        EXPECT_EQ(entry["ads"]["interstitial"]["created"], created[pick - 1]);
        EXPECT_EQ(entry["ads"]["interstitial"]["loaded"], loaded[pick - 1]);
        EXPECT_EQ(entry["ads"]["interstitial"]["showing"], false);

        EXPECT_EQ(back["currentScreen"], "SelectWeaponPanel");
        EXPECT_EQ(back["gunHolder"], Json({{"active", true}, {"turning", true}}));
        EXPECT_EQ(back["ads"]["banner"],
                  Json({{"created", true}, {"loaded", true}, {"shown", true}}));
        EXPECT_EQ(back["ads"]["interstitial"]["showing"], pick % 2 == 0);
        // An open interstitial stops game time until a press sets it going again.
        EXPECT_EQ(back["timeScale"], pick % 2 == 0 ? 0 : 1);
    }
}

}  // namespace
