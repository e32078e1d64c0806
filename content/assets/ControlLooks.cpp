/*
 * Gives each on-screen control a pair of sprites, at rest and pressed, and registers a few
 * pictures besides. One table and a run of numbered weapon names say which controls exist, and
 * both the name list and the registration walk them in the same order. RegisterControlLook picks
 * the colours, and the file's own Register turns them into two sprites under paths made from the
 * control's name. Screens find the sprites by those paths, so a control missing here has no look
 * to show.
 */
#include "content/assets/ControlLooks.h"

#include <glm/vec4.hpp>

#include "engine/Resources.h"

namespace content {
namespace {

// Amber plates with a dark rim: the labels on them are dark, and a press lights the plate up.
const glm::vec4 REST_FILL{0.93f, 0.66f, 0.18f, 0.96f};
// The edge colours become the sprite's accent, the fills its main colour.
const glm::vec4 REST_EDGE{0.16f, 0.13f, 0.08f, 1.0f};
const glm::vec4 PRESSED_FILL{1.0f, 0.86f, 0.45f, 1.0f};
const glm::vec4 PRESSED_EDGE{0.55f, 0.30f, 0.02f, 1.0f};
// The fire button is red so the eye finds it at once.
const glm::vec4 FIRE_FILL{0.80f, 0.13f, 0.10f, 0.96f};
const glm::vec4 FIRE_PRESSED{1.0f, 0.38f, 0.26f, 1.0f};
// Its rim and sight mark are light, to read on the red.
const glm::vec4 FIRE_EDGE{1.0f, 0.92f, 0.86f, 1.0f};

// One row of the table: the control's name without "On" or "Off", and the symbol for its face,
// empty when there is none.
struct Look {
    const char* control;
    const char* glyph;
};

// Most controls carry their own label as a child text; only the icon-only ones get a symbol
// (from DejaVu Sans, which has them).
constexpr Look LOOKS[] = {
    {"VibrationButton", ""},
    {"ShellNoiseButton", ""},
    {"SettingButton", ""},
    {"BackButton", ""},
    {"WeaponaryButton", ""},
    {"RateButton", ""},
    {"MoreButton", ""},
    {"ExitButton", ""},
    {"YesButton", ""},
    {"NoButton", ""},
    {"LeaderBoardButton", ""},
    {"AchievementButton", ""},
    {"FacebookButton", ""},
    {"TwitterButton", ""},
    {"NextGunButton", "\u25B6"},
    {"PreviousGunButton", "\u25C0"},
    {"SelectButton", ""},
    {"SingleSemiButton", ""},
    {"FireButton", "\u25CE"},
    {"ReloadButton", ""},
    {"RotateLeftButton", "\u21BA"},
    {"RotateRightButton", "\u21BB"},
    {"PlayButton", ""},
    {"VolumeDownButton", "\u2212"},
    {"VolumeUpButton", "+"},
    {"MuteButton", ""},
};

// Registers the resting sprite and the pressed one under "Texture/". For "PlayButton" the paths
// are "Texture/PlayButtonOff" and "Texture/PlayButtonOn".
void Register(std::string_view control, std::string_view glyph, glm::vec4 restFill,
              glm::vec4 restEdge, glm::vec4 pressedFill, glm::vec4 pressedEdge) {
    engine::Sprite off;
    off.name = std::string(control) + "Off";
    off.color = restFill;
    off.accent = restEdge;
    off.glyph = std::string(glyph);
    // The pressed look starts as a copy, so the glyph and any field not set here stay the same in
    // both states and only name and colours differ.
    engine::Sprite on = off;
    on.name = std::string(control) + "On";
    on.color = pressedFill;
    on.accent = pressedEdge;
    engine::Resources::Get().RegisterSprite("Texture/" + off.name, off);
    engine::Resources::Get().RegisterSprite("Texture/" + on.name, on);
}

}  // namespace

// Built on the first call and kept for the life of the process, so the reference stays valid. It
// holds the 26 names of the table followed by "Weapon1" to "Weapon17", 43 in all.
const std::vector<std::string>& ControlNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const Look& look : LOOKS)
            all.emplace_back(look.control);
        // These numbers must match the loop in RegisterControlLooks, or a listed name would have
        // no sprites. They start at 1, not 0.
        for (int k = 1; k <= 17; ++k)
            all.push_back("Weapon" + std::to_string(k));
        return all;
    }();
    return names;
}

void RegisterControlLook(std::string_view control, std::string_view glyph) {
    // The match is on the exact name. The fire button keeps one edge colour in both states, so a
    // press changes its fill alone.
    if (control == "FireButton") {
        Register(control, glyph, FIRE_FILL, FIRE_EDGE, FIRE_PRESSED, FIRE_EDGE);
        return;
    }
    Register(control, glyph, REST_FILL, REST_EDGE, PRESSED_FILL, PRESSED_EDGE);
}

void RegisterControlLooks() {
    for (const Look& look : LOOKS)
        RegisterControlLook(look.control, look.glyph);
    for (int k = 1; k <= 17; ++k)
        RegisterControlLook("Weapon" + std::to_string(k), "");
    auto& resources = engine::Resources::Get();
    // The values are given by position: name, main colour, accent and glyph come first. A change
    // in the order of Sprite's fields would silently shift them.
    resources.RegisterSprite(
        LOGO_SPRITE,
        {"Logo", {0.96f, 0.70f, 0.20f, 1.0f}, {0.1f, 0.1f, 0.1f, 1.0f}, "GUNSMITH", 512, 160});
    resources.RegisterSprite(ROUND_ICON_SPRITE, {"RoundIcon",
                                                 {0.85f, 0.66f, 0.28f, 1.0f},
                                                 {0.4f, 0.3f, 0.1f, 1.0f},
                                                 "",
                                                 12,
                                                 32,
                                                 engine::SpriteShape::Round});
    // The base is white at 18 % so the view behind stays visible, and the knob below is denser at
    // 55 % so the thumb's place stands out on it.
    resources.RegisterSprite(JOYSTICK_SPRITE, {"Joystick",
                                               {1.0f, 1.0f, 1.0f, 0.18f},
                                               {1.0f, 1.0f, 1.0f, 0.5f},
                                               "",
                                               160,
                                               160,
                                               engine::SpriteShape::Round});
    resources.RegisterSprite(JOYSTICK_KNOB_SPRITE, {"JoystickKnob",
                                                    {1.0f, 1.0f, 1.0f, 0.55f},
                                                    {0.2f, 0.2f, 0.2f, 0.6f},
                                                    "",
                                                    64,
                                                    64,
                                                    engine::SpriteShape::Round});
    // The splash emblem: the ring is all rim and no fill.
    resources.RegisterSprite(LOGO_RING_SPRITE, {"LogoRing",
                                                {0.0f, 0.0f, 0.0f, 0.0f},
                                                {0.95f, 0.62f, 0.12f, 1.0f},
                                                "",
                                                256,
                                                256,
                                                engine::SpriteShape::Round});
    // Fill and accent are the same amber, so the dot shows no separate rim.
    resources.RegisterSprite(LOGO_DOT_SPRITE, {"LogoDot",
                                               {0.95f, 0.62f, 0.12f, 1.0f},
                                               {0.95f, 0.62f, 0.12f, 1.0f},
                                               "",
                                               32,
                                               32,
                                               engine::SpriteShape::Round});
    resources.RegisterSprite(
        PANEL_SPRITE,
        {"Panel", {0.08f, 0.09f, 0.11f, 0.85f}, {0.96f, 0.70f, 0.20f, 0.6f}, "", 256, 256});
}

}  // namespace content
