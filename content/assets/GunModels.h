#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/MeshData.h"

namespace content {

/// Model space of every gun: +Z is the muzzle direction, +Y is up, so +X is the gun's left side
/// (casings leave on the right, -X). Units are metres. The gun's bounding box is centred on the
/// origin, which is where a turntable holds it.
///
/// A part's mesh is in the part's own frame: its origin is the part's pivot and its axes are the
/// model's. Put a part at `pivot` in the model and move it from there; a part turning about its
/// own Z axis (the minigun's barrel cluster, a revolver's cylinder) turns about its bore axis.
struct GunPart {
    std::string name;
    engine::MeshData mesh;
    glm::vec3 pivot{0.0f};
};

/// One gun of the catalogue as geometry. Part names that animation moves: "Body" (always first),
/// and where the gun has them "Slide", "Bolt", "Cylinder", "Pump", "Barrel" (the minigun's
/// spinning cluster), "Magazine", "Stick" (the crossbow's loaded bolt) and "Cartridge0" to
/// "Cartridge5" (a revolver's rounds, each seated in its chamber).
struct GunModel {
    std::string name;
    std::vector<GunPart> parts;
    glm::vec3 muzzle{0.0f};            ///< where shots and flashes start
    glm::vec3 muzzleForward{0, 0, 1};  ///< unit direction of fire
    glm::vec3 shellEject{0.0f};        ///< where spent casings appear
    glm::vec3 ejectForward{-1, 0, 0};  ///< unit direction casings are pushed
    float length = 0.0f;               ///< extent along Z

    /// The part of that name, or nullptr.
    const GunPart* FindPart(std::string_view partName) const;
};

inline constexpr int GUN_COUNT = 17;

/// Builds gun `index` (0 to GUN_COUNT - 1, in catalogue order); any other index gives an empty
/// model with no parts.
GunModel BuildGunModel(int index);

/// All guns in catalogue order, built on first use (thread-safe) and kept for the run.
const std::vector<GunModel>& AllGunModels();

}  // namespace content
