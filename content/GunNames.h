#pragma once
// The display names of the seventeen guns, in rack order: "Weapon1" shows the first.

#include <array>
#include <string_view>

namespace content {

inline constexpr std::array<std::string_view, 17> GUN_NAMES = {
    "Sawed Off M79",
    "SRS A1",
    "Suppressed AK 47",
    "KG 99 Suppressed",
    "Jack Hammer",
    "Mossberg 500 Cruiser",
    "Cobray Striker",
    "500 Magnum",
    "Walter P22",
    "PDR",
    "Gatlin Minigun",
    "M64C",
    "Crossbow",
    "Desert Eagle 9mm",
    "MG 42",
    "Sub Machine Gun",
    "Wind Runner M96",
};

/// What kind of gun each is, in the same order, for the line under its name.
inline constexpr std::array<std::string_view, 17> GUN_KINDS = {
    "Launcher",     "Sniper rifle",  "Assault rifle", "Machine pistol", "Auto shotgun",
    "Pump shotgun", "Drum shotgun",  "Revolver",      "Pistol",         "Bullpup rifle",
    "Minigun",      "Assault rifle", "Crossbow",      "Pistol",         "Machine gun",
    "SMG",          "Sniper rifle",
};

}  // namespace content
