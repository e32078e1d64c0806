#pragma once
// Fills a frame's draw list from the world: the interface behind the view, the main camera, the
// meshes and sprite cards, the interface over the view, then the overlay painters in the order
// they were added, then the labels of the latest interface pass.

#include <functional>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

class World;

using OverlayPainter = std::function<void(DrawList&)>;

void BuildDrawList(World& world, const std::vector<OverlayPainter>& painters, DrawList& out);

}  // namespace engine
