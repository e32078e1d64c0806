#pragma once
// Bullet holes that land on one point show as one crack. A burst at a gun held still puts dozens
// of holes on the same spot of the pane, each a translucent crack drawn over the others; what a
// player sees there is one crack. A new hole hides the cracks of the older holes within
// `mergeDistance` of it, so the spot shows one crack, refreshed by every shot. The hidden holes
// keep their lifetimes and still count as holes; only what is drawn changes.

#include "engine/Component.h"

namespace game {

class StackedHole final : public engine::ClonableComponent<StackedHole> {
  public:
    /// Holes closer than this (world units) are one spot.
    float mergeDistance = 0.01f;

    /// Whether this hole's crack is drawn (false once a newer hole covers it).
    bool Shown() const { return shown; }

    StackedHole() = default;
    // A copy is not on the list of shown holes until it starts.
    StackedHole(const StackedHole& other)
        : ClonableComponent<StackedHole>(other), mergeDistance(other.mergeDistance) {}
    StackedHole& operator=(const StackedHole&) = delete;
    // A world torn down with its holes (the end of a run) frees them without OnDestroy: the list
    // of shown holes, shared by every world of the process, must not keep them.
    ~StackedHole() override;

    void Start() override;
    void OnDestroy() override;

  private:
    void Hide();
    bool shown = true;
    bool listed = false;
};

}  // namespace game
