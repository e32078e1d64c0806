#include "engine/ui/ImmediateGui.h"

#include <memory>
#include <utility>

#include "engine/World.h"

namespace engine {

ImmediateGui& ImmediateGui::Of(World& world) {
    if (auto* existing = world.GetSubsystem<ImmediateGui>()) return *existing;
    auto layer = std::make_unique<ImmediateGui>(world);
    ImmediateGui& ref = *layer;
    world.AddSubsystem(std::move(layer));
    return ref;
}

void ImmediateGui::Label(GuiRect rect, std::string text) {
    // A new pass starts a new list, so the renderer never mixes the labels of two frames.
    const int64_t frame = world_.FrameCount();
    if (frame != frame_) {
        labels_.clear();
        frame_ = frame;
    }
    labels_.push_back({rect, std::move(text)});
}

}  // namespace engine
