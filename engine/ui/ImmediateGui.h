#pragma once
// The immediate-mode interface layer: components draw text labels from their interface pass
// (OnGui), and a renderer draws the labels of the latest pass. Main thread only.

#include "engine/Subsystem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class World;

/// A screen rectangle in pixels, origin at the top-left corner.
struct GuiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

/// One text label of an interface pass.
struct GuiLabel {
    GuiRect rect;
    std::string text;
};

class ImmediateGui final : public Subsystem {
  public:
    explicit ImmediateGui(World& world) : world_(world) {}

    /// The world's layer, added to it on first use.
    static ImmediateGui& Of(World& world);
    /// Draws a text label in this frame's interface pass.
    void Label(GuiRect rect, std::string text);
    /// The labels of the latest interface pass that drew any, in drawing order.
    const std::vector<GuiLabel>& Labels() const { return labels_; }
    /// The frame of those labels; -1 before any was drawn.
    int64_t LabelsFrame() const { return frame_; }

  private:
    World& world_;
    std::vector<GuiLabel> labels_;
    int64_t frame_ = -1;
};

}  // namespace engine
