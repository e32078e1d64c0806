#pragma once
// The firing scene built straight on Bullet, the yardstick of the engine's physics cost: the
// same fixed colliders, the same casing (shape, mass, bounce, friction, damping), the same push
// out of the same ejector, the same ray from the muzzle, the same sleeping and the same 1/50 s
// steps, but no scene objects, components or events in between. Every number is read from the
// game's own scene when the twin is built, so the pair stays honest when the game changes.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace engine {
class World;
class TemplateObject;
}  // namespace engine

namespace bench {

/// What the twin is made of, read from a game world in the firing view.
struct TwinNumbers {
    struct Fixed {
        int shape = 0;  // 0 box, 1 sphere, 2 capsule
        glm::vec3 half{0.5f};
        float radius = 0.5f, height = 1.0f;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float bounciness = 0.0f, friction = 0.5f;
        bool solid = true;
    };
    std::vector<Fixed> fixed;
    glm::vec3 casingHalf{0.01f};
    float casingMass = 1.0f, casingBounciness = 0.0f, casingFriction = 0.5f;
    float casingDrag = 0.0f, casingAngularDrag = 0.05f;
    float casingLife = 2.0f;
    glm::vec3 ejectorPosition{0.0f}, ejectorForward{0.0f, 0.0f, 1.0f};
    glm::quat ejectorRotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// The ejector as the game's shots found it, the gun mid-recoil (RecordEjections); the twin
    /// throws its casings from these in turn, or from the ejector at rest when there are none.
    struct Ejection {
        glm::vec3 position{0.0f}, forward{0.0f, 0.0f, 1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    std::vector<Ejection> ejections;
    float ejectForce = 100.0f;
    glm::vec3 muzzlePosition{0.0f}, muzzleForward{0.0f, 0.0f, 1.0f};
    float fireInterval = 0.05f;
    float rayLength = 1000.0f;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    float floorTop = 0.0f;
    glm::vec3 floorCentre{0.0f};
};

/// Reads the twin's numbers from `world`, in the firing view with the gun whose casing template
/// is `casing`; false when something is missing (the reason in `why`).
bool ReadTwinNumbers(engine::World& world, const engine::TemplateObject& casing, float ejectForce,
                     float fireInterval, TwinNumbers& numbers, const char*& why);

class BulletTwin {
  public:
    explicit BulletTwin(const TwinNumbers& numbers);
    ~BulletTwin();

    /// One frame of `dt` seconds: the trigger held (a shot every fire interval) when `firing`,
    /// casings gone at the end of their life, fixed steps of 1/50 s as they fall due.
    void Frame(double dt, bool firing);
    /// A casing at `position`, at rest, living until `life` seconds from now.
    void Throw(glm::vec3 position, glm::quat rotation, float life, bool pushed);
    int LiveCasings() const;
    /// Casings that began to touch a fixed collider (the game plays a rattle for each).
    long Touches() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bench
