#pragma once
// An animation player: holds named clips and plays one at a time in game time. Starting a clip
// replaces the one that plays; a clip that is not looping stops once its length has passed.
// While a clip plays, its tracks set the local pose of the named parts below the object.

#include "engine/Component.h"
#include "engine/animation/AnimationClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationPlayer final : public ClonableComponent<AnimationPlayer> {
  public:
    using ClipRef = std::shared_ptr<const AnimationClip>;

    /// The clip played by Play() with no name.
    ClipRef clip;
    /// Play `clip` at the first frame.
    bool playAutomatically = false;

    /// Adds a clip (a clip of the same name is replaced).
    void AddClip(ClipRef added);
    /// The clip of that name, or null.
    const AnimationClip* GetClip(std::string_view name) const;
    /// Makes `newClip` the player's clip, adding it when it is not known yet.
    void SetClip(ClipRef newClip);
    /// Plays the player's clip; false when it has none.
    bool Play();
    /// Plays the clip of that name from its start; false (nothing changes) for an unknown name.
    bool Play(std::string_view name);
    void Stop();
    /// True while any clip plays.
    bool IsPlaying() const { return playing_ != nullptr; }
    /// True while the clip of that name plays.
    bool IsPlaying(std::string_view name) const;
    /// The clip that plays, else the player's clip (may be null).
    const AnimationClip* CurrentClip() const;
    /// Seconds into the clip that plays.
    double PlayTime() const { return time_; }

    void Start() override;
    void Update() override;

  private:
    void Apply();
    std::vector<ClipRef> clips_;
    const AnimationClip* playing_ = nullptr;
    double time_ = 0.0;
};

}  // namespace engine
