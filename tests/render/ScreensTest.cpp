// The game's own screens, played by a replay through the gunsim binary on the offscreen driver,
// pictured with `shot` and checked: what is on screen where the state dump says it is.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/render/OffscreenCheck.h"
#include "tests/render/Picture.h"
#include "tests/support/RunProcess.h"

namespace {

using rendertest::Picture;
using rendertest::Region;
using rendertest::Rgb;

struct Widget {
    std::string name;
    Region rect;
    std::string text;
};

// The "screen" section of a state dump: every widget drawn, with its rectangle on the picture.
std::vector<Widget> Widgets(const std::string& json) {
    std::vector<Widget> widgets;
    static const std::regex entry(
        R"re(\{\s*"name"\s*:\s*"([^"]*)"\s*,\s*"x"\s*:\s*(-?\d+)\s*,\s*"y"\s*:\s*(-?\d+)\s*,\s*"width"\s*:\s*(\d+)\s*,\s*"height"\s*:\s*(\d+)\s*,\s*"text"\s*:\s*"([^"]*)"\s*\})re");
    for (auto it = std::sregex_iterator(json.begin(), json.end(), entry);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        widgets.push_back(
            {m[1], {std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5])}, m[6]});
    }
    return widgets;
}

std::optional<Widget> Find(const std::vector<Widget>& widgets, const std::string& name) {
    for (const Widget& w : widgets) {
        if (w.name == name) return w;
    }
    return std::nullopt;
}

Region Inset(const Region& r, int by) {
    return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by};
}

class ScreensTest : public ::testing::Test {
  protected:
    // Runs the replay offscreen; skips only when this machine has no offscreen GL 3.3.
    void Play(const std::string& replay, const std::vector<std::string>& extra = {}) {
        folder_ = testsupport::FreshFolder("screens");
        std::string text = replay;
        for (size_t at = text.find("{D}"); at != std::string::npos; at = text.find("{D}"))
            text.replace(at, 3, folder_);
        testsupport::WriteText(folder_ + "/run.replay", text);
        std::vector<std::string> args = {"--offscreen",
                                         "--replay",
                                         folder_ + "/run.replay",
                                         "--capture-dir",
                                         folder_ + "/pictures",
                                         "--log-out",
                                         folder_ + "/log.txt",
                                         "--state-dir",
                                         folder_};
        args.insert(args.end(), extra.begin(), extra.end());
        result_ = testsupport::RunProcess(testsupport::GameBinary(), args, 240.0);
        if (result_.exitCode == 4 &&
            rendertest::IsMissingGl(result_.err.substr(result_.err.find(": ") + 2))) {
            GTEST_SKIP() << "offscreen GL 3.3 unavailable: " << result_.err;
        }
        ASSERT_EQ(result_.exitCode, 0) << result_.err;
    }
    Picture Shot(const std::string& name) const {
        return Picture(folder_ + "/pictures/" + name + ".png");
    }
    std::vector<Widget> State(const std::string& name) const {
        return Widgets(testsupport::ReadText(folder_ + "/" + name + ".json"));
    }

    std::string folder_;
    testsupport::ProcessResult result_;
};

bool Dark(Rgb c) {
    return c.r < 70 && c.g < 70 && c.b < 70;
}

TEST_F(ScreensTest, SplashShowsTheLogoAndLoadingFillsItsBar) {
    Play("wait 1\nshot splash\nuntil LoadingPanel 10\nwait 0.3\nshot loading\n");
    const Picture splash = Shot("splash");
    ASSERT_TRUE(splash.Ok());
    EXPECT_EQ(splash.Width(), 1280);
    EXPECT_EQ(splash.Height(), 720);
    // A dark screen with the amber logo in the middle (the sight's emblem over the name), and
    // nothing amber at the screen's sides.
    EXPECT_TRUE(Dark(splash.Dominant(splash.Whole())));
    EXPECT_GT(splash.Share({320, 380, 640, 120}, rendertest::IsAmber), 0.03);  // the name
    EXPECT_GT(splash.Share({480, 100, 320, 280}, rendertest::IsAmber), 0.01);  // the emblem
    EXPECT_EQ(splash.Share({0, 0, 300, 720}, rendertest::IsAmber), 0.0);
    EXPECT_EQ(splash.Share({980, 0, 300, 720}, rendertest::IsAmber), 0.0);
    EXPECT_GT(splash.DistinctColours(splash.Whole()), 8);

    const Picture loading = Shot("loading");
    ASSERT_TRUE(loading.Ok());
    // The progress bar: a band of amber somewhere in the lower half that starts at its left end.
    double best = 0.0;
    for (int y = 360; y < 700; y += 4)
        best = std::max(best, loading.Share({0, y, 1280, 4}, rendertest::IsAmber));
    EXPECT_GT(best, 0.015);
    EXPECT_GT(loading.Changed(splash, loading.Whole()), 0.01);
}

TEST_F(ScreensTest, TheSameReplayGivesTheSamePictures) {
    // Fixed frame time and seeded randomness offscreen: pictures compare byte for byte.
    const std::string replay = "until LoadingPanel 10\nwait 0.2\nshot loading\n";
    Play(replay);
    if (HasFatalFailure() || IsSkipped()) return;
    const std::string first = testsupport::ReadText(folder_ + "/pictures/loading.png");
    Play(replay);
    if (HasFatalFailure()) return;
    const std::string second = testsupport::ReadText(folder_ + "/pictures/loading.png");
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == second);
}

TEST_F(ScreensTest, ABadPictureNameIsRefusedWithItsLine) {
    Play("");
    if (HasFatalFailure() || IsSkipped()) return;
    for (const char* name : {"../outside", "/etc/x", ".hidden", "a b"}) {
        SCOPED_TRACE(name);
        testsupport::WriteText(folder_ + "/bad.replay",
                               std::string("wait 0.1\nshot ") + name + "\n");
        const testsupport::ProcessResult bad = testsupport::RunProcess(
            testsupport::GameBinary(), {"--offscreen", "--replay", folder_ + "/bad.replay",
                                        "--capture-dir", folder_ + "/pictures"});
        EXPECT_EQ(bad.exitCode, 2);
        EXPECT_NE(bad.err.find("bad.replay:2:"), std::string::npos) << bad.err;
    }
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/outside.png"));
}

TEST_F(ScreensTest, MainMenuAndWeaponSelectionShowTheirControls) {
    Play(
        "until MainMenuPanel 30\nwait 0.5\nshot menu\nstate menu.json\n"
        "click WeaponaryButton\nuntil SelectWeaponPanel 5\nwait 0.5\nshot select\nstate "
        "select.json\n");
    if (HasFatalFailure() || IsSkipped()) return;

    // Main menu: the menu's controls in their amber look, each with its dark label on it.
    const Picture menu = Shot("menu");
    ASSERT_TRUE(menu.Ok());
    const std::vector<Widget> menuWidgets = State("menu");
    for (const char* control : {"WeaponaryButton", "SettingButton", "ExitButton"}) {
        SCOPED_TRACE(control);
        const std::optional<Widget> w = Find(menuWidgets, control);
        ASSERT_TRUE(w.has_value());
        EXPECT_GT(menu.Share(Inset(w->rect, 6), rendertest::IsAmber), 0.5);
        EXPECT_GT(menu.Share(Inset(w->rect, 6), Dark), 0.008) << "no label";
    }

    // Weapon selection: seventeen named controls, each drawn where the layout put it.
    const Picture select = Shot("select");
    ASSERT_TRUE(select.Ok());
    const std::vector<Widget> selectWidgets = State("select");
    for (int k = 1; k <= 17; ++k) {
        const std::string control = "Weapon" + std::to_string(k);
        SCOPED_TRACE(control);
        const std::optional<Widget> w = Find(selectWidgets, control);
        ASSERT_TRUE(w.has_value());
        EXPECT_GT(select.Share(Inset(w->rect, 6), rendertest::IsAmber), 0.4);
        EXPECT_GT(select.Share(Inset(w->rect, 6), Dark), 0.01) << "no name on it";
    }
    EXPECT_GT(select.Changed(menu, select.Whole()), 0.05);
}

bool Within(const Region& inner, const Region& outer) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Share of the pixels of `a` that differ (by more than 24 in a channel) from those at the same
// place in `b`, a region of the same picture and size.
double Unlike(const Picture& picture, const Region& a, const Region& b) {
    long long differ = 0, total = 0;
    for (int y = 0; y < std::min(a.height, b.height); ++y) {
        for (int x = 0; x < std::min(a.width, b.width); ++x) {
            ++total;
            differ +=
                rendertest::Near(picture.At(a.x + x, a.y + y), picture.At(b.x + x, b.y + y), 24)
                    ? 0
                    : 1;
        }
    }
    return total > 0 ? static_cast<double>(differ) / static_cast<double>(total) : 0.0;
}

// Each selection card shows its own gun, drawn from the gun's meshes into a texture: over the
// card's amber above its name the gun's own colours, and no two cards alike. At 16:9 and at the
// smallest size, where a mipmapped picture is a few dozen pixels across.
TEST_F(ScreensTest, EverySelectionCardShowsAPictureOfItsOwnGun) {
    for (const char* size : {"1280x720", "320x180"}) {
        SCOPED_TRACE(size);
        Play(
            "until MainMenuPanel 30\nclick WeaponaryButton\nuntil SelectWeaponPanel 5\n"
            "wait 0.5\nshot select\nstate select.json\n",
            {"--size", size});
        if (HasFatalFailure() || IsSkipped()) return;
        const Picture select = Shot("select");
        ASSERT_TRUE(select.Ok());
        const std::vector<Widget> widgets = State("select");
        std::vector<Region> pictures;
        for (int k = 1; k <= 17; ++k) {
            const std::string control = "Weapon" + std::to_string(k);
            SCOPED_TRACE(control);
            const std::optional<Widget> card = Find(widgets, control);
            ASSERT_TRUE(card.has_value());
            std::optional<Region> picture;
            for (const Widget& w : widgets) {
                if (w.name == "Picture" && Within(w.rect, card->rect)) picture = w.rect;
            }
            ASSERT_TRUE(picture.has_value()) << "no picture on the card";
            // The gun covers part of its picture's amber, in greys, blacks and wood.
            const double gun = 1.0 - select.Share(*picture, rendertest::IsAmber);
            EXPECT_GT(gun, 0.08) << "the picture shows nothing over the card";
            EXPECT_GE(select.DistinctColours(*picture), 6);
            pictures.push_back(*picture);
        }
        for (size_t k = 0; k + 1 < pictures.size(); ++k) {
            SCOPED_TRACE("Weapon" + std::to_string(k + 1) + " and the next");
            EXPECT_GT(Unlike(select, pictures[k], pictures[k + 1]), 0.05) << "two cards alike";
        }
    }
}

TEST_F(ScreensTest, FiringViewShowsTheGunAndTheCounterChangesAfterAShot) {
    Play(
        "until MainMenuPanel 30\nclick WeaponaryButton\nuntil SelectWeaponPanel 5\nwait 0.3\n"
        "click Weapon8\nuntil HudPanel 10\nwait 1.5\nshot hud\nstate hud.json\n"
        "click FireButton\nwait 0.25\nshot fired\nstate fired.json\n");
    if (HasFatalFailure() || IsSkipped()) return;
    // Firing view: the gun in the middle of the picture, over the backdrop.
    const Picture hud = Shot("hud");
    const Picture fired = Shot("fired");
    ASSERT_TRUE(hud.Ok());
    ASSERT_TRUE(fired.Ok());
    const Region middle{440, 200, 400, 320};
    const Rgb backdrop = hud.Dominant(hud.Whole());
    EXPECT_GT(hud.Share(middle, [&](Rgb c) { return !rendertest::Near(c, backdrop, 40); }), 0.02)
        << "no gun";
    // The round counter reads one less after the shot.
    const std::vector<Widget> hudWidgets = State("hud");
    const std::vector<Widget> firedWidgets = State("fired");
    std::optional<Widget> counter;
    for (const Widget& w : hudWidgets) {
        if (w.text.rfind("x ", 0) == 0) counter = w;
    }
    ASSERT_TRUE(counter.has_value()) << "no round counter on the heads-up display";
    const std::optional<Widget> after = Find(firedWidgets, counter->name);
    ASSERT_TRUE(after.has_value());
    EXPECT_NE(after->text, counter->text);
    EXPECT_GT(fired.Changed(hud, counter->rect), 0.01) << "the counter's pixels did not change";
}

}  // namespace

namespace {

// The controls of the "drawn" section, turned to the picture's rows (origin top left).
std::vector<Widget> DrawnControls(const std::string& json, int pictureHeight) {
    std::vector<Widget> controls;
    const size_t drawn = json.find("\"drawn\":");
    if (drawn == std::string::npos) return controls;
    const std::string section = json.substr(drawn);
    static const std::regex entry(
        R"re(\{"name":"([^"]*)","x":(-?[\d.]+),"y":(-?[\d.]+),"width":([\d.]+),"height":([\d.]+)\})re");
    for (auto it = std::sregex_iterator(section.begin(), section.end(), entry);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        const int x = static_cast<int>(std::stod(m[2]));
        const int y = static_cast<int>(std::stod(m[3]));
        const int w = static_cast<int>(std::stod(m[4]));
        const int h = static_cast<int>(std::stod(m[5]));
        controls.push_back({m[1], {x, pictureHeight - y - h, w, h}, ""});
    }
    return controls;
}

// The gun's own rectangle as drawn, turned to the picture's rows (origin top left).
std::optional<Region> DrawnGun(const std::string& json, int pictureHeight) {
    static const std::regex gun(
        R"re("gun":\{"name":"[^"]*","x":(-?[\d.]+),"y":(-?[\d.]+),"width":([\d.]+),"height":([\d.]+))re");
    std::smatch m;
    const size_t drawn = json.find("\"drawn\":");
    if (drawn == std::string::npos) return std::nullopt;
    const std::string section = json.substr(drawn);
    if (!std::regex_search(section, m, gun)) return std::nullopt;
    const int x = static_cast<int>(std::stod(m[1]));
    const int y = static_cast<int>(std::stod(m[2]));
    const int w = static_cast<int>(std::stod(m[3]));
    const int h = static_cast<int>(std::stod(m[4]));
    return Region{x, pictureHeight - y - h, w, h};
}

TEST_F(ScreensTest, HeldFireOnTheMinigunLeavesEveryControlButTheFireButtonAsItWas) {
    // Without vibration, so that the view does not shake: the booth's edges would move under
    // every control.
    Play(
        "until MainMenuPanel 30\nclick SettingButton\nuntil SettingPanel 5\nwait 0.3\n"
        "click VibrationButton\nwait 0.3\nclick BackButton\nuntil MainMenuPanel 5\n"
        "click WeaponaryButton\nuntil SelectWeaponPanel 5\nwait 0.3\n"
        "click Weapon11\nuntil HudPanel 10\nwait 1.5\nshot still\n"
        "press FireButton\nwait 1.2\nshot firing\nstate firing.json\nrelease FireButton\n");
    if (HasFatalFailure() || IsSkipped()) return;
    const Picture still = Shot("still");
    const Picture firing = Shot("firing");
    ASSERT_TRUE(still.Ok());
    ASSERT_TRUE(firing.Ok());
    const std::string dump = testsupport::ReadText(folder_ + "/firing.json");
    ASSERT_NE(dump.find("\"vibration\":false"), std::string::npos) << "vibration stayed on";
    const std::vector<Widget> controls = DrawnControls(dump, firing.Height());
    ASSERT_GE(controls.size(), 6u) << "the dump lists the controls drawn";
    const std::optional<Region> gun = DrawnGun(dump, firing.Height());
    ASSERT_TRUE(gun.has_value()) << "the dump gives the gun's rectangle";
    EXPECT_GT(firing.Changed(still, firing.Whole()), 0.001) << "nothing was fired";
    for (const Widget& control : controls) {
        if (control.name == "FireButton") continue;  // it shows its held look
        SCOPED_TRACE(control.name);
        // Flashes and hits over a control, or lingering beside it, change its pixels. The gun
        // itself turns its barrels and recoils under the controls it reaches: those pixels are
        // the gun's, and the flash at its muzzle is checked where the shot effects are.
        const Region around{control.rect.x - 20, control.rect.y - 20, control.rect.width + 40,
                            control.rect.height + 40};
        EXPECT_LT(firing.Changed(still, around, 24, *gun), 0.01);
    }
}

}  // namespace
