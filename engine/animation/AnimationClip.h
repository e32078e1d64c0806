#pragma once
// A named clip: a length in seconds and, for the parts of a model, keys of their local pose. Game
// code only asks a clip for its name and length; the keys move the parts while it plays.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace engine {

/// A part's local pose at a time into the clip.
struct TransformKey {
    float time = 0.0f;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// The keys of one part, found by name among the player's object's descendants; time-ordered.
struct PartTrack {
    std::string part;
    std::vector<TransformKey> keys;
};

struct AnimationClip {
    std::string name;
    double length = 0.0;
    /// A looping clip plays until stopped or replaced.
    bool loop = false;
    std::vector<PartTrack> tracks;

    /// The pose of a track at `time`, linear between keys and held past the ends.
    static TransformKey Sample(const PartTrack& track, float time);
};

}  // namespace engine
