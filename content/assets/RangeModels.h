#pragma once
// The firing view's setting, built in code like the guns: a lit shooting booth with a wooden
// bench, a mat, partitions and a back wall with a target, and the soft shadow a gun casts on the
// bench. Units are metres.

#include "content/assets/GunModels.h"
#include "engine/render/MeshData.h"

namespace content {

/// The booth, in its own frame: +Y up, +Z away from the viewer, the bench's top at y = 0 with the
/// gun's place above the origin.
engine::MeshData BuildRangeBooth();
/// The booth's lamp, drawn at full brightness.
engine::MeshData BuildRangeLamp();

/// A soft dark patch on the bench under `model`, in the gun's own axes (+Z the muzzle), lying in
/// the XZ plane: darkest under the gun, fading out past its outline.
engine::MeshData BuildContactShadow(const GunModel& model);

}  // namespace content
