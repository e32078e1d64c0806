#include "engine/physics/PhysicsWorld.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <map>
#include <utility>
#include <vector>

namespace engine {
namespace {

btVector3 ToBt(glm::vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(static_cast<float>(v.x()), static_cast<float>(v.y()),
                     static_cast<float>(v.z()));
}
btQuaternion ToBt(glm::quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(static_cast<float>(q.w()), static_cast<float>(q.x()),
                     static_cast<float>(q.y()), static_cast<float>(q.z()));
}

glm::vec3 WorldScale(const SceneObject& object) {
    glm::vec3 scale(1.0f);
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        scale *= o->GetTransform().LocalScale();
    }
    return glm::abs(scale);
}

template <class T>
T* FirstLive(const SceneObject& object) {
    for (const auto& c : object.Components()) {
        if (auto* t = As<T>(c.get()); t != nullptr && t->IsActiveAndEnabled()) return t;
    }
    return nullptr;
}

// A body without a collider is simulated but touches nothing (collision group and mask 0).
constexpr float COLLIDERLESS_RADIUS = 0.05f;

}  // namespace

struct PhysicsWorld::Impl {
    struct Entry {
        SceneObject* object = nullptr;
        Collider* collider = nullptr;
        RigidBody* body = nullptr;
        btCollisionShape* shape = nullptr;  // shared by every entry of its size, in `shapes`
        btRigidBody* rigid = nullptr;       // made in `rigidStorage`
        glm::vec3 offset{0.0f};             // collider centre in the object's axes, scaled
        glm::vec3 lastPosition{0.0f};
        glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
        // A fixed collider moved since the last step: it is awake until it stands still again.
        bool movedFixed = false;
        bool woken = false;  // listed in `woken`
        size_t slot = 0;     // place in `live`
        // Entries sit side by side in chunks (`chunks`), each with its Bullet body inside it: the
        // step's passes over hundreds of casings read one run of memory instead of bodies
        // scattered among the scene's objects.
        alignas(btRigidBody) std::byte rigidStorage[sizeof(btRigidBody)];
    };
    static constexpr size_t CHUNK = 64;

    explicit Impl(World& w)
        : world(w),
          dispatcher(&configuration),
          dynamics(&dispatcher, &broadphase, &solver, &configuration) {
        dynamics.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        // Only bodies that moved get their bounds refreshed (PushTransforms and the step's own
        // pass over the awake ones); sleeping casings and still colliders keep theirs.
        dynamics.setForceUpdateAllAabbs(false);
        // A body at rest goes to sleep after half a second rather than Bullet's two: casings live
        // two seconds, and lying on the floor they would otherwise be simulated to the end.
        gDeactivationTime = 0.5f;
    }
    ~Impl() {
        for (Entry* e : live) {
            dynamics.removeRigidBody(e->rigid);
            e->rigid->~btRigidBody();
        }
    }

    btTransform BodyPose(const Entry& e) const {
        const Transform& t = e.object->GetTransform();
        const glm::quat r = t.Rotation();
        return btTransform(ToBt(r), ToBt(t.Position() + r * e.offset));
    }

    void Remove(SceneObject* object) {
        auto it = entries.find(object);
        if (it == entries.end()) return;
        Entry* gone = it->second;
        dynamics.removeRigidBody(gone->rigid);
        gone->rigid->~btRigidBody();
        gone->rigid = nullptr;
        spare.push_back(gone);
        live[gone->slot] = live.back();
        live[gone->slot]->slot = gone->slot;
        live.pop_back();
        if (gone->woken) std::erase(woken, gone);
        entries.erase(it);
        object->GetTransform().UnwatchOwnBody();
        // A rebuilt body keeps its touches (no fresh collision), though not the Bullet body they
        // were seen with; a dying object's address may be reused, so its touches go.
        if (object->IsDestroyPending()) {
            std::erase_if(touching,
                          [object](const Touch& t) { return t.a == object || t.b == object; });
        } else {
            for (Touch& t : touching) {
                if (t.a == object || t.b == object) t.bodyA = t.bodyB = nullptr;
            }
        }
    }

    void Build(SceneObject& object) {
        Remove(&object);
        if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return;
        Collider* collider = FirstLive<Collider>(object);
        RigidBody* body = FirstLive<RigidBody>(object);
        if (collider == nullptr && body == nullptr) return;

        Entry* e = Acquire();
        e->object = &object;
        e->collider = collider;
        e->body = body;
        const glm::vec3 scale = WorldScale(object);
        const float maxScale = std::max(scale.x, std::max(scale.y, scale.z));
        float extent = COLLIDERLESS_RADIUS;
        if (collider == nullptr) {
            e->shape = Shape(ColliderShape::Sphere, glm::vec3(COLLIDERLESS_RADIUS));
        } else {
            e->offset = collider->center * scale;
            switch (collider->shape) {
                case ColliderShape::Box: {
                    const glm::vec3 half =
                        glm::max(collider->size * scale * 0.5f, glm::vec3(1e-4f));
                    e->shape = Shape(ColliderShape::Box, half);
                    extent = std::min(half.x, std::min(half.y, half.z));
                    break;
                }
                case ColliderShape::Sphere:
                    extent = std::max(collider->radius * maxScale, 1e-4f);
                    e->shape = Shape(ColliderShape::Sphere, glm::vec3(extent));
                    break;
                case ColliderShape::Capsule: {
                    const float r = std::max(collider->radius * std::max(scale.x, scale.z), 1e-4f);
                    const float h = std::max(collider->height * scale.y - 2.0f * r, 0.0f);
                    e->shape = Shape(ColliderShape::Capsule, glm::vec3(r, h, 0.0f));
                    extent = r;
                    break;
                }
            }
        }

        const float mass = body != nullptr ? std::max(body->mass, 1e-4f) : 0.0f;
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        if (body != nullptr) e->shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, e->shape, inertia);
        info.m_startWorldTransform = BodyPose(*e);
        if (collider != nullptr) {
            info.m_restitution = collider->bounciness;
            info.m_friction = collider->friction;
        }
        e->rigid = new (e->rigidStorage) btRigidBody(info);
        e->rigid->setUserPointer(e);
        if (body == nullptr) {
            // Static while it stands still, kinematic while game code moves it (PushTransforms,
            // and back in the step after): Bullet's solver gives every kinematic body touched a
            // body of its own for its velocity, a tenth of the firing frame's physics for a floor
            // that never moves.
            if (collider != nullptr && !collider->solid) {
                // In the default group, so rays see it, but it pairs with nothing.
                dynamics.addRigidBody(e->rigid, btBroadphaseProxy::DefaultFilter, 0);
            } else {
                dynamics.addRigidBody(e->rigid);
            }
        } else {
            e->rigid->setDamping(body->drag, body->angularDrag);
            if (!body->useGravity) {
                e->rigid->setFlags(e->rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
                e->rigid->setGravity(btVector3(0.0f, 0.0f, 0.0f));
            }
            if (body->continuous) {
                // Swept along any step that carries it further than half its own thickness.
                e->rigid->setCcdMotionThreshold(extent * 0.5f);
                e->rigid->setCcdSweptSphereRadius(extent * 0.5f);
            }
            if (collider == nullptr) {
                dynamics.addRigidBody(e->rigid, 0, 0);
            } else if (!collider->solid) {
                dynamics.addRigidBody(e->rigid, btBroadphaseProxy::DefaultFilter, 0);
            } else if (!collider->meetsBodies) {
                // Fixed colliders are static (kinematic while moved): Bullet's static group.
                dynamics.addRigidBody(e->rigid, btBroadphaseProxy::DebrisFilter,
                                      btBroadphaseProxy::StaticFilter);
            } else {
                dynamics.addRigidBody(e->rigid);
            }
        }
        object.GetTransform().WatchForBody();
        e->lastPosition = object.GetTransform().Position();
        e->lastRotation = object.GetTransform().Rotation();
        if (body != nullptr) pushed.push_back(&object);  // may carry a force from before
        e->slot = live.size();
        live.push_back(e);
        entries[&object] = e;
    }

    // Fixed colliders follow their transforms; a simulated body moved by game code is teleported.
    // Nothing to do while no watched pose was written: in held fire nothing but the step's own
    // read-back moves a body, and a walk reads every body's object for it.
    void PushTransforms() {
        const uint64_t writes = world.WatchedPoseWrites();
        if (writes == pushedAtWrites) return;
        pushedAtWrites = writes;
        for (Entry* e : live) {
            const Transform& t = e->object->GetTransform();
            if (t.Position() != e->lastPosition || t.Rotation() != e->lastRotation) {
                e->rigid->setWorldTransform(BodyPose(*e));
                e->rigid->activate(true);
                if (e->body == nullptr) {
                    // Kinematic for as long as it moves: Bullet reads its velocity from the move
                    // and wakes what it touches.
                    e->rigid->setCollisionFlags(e->rigid->getCollisionFlags() |
                                                btCollisionObject::CF_KINEMATIC_OBJECT);
                    e->movedFixed = true;
                    if (!e->woken) woken.push_back(e);
                    e->woken = true;
                }
                dynamics.updateSingleAabb(e->rigid);
                e->lastPosition = t.Position();
                e->lastRotation = t.Rotation();
            }
        }
    }

    Entry* Find(const RigidBody& body) const {
        auto it = entries.find(&body.Object());
        if (it == entries.end() || it->second->body != &body) return nullptr;
        return it->second;
    }

    // A cleared entry from the chunks, reusing a removed one's place first.
    Entry* Acquire() {
        if (spare.empty()) {
            chunks.push_back(std::make_unique<Entry[]>(CHUNK));
            for (size_t i = CHUNK; i-- > 0;)
                spare.push_back(&chunks.back()[i]);
        }
        Entry* e = spare.back();
        spare.pop_back();
        e->object = nullptr;
        e->collider = nullptr;
        e->body = nullptr;
        e->shape = nullptr;
        e->offset = glm::vec3(0.0f);
        e->movedFixed = false;
        e->woken = false;
        return e;
    }

    // Shapes never change once made, so colliders of one size share one.
    btCollisionShape* Shape(ColliderShape kind, glm::vec3 size) {
        // A size that is not a number (a broken scale) would break the map's order; such a
        // collider gets the smallest shape instead.
        if (!std::isfinite(size.x + size.y + size.z)) size = glm::vec3(1e-4f);
        const ShapeKey key{static_cast<int>(kind), size.x, size.y, size.z};
        auto [it, made] = shapes.try_emplace(key);
        if (made) {
            switch (kind) {
                case ColliderShape::Box:
                    it->second = std::make_unique<btBoxShape>(ToBt(size));
                    break;
                case ColliderShape::Sphere:
                    it->second = std::make_unique<btSphereShape>(size.x);
                    break;
                case ColliderShape::Capsule:
                    it->second = std::make_unique<btCapsuleShape>(size.x, size.y);
                    break;
            }
        }
        return it->second.get();
    }

    World& world;
    // The world's count of watched pose writes when every body last had its pose (a count that
    // cannot be the world's first: the first walk always runs).
    uint64_t pushedAtWrites = std::numeric_limits<uint64_t>::max();
    // Objects whose bodies were given a force since the last step, or were made (a body may
    // bring one added while it had none): the step looks at these alone, not at every body.
    // Keys only: one may be gone by then.
    std::vector<SceneObject*> pushed;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics;
    struct ShapeKey {
        int kind = 0;
        float x = 0.0f, y = 0.0f, z = 0.0f;
        auto operator<=>(const ShapeKey&) const = default;
    };
    std::map<ShapeKey, std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<Entry[]>> chunks;
    std::vector<Entry*> spare;
    std::map<SceneObject*, Entry*> entries;
    // The same entries packed for the step's passes over them; a removed one's place takes the
    // last. Bullet's bodies point back at their entries (user pointer).
    std::vector<Entry*> live;
    std::vector<Entry*> woken;  // fixed colliders awake since game code moved them
    // Objects whose bodies wait for the end of their creation hooks: a casing's collider and
    // rigid body each ask for its body as they are enabled, which made a fixed body that the
    // simulated one replaced at once (two more of Bullet's adds and removes a shot). Kept in the
    // order of their last request, the order in which the bodies were last made before.
    int creating = 0;
    std::vector<SceneObject*> held;
    void Hold(SceneObject& object) {
        std::erase(held, &object);
        held.push_back(&object);
    }
    void Release(SceneObject& object) { std::erase(held, &object); }
    // Anything that reads or steps the bodies builds the held ones first.
    void BuildHeld() {
        if (held.empty()) return;
        std::vector<SceneObject*> now;
        now.swap(held);
        for (SceneObject* o : now)
            Build(*o);
        now.clear();
        if (held.empty()) held.swap(now);  // keeps the storage
    }
    static Entry* Of(const btCollisionObject* body) {
        return static_cast<Entry*>(body->getUserPointer());
    }
    /// Two objects whose colliders touch (a before b), by the first manifold that showed it.
    struct Touch {
        SceneObject* a = nullptr;
        SceneObject* b = nullptr;
        int manifold = 0;
        // Bullet's bodies of the two, while they last: a pair that is asleep on both sides
        // keeps its touch without a look at its contacts, which Bullet leaves as they were.
        const btCollisionObject* bodyA = nullptr;
        const btCollisionObject* bodyB = nullptr;
        bool Asleep() const {
            return bodyA != nullptr && bodyB != nullptr && !bodyA->isActive() && !bodyB->isActive();
        }
        bool Before(const Touch& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator<(const Touch& o) const {
            if (a != o.a) return a < o.a;
            if (b != o.b) return b < o.b;
            return manifold < o.manifold;
        }
    };
    std::vector<Touch> touching;  // last step's, sorted by pair
    std::vector<Touch> touchingNow;
    std::vector<Touch> touchingArrived;
    std::vector<int> freshManifolds;
    /// A new touch, told to both sides once the step's list of them is complete.
    struct Event {
        Ref<SceneObject> a, b;
        Collision forA, forB;
    };
    // Kept from step to step with their contact lists' storage, and the list of a receiver's
    // components too: a step with collisions allocates nothing once these have their size.
    std::vector<Event> events;
    std::vector<std::shared_ptr<Component>> receivers;
};

PhysicsWorld& PhysicsWorld::Of(World& world) {
    if (auto* existing = world.GetSubsystem<PhysicsWorld>()) return *existing;
    auto system = std::unique_ptr<PhysicsWorld>(new PhysicsWorld(world));
    PhysicsWorld& ref = *system;
    world.AddSubsystem(std::move(system));
    return ref;
}

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
    impl_->dynamics.setGravity(ToBt(gravity));
}
glm::vec3 PhysicsWorld::Gravity() const {
    return ToGlm(impl_->dynamics.getGravity());
}
size_t PhysicsWorld::BodyCount() const {
    impl_->BuildHeld();
    return impl_->entries.size();
}

void PhysicsWorld::Refresh(SceneObject& object) {
    if (impl_->creating > 0 && object.ActiveInHierarchy() && !object.IsDestroyPending()) {
        impl_->Hold(object);
        return;
    }
    impl_->Release(object);
    impl_->Build(object);
}

void PhysicsWorld::CreationBegins(World& world) {
    (void)world;
    ++impl_->creating;
}

void PhysicsWorld::CreationEnds(World& world) {
    (void)world;
    // Added by one of the hooks, this world never saw the beginning.
    if (impl_->creating > 0) --impl_->creating;
    if (impl_->creating == 0) impl_->BuildHeld();
}

glm::vec3 PhysicsWorld::VelocityOf(const RigidBody& body) const {
    impl_->BuildHeld();
    const Impl::Entry* e = impl_->Find(body);
    return e == nullptr ? glm::vec3(0.0f) : ToGlm(e->rigid->getLinearVelocity());
}

void PhysicsWorld::ForceAdded(const RigidBody& body) {
    impl_->pushed.push_back(&body.Object());
}

void PhysicsWorld::SetVelocityOf(const RigidBody& body, glm::vec3 velocity) {
    impl_->BuildHeld();
    Impl::Entry* e = impl_->Find(body);
    if (e == nullptr) return;
    e->rigid->setLinearVelocity(ToBt(velocity));
    e->rigid->activate(true);
}

glm::vec3 PhysicsWorld::AngularVelocityOf(const RigidBody& body) const {
    impl_->BuildHeld();
    const Impl::Entry* e = impl_->Find(body);
    return e == nullptr ? glm::vec3(0.0f) : ToGlm(e->rigid->getAngularVelocity());
}

bool PhysicsWorld::IsAwake(const SceneObject& object) const {
    impl_->BuildHeld();
    auto it = impl_->entries.find(const_cast<SceneObject*>(&object));
    return it != impl_->entries.end() && it->second->rigid->isActive();
}

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                           RaycastHit& hit, const SceneObject* ignore) {
    hit = RaycastHit{};
    const float length = glm::length(direction);
    if (length <= 0.0f || maxDistance <= 0.0f) return false;
    impl_->BuildHeld();
    impl_->PushTransforms();
    const glm::vec3 end = origin + direction / length * maxDistance;
    // Colliders that rays pass through (casings, stuck arrows) are skipped, not just reported.
    struct Closest : btCollisionWorld::ClosestRayResultCallback {
        Closest(const btVector3& from, const btVector3& to, const Impl& physics,
                const SceneObject* skipped)
            : ClosestRayResultCallback(from, to), impl(physics), skip(skipped) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            // The group filter alone would drop the colliders that pair with nothing (not solid),
            // which rays must still meet; bodies without a collider fail the test below.
            const Impl::Entry* e =
                Impl::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return e != nullptr && e->collider != nullptr && e->collider->hitByRays &&
                   e->object != skip;
        }
        const Impl& impl;
        const SceneObject* skip;
    };
    Closest result(ToBt(origin), ToBt(end), *impl_, ignore);
    impl_->dynamics.rayTest(ToBt(origin), ToBt(end), result);
    if (!result.hasHit()) return false;
    const Impl::Entry* found = Impl::Of(result.m_collisionObject);
    if (found == nullptr) return false;
    hit.point = ToGlm(result.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(result.m_hitNormalWorld));
    hit.distance = static_cast<float>(result.m_closestHitFraction) * maxDistance;
    hit.collider = found->collider;
    hit.object = found->object;
    return true;
}

void PhysicsWorld::FixedStep(World& world, double step) {
    (void)world;
    Impl& impl = *impl_;
    impl.BuildHeld();
    impl.PushTransforms();
    // A body's forces touch that body alone, so the order they are taken in makes no difference.
    for (SceneObject* object : impl.pushed) {
        auto it = impl.entries.find(object);
        if (it == impl.entries.end()) continue;
        Impl::Entry* e = it->second;
        // Listed on its making with nothing waiting, or pushed to nothing: left alone.
        if (e->body == nullptr || !e->body->HasPending()) continue;
        e->rigid->applyCentralForce(ToBt(e->body->PendingForce()));
        e->rigid->applyTorque(ToBt(e->body->PendingTorque()));
        e->rigid->activate(true);
        e->body->ClearPending();
    }
    impl.pushed.clear();
    const btScalar dt = static_cast<btScalar>(step);
    impl.dynamics.stepSimulation(dt, 1, dt);
    impl.dynamics.clearForces();

    // The poses read back are the bodies' own, so they need no push; unless a body carries
    // another below it, which the next push must move with it.
    const bool pushed = impl.world.WatchedPoseWrites() == impl.pushedAtWrites;
    bool carriesBodies = false;
    for (Impl::Entry* e : impl.live) {
        if (e->body == nullptr || !e->rigid->isActive()) continue;
        const btTransform& pose = e->rigid->getWorldTransform();
        const glm::quat r = ToGlm(pose.getRotation());
        Transform& t = e->object->GetTransform();
        // Most bodies sit on their collider's centre: then there is no offset to turn and take off.
        const glm::vec3 origin = ToGlm(pose.getOrigin());
        t.SetPose(e->offset == glm::vec3(0.0f) ? origin : origin - r * e->offset, r);
        e->lastPosition = t.Position();
        e->lastRotation = t.Rotation();
        carriesBodies |= t.WatchedBelow();
    }
    if (pushed && !carriesBodies) impl.pushedAtWrites = impl.world.WatchedPoseWrites();

    // Gather the pairs that touch now; those that did not touch last step are new collisions.
    // Both lists are sorted vectors kept from step to step, so a steady step allocates nothing.
    // Pairs asleep on both sides are carried over from the last step as they were: among a
    // thousand casings lying still, reading every manifold was most of the step's own cost.
    std::vector<Impl::Touch>& now = impl.touchingNow;
    now.clear();
    const int manifolds = impl.dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = impl.dispatcher.getManifoldByIndexInternal(i);
        if (!m->getBody0()->isActive() && !m->getBody1()->isActive()) continue;
        if (m->getNumContacts() == 0) continue;
        Impl::Entry* ea = Impl::Of(m->getBody0());
        Impl::Entry* eb = Impl::Of(m->getBody1());
        if (ea->collider == nullptr || eb->collider == nullptr) continue;
        bool anyTouch = false;
        for (int k = 0; k < m->getNumContacts(); ++k)
            anyTouch |= m->getContactPoint(k).getDistance() <= 0.0f;
        if (!anyTouch) continue;
        if (eb->object < ea->object) std::swap(ea, eb);
        now.push_back({ea->object, eb->object, i, ea->rigid, eb->rigid});
    }
    // A pair with more than one manifold counts once, by its first manifold.
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end(),
                          [](const Impl::Touch& x, const Impl::Touch& y) {
                              return x.a == y.a && x.b == y.b;
                          }),
              now.end());
    // Last step's list is brought up to this one's in place, as most of it stands: a pair that
    // goes on takes this step's record of it, one no longer touching goes unless both its bodies
    // sleep (Bullet leaves a sleeping pair's contacts as they were), and a new one is fresh.
    std::vector<int>& fresh = impl.freshManifolds;
    fresh.clear();
    std::vector<Impl::Touch>& arrived = impl.touchingArrived;
    arrived.clear();
    std::vector<Impl::Touch>& touching = impl.touching;
    bool ended = false;
    {
        auto old = touching.begin();
        for (const Impl::Touch& t : now) {
            for (; old != touching.end() && old->Before(t); ++old) {
                if (!old->Asleep()) {
                    old->a = nullptr;  // ended: swept out below
                    ended = true;
                }
            }
            if (old != touching.end() && !t.Before(*old)) {
                *old++ = t;
            } else {
                fresh.push_back(t.manifold);
                arrived.push_back(t);
            }
        }
        for (; old != touching.end(); ++old) {
            if (!old->Asleep()) {
                old->a = nullptr;
                ended = true;
            }
        }
    }
    if (ended) std::erase_if(touching, [](const Impl::Touch& t) { return t.a == nullptr; });
    // The new ones in their places (a few a step, into storage kept from step to step).
    for (const Impl::Touch& t : arrived) {
        const auto at = std::lower_bound(
            touching.begin(), touching.end(), t,
            [](const Impl::Touch& x, const Impl::Touch& y) { return x.Before(y); });
        touching.insert(at, t);
    }

    // Bullet files a massless kinematic body as static too, and never puts it back to sleep once
    // it is woken: a collider moved once would keep everything that touches it awake for good
    // (casings lying against the screen's pane were simulated to the end of their lives). One
    // still step after its last move (the step that reads its velocity back to zero), it is
    // static and asleep again; after the touches are read, which saw it awake.
    std::erase_if(impl.woken, [](Impl::Entry* e) {
        if (e->movedFixed) {
            e->movedFixed = false;
            return false;
        }
        e->rigid->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        e->rigid->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        e->rigid->setInterpolationWorldTransform(e->rigid->getWorldTransform());
        e->rigid->setActivationState(ISLAND_SLEEPING);
        e->rigid->setCollisionFlags(e->rigid->getCollisionFlags() &
                                    ~btCollisionObject::CF_KINEMATIC_OBJECT);
        e->woken = false;
        return true;
    });

    // New touches are told in manifold order, as Bullet found them.
    std::sort(fresh.begin(), fresh.end());
    if (impl.events.size() < fresh.size()) impl.events.resize(fresh.size());
    size_t count = 0;
    for (const int i : fresh) {
        btPersistentManifold* m = impl.dispatcher.getManifoldByIndexInternal(i);
        Impl::Entry* ea = Impl::Of(m->getBody0());
        Impl::Entry* eb = Impl::Of(m->getBody1());
        Impl::Event& ev = impl.events[count++];
        ev.forA.contacts.clear();
        ev.forB.contacts.clear();
        ev.a = ea->object->GetRef();
        ev.b = eb->object->GetRef();
        ev.forA.collider = eb->collider;
        ev.forA.object = eb->object;
        ev.forA.rigidBody = eb->body;
        ev.forB.collider = ea->collider;
        ev.forB.object = ea->object;
        ev.forB.rigidBody = ea->body;
        const glm::vec3 va = ToGlm(ea->rigid->getLinearVelocity());
        const glm::vec3 vb = ToGlm(eb->rigid->getLinearVelocity());
        ev.forA.relativeVelocity = vb - va;
        ev.forB.relativeVelocity = va - vb;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            if (p.getDistance() > 0.0f) continue;
            // The normal on B points from B towards A.
            const glm::vec3 n = glm::normalize(ToGlm(p.m_normalWorldOnB));
            ev.forA.contacts.push_back({ToGlm(p.getPositionWorldOnB()), n});
            ev.forB.contacts.push_back({ToGlm(p.getPositionWorldOnA()), -n});
        }
    }

    std::vector<std::shared_ptr<Component>>& receivers = impl.receivers;
    auto deliver = [&receivers](const Ref<SceneObject>& target, const Collision& collision) {
        SceneObject* object = target.Get();
        if (object == nullptr || object->IsDestroyPending()) return;
        // A copy: handlers may add components.
        receivers.assign(object->Components().begin(), object->Components().end());
        for (auto& c : receivers) {
            if (c->Enabled()) c->OnCollision(collision);
        }
        receivers.clear();
    };
    for (size_t i = 0; i < count; ++i) {
        Impl::Event& ev = impl.events[i];
        deliver(ev.a, ev.forA);
        deliver(ev.b, ev.forB);
        // Nothing of a delivered touch is kept alive by the list it waits in.
        ev.a.Reset();
        ev.b.Reset();
    }
}

void PhysicsWorld::ComponentDestroyed(Component& component) {
    impl_->Release(component.Object());
    // Only a body's own parts make or change it: a shot's other dozen components need no look
    // in the table of bodies.
    if (As<Collider>(&component) == nullptr && As<RigidBody>(&component) == nullptr) return;
    auto it = impl_->entries.find(&component.Object());
    if (it == impl_->entries.end()) return;
    Impl::Entry& e = *it->second;
    if (static_cast<Component*>(e.collider) == &component ||
        static_cast<Component*>(e.body) == &component) {
        SceneObject& object = component.Object();
        impl_->Remove(&object);
        // The object may live on without this component (a rigid body removed on its own).
        if (!object.IsDestroyPending()) {
            impl_->Build(object);
        }
    }
}

}  // namespace engine
