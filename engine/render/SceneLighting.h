#pragma once
// The scene's lighting for the 3D view: the first active one is copied into each frame's draw
// list; a scene without one is lit by DrawLighting's defaults.

#include "engine/Component.h"
#include "engine/render/DrawList.h"

namespace engine {

class SceneLighting : public ClonableComponent<SceneLighting> {
  public:
    DrawLighting settings;
};

}  // namespace engine
