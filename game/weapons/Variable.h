#pragma once
// The gun catalogue and the fire mode in force. The mode flags are written together, exactly one
// of them true; the firing-view entry and the fire-mode button are the only writers.

#include <array>
#include <string>
#include <string_view>

namespace game {

/// Which of the dispatcher's three viewing cameras shows a gun.
enum class GunCamera { Close, Medium, Far };

/// One row of the catalogue: the selection control, the display name, the camera, the mode word
/// the fire-mode button starts with.
struct GunEntry {
    std::string_view control;
    std::string_view name;
    GunCamera camera;
    std::string_view startingMode;
};

inline constexpr int GUN_COUNT = 17;
/// The rack slot whose barrel spins while it fires.
inline constexpr int MINIGUN_INDEX = 10;

/// The seventeen guns in rack order.
const std::array<GunEntry, GUN_COUNT>& GunCatalogue();

class Variable {
  public:
    /// The gun last taken into the firing view (written, never read by the game).
    static inline int GunIndex = 0;
    static inline bool Single = true;
    static inline bool Semi = false;
    static inline bool Burst = false;

    /// The name of the gun that was current when this was first read (computed then, with the
    /// camera switch that GetCurrentGunName makes); never changes afterwards.
    static const std::string& GunInfo();

    /// Switches to the camera of the rack's current gun and returns its name; empty (no camera
    /// change) for an index outside the catalogue or when "ButtonHandler" is missing.
    static std::string GetCurrentGunName();

    /// Sets the three flags so that only the named mode ("SINGLE", "SEMI", "BURST") is on; false
    /// and no change for any other word.
    static bool SetMode(std::string_view word);
};

}  // namespace game
