#include "game/weapons/StackedHole.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/weapons/Effects.h"

namespace game {
namespace {

// The live holes that are still shown, oldest first (the main thread's only).
std::vector<StackedHole*>& ShownHoles() {
    static std::vector<StackedHole*> holes;
    return holes;
}

void HideMeshes(engine::SceneObject& object) {
    if (auto* mesh = object.GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(false);
    for (engine::SceneObject* child : object.Children())
        HideMeshes(*child);
}

}  // namespace

void StackedHole::Start() {
    const glm::vec3 at = GetTransform().Position();
    std::vector<StackedHole*>& holes = ShownHoles();
    // Hiding a hole takes it off the list: the walk stays at its place then (no copy of the
    // list, which would be an allocation a shot).
    for (size_t i = 0; i < holes.size();) {
        StackedHole* other = holes[i];
        if (&other->GetWorld() == &GetWorld() &&
            glm::distance(other->GetTransform().Position(), at) < mergeDistance) {
            other->Hide();
            if (i < holes.size() && holes[i] == other) ++i;
        } else {
            ++i;
        }
    }
    holes.push_back(this);
    listed = true;
}

void StackedHole::Hide() {
    shown = false;
    HideMeshes(Object());
    // A hidden crack never shows again: fading it out would only cost its frames.
    if (auto* life = Object().GetComponent<TimedEffect>()) life->StopFading();
    std::erase(ShownHoles(), this);
    listed = false;
}

StackedHole::~StackedHole() {
    if (listed) std::erase(ShownHoles(), this);
}

void StackedHole::OnDestroy() {
    if (listed) std::erase(ShownHoles(), this);
    listed = false;
}

}  // namespace game
