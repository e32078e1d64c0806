#pragma once
// One call that registers every asset made in code: sounds, effect meshes, control looks.

namespace content {

/// Registers all generated sounds, meshes and sprites; safe to call more than once.
void RegisterGeneratedAssets();

}  // namespace content
