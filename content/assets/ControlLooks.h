#pragma once
// The looks of the on-screen controls: "Texture/<control>On" (pressed, or a toggle switched on)
// and "Texture/<control>Off" (normal), one consistent style for every screen. Also the few
// pictures that are not controls (logo, round icon, joystick).

#include <string>
#include <string_view>
#include <vector>

namespace content {

/// Every control name that has a pair of looks, in no particular order.
const std::vector<std::string>& ControlNames();

// Pictures that are not controls.
inline constexpr const char* LOGO_SPRITE = "Texture/Logo";
inline constexpr const char* ROUND_ICON_SPRITE = "Texture/RoundIcon";
inline constexpr const char* JOYSTICK_SPRITE = "Texture/Joystick";
inline constexpr const char* JOYSTICK_KNOB_SPRITE = "Texture/JoystickKnob";
inline constexpr const char* PANEL_SPRITE = "Texture/Panel";
// The splash emblem's ring (a circle's rim) and centre dot.
inline constexpr const char* LOGO_RING_SPRITE = "Texture/LogoRing";
inline constexpr const char* LOGO_DOT_SPRITE = "Texture/LogoDot";

/// Registers the "On" and "Off" sprite of one control with the house style, the glyph drawn on it.
void RegisterControlLook(std::string_view control, std::string_view glyph);
/// Registers the looks of every control in ControlNames() and the other pictures.
void RegisterControlLooks();

}  // namespace content
