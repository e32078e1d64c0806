#pragma once
// The meshes of what a shot leaves behind it, in the guns' model space (+Z is the direction of
// fire, metres). Each is centred on the point a template object is placed at.

#include <string>

#include "engine/render/MeshData.h"

namespace content {

/// Star of glowing blades opening along +Z from the muzzle (emissive).
engine::MeshData BuildMuzzleFlash();
/// Copper-jacketed bullet, nose towards +Z.
engine::MeshData BuildBullet();
/// Spent brass casing, open mouth towards +Z.
engine::MeshData BuildCasing();
/// A bullet hole in glass seen from the front (+Z): a dark pit with cracks running out from it,
/// flat in the XY plane, about 0.1 across.
engine::MeshData BuildBulletHole();
/// A burst of glowing shards and a puff where the shot strikes (emissive).
engine::MeshData BuildHitEffect();

// Resource paths under which RegisterEffectModels registers them.
inline constexpr const char* MUZZLE_FLASH_MESH = "Mesh/MuzzleFlash";
inline constexpr const char* BULLET_MESH = "Mesh/Bullet";
inline constexpr const char* CASING_MESH = "Mesh/Casing";
inline constexpr const char* BULLET_HOLE_MESH = "Mesh/BulletHole";
inline constexpr const char* HIT_EFFECT_MESH = "Mesh/HitEffect";

/// Registers the five meshes in engine::Resources; built once per process.
void RegisterEffectModels();

}  // namespace content
