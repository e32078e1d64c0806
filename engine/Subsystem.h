#pragma once
// A part of the engine that takes a turn in the frame (physics, user-interface pointer routing,
// audio voices). The world calls the hooks in the order the subsystems were added.

namespace engine {

class Component;
class SceneObject;
class World;

class Subsystem {
  public:
    virtual ~Subsystem() = default;
    /// After input has been read and SDK notifications delivered, before physics.
    virtual void FrameStart(World& world) { (void)world; }
    /// One fixed physics step of `step` seconds (scaled time).
    virtual void FixedStep(World& world, double step) {
        (void)world;
        (void)step;
    }
    /// After routines and delayed calls, before deferred destruction.
    virtual void LateFrame(World& world) { (void)world; }
    /// Around the creation hooks of objects that join the world together (a clone, a loaded
    /// scene): work their hooks ask for may wait until the last has run. Nested when a hook
    /// makes more; a subsystem added by one of the hooks sees only the end.
    virtual void CreationBegins(World& world) { (void)world; }
    virtual void CreationEnds(World& world) { (void)world; }
    /// A component is about to be freed (its object is being destroyed).
    virtual void ComponentDestroyed(Component& component) { (void)component; }
    /// An object changed its active-in-hierarchy state.
    virtual void ActiveChanged(SceneObject& object) { (void)object; }
};

}  // namespace engine
