/*
 * Replays the firing view's casing physics on Bullet directly, without the engine's objects.
 * ReadTwinNumbers copies what is needed out of a live world as plain numbers: the fixed colliders,
 * the casing, the ejector and the muzzle. BulletTwin builds its own Bullet world from that copy
 * and no longer needs the engine's. Each Frame then moves the clock, fires if asked, removes
 * expired casings and runs as many fixed steps as the time adds up to.
 */
#include "bench/BulletTwin.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <deque>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/weapons/Projectiles.h"

namespace bench {
namespace {

btVector3 Bt(glm::vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
// Bullet's constructor takes w last while glm's takes it first, so the parts are passed by name.
btQuaternion Bt(glm::quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}

// Multiplies the local scales up to the root, axis by axis, leaving rotations between the levels
// out. The sign is dropped so that a mirrored object has no negative size: (2, 1, 1) below (-3, 1,
// 1) gives (6, 1, 1).
glm::vec3 WorldScale(const engine::SceneObject& object) {
    glm::vec3 scale(1.0f);
    for (const engine::SceneObject* o = &object; o != nullptr; o = o->Parent())
        scale *= o->GetTransform().LocalScale();
    return glm::abs(scale);
}

// Collects each active object's enabled collider as a fixed one, unless the object has a rigid
// body of its own. An inactive object hides its whole subtree.
void Walk(const engine::SceneObject& object, TwinNumbers& numbers) {
    if (!object.ActiveInHierarchy()) return;
    const auto* collider = object.GetComponent<engine::Collider>();
    const auto* body = object.GetComponent<engine::RigidBody>();
    if (collider != nullptr && collider->Enabled() && body == nullptr) {
        TwinNumbers::Fixed f;
        const glm::vec3 scale = WorldScale(object);
        const engine::Transform& t = object.GetTransform();
        f.rotation = t.Rotation();
        // The collider's centre is an offset in the object's own space, so it is scaled first,
        // then rotated, then moved.
        f.position = t.Position() + f.rotation * (collider->center * scale);
        f.shape = static_cast<int>(collider->shape);
        // A flat collider keeps a small thickness: a size of 10 x 0 x 10 becomes half sizes 5,
        // 0.0001 and 5.
        f.half = glm::max(collider->size * scale * 0.5f, glm::vec3(1e-4f));
        // A round shape cannot stretch unevenly, so the largest axis decides: radius 0.5 at scale
        // (1, 2, 3) becomes 1.5. The height follows y alone.
        f.radius = collider->radius * std::max(scale.x, std::max(scale.y, scale.z));
        f.height = collider->height * scale.y;
        f.bounciness = collider->bounciness;
        f.friction = collider->friction;
        f.solid = collider->solid;
        numbers.fixed.push_back(f);
        // The top is taken straight up from the centre, which fits a level floor. If several
        // objects have this name, the last one visited counts.
        if (object.Name() == "Floor") {
            numbers.floorTop = f.position.y + f.half.y;
            numbers.floorCentre = f.position;
        }
    }
    for (const engine::SceneObject* child : object.Children())
        Walk(*child, numbers);
}

}  // namespace

// On failure `why` points to a fixed text and `numbers` is only partly filled; on success `why` is
// left as it was.
bool ReadTwinNumbers(engine::World& world, const engine::TemplateObject& casing, float ejectForce,
                     float fireInterval, TwinNumbers& numbers, const char*& why) {
    // Walk appends, so without this reset a second read would list the fixed colliders twice. It
    // also puts ejections and rayLength back to their defaults, so a caller sets those after this
    // call.
    numbers = TwinNumbers{};
    for (const engine::SceneObject* root : world.Roots())
        Walk(*root, numbers);
    const engine::SceneObject* shell = casing.Root();
    const auto* collider = shell->GetComponent<engine::Collider>();
    const auto* body = shell->GetComponent<engine::RigidBody>();
    const auto* life = shell->GetComponent<game::shell>();
    const engine::SceneObject* ejector = world.FindWithTag("ShellEject");
    const engine::SceneObject* muzzle = world.FindWithTag("FiringPosition");
    // Only a box will do, as the twin builds its casings from half sizes.
    if (collider == nullptr || body == nullptr || life == nullptr ||
        collider->shape != engine::ColliderShape::Box) {
        why = "the casing template is not a box collider with a rigid body and a shell";
        return false;
    }
    if (ejector == nullptr || muzzle == nullptr) {
        why = "no \"ShellEject\" or \"FiringPosition\" in the firing view";
        return false;
    }
    numbers.casingHalf = collider->size * WorldScale(*shell) * 0.5f;
    numbers.casingMass = body->mass;
    numbers.casingBounciness = collider->bounciness;
    numbers.casingFriction = collider->friction;
    numbers.casingDrag = body->drag;
    numbers.casingAngularDrag = body->angularDrag;
    numbers.casingLife = life->waitTime;
    numbers.ejectorPosition = ejector->GetTransform().Position();
    numbers.ejectorRotation = ejector->GetTransform().Rotation();
    numbers.ejectorForward = ejector->GetTransform().Forward();
    numbers.ejectForce = ejectForce;
    numbers.muzzlePosition = muzzle->GetTransform().Position();
    numbers.muzzleForward = muzzle->GetTransform().Forward();
    numbers.fireInterval = fireInterval;
    numbers.gravity = engine::PhysicsWorld::Of(world).Gravity();
    return true;
}

// The order of the members matters. The Bullet world keeps pointers to the configuration,
// dispatcher, broadphase and solver, so it is declared after them and destroyed before them;
// bodies come after the shapes they point to.
struct BulletTwin::Impl {
    struct Casing {
        std::unique_ptr<btRigidBody> body;
        double dies = 0.0;
    };

    explicit Impl(const TwinNumbers& n)
        : numbers(n),
          dispatcher(&configuration),
          dynamics(&dispatcher, &broadphase, &solver, &configuration),
          casingShape(Bt(n.casingHalf)) {
        dynamics.setGravity(Bt(n.gravity));
        // Bounding boxes are then refreshed for active bodies only, not for fixed or sleeping
        // ones.
        dynamics.setForceUpdateAllAabbs(false);
        // The engine's sleeping (PhysicsWorld sets this process-wide global the same way).
        gDeactivationTime = 0.5f;
        // Worked out once, as all casings share one shape and one mass.
        casingShape.calculateLocalInertia(n.casingMass, casingInertia);
        for (const TwinNumbers::Fixed& f : n.fixed) {
            std::unique_ptr<btCollisionShape> shape;
            // These are the values of engine::ColliderShape as Walk cast them; the two must stay
            // in step. Anything but 1 and 2 becomes a box.
            if (f.shape == 1) {
                shape = std::make_unique<btSphereShape>(f.radius);
            } else if (f.shape == 2) {
                // Bullet's capsule height leaves out the round ends: height 2 with radius 0.5
                // gives a straight part of 1. A height below twice the radius gives 0, not a
                // negative length.
                shape = std::make_unique<btCapsuleShape>(
                    f.radius, std::max(f.height - 2.0f * f.radius, 0.0f));
            } else {
                shape = std::make_unique<btBoxShape>(Bt(f.half));
            }
            // A mass of zero makes the body static in Bullet.
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape.get());
            info.m_startWorldTransform = btTransform(Bt(f.rotation), Bt(f.position));
            info.m_restitution = f.bounciness;
            info.m_friction = f.friction;
            auto body = std::make_unique<btRigidBody>(info);
            if (f.solid) {
                dynamics.addRigidBody(body.get());
            } else {
                // An empty mask: neither casings nor the shot's ray meet this collider.
                dynamics.addRigidBody(body.get(), btBroadphaseProxy::DefaultFilter, 0);
            }
            shapes.push_back(std::move(shape));
            fixed.push_back(std::move(body));
        }
    }
    // The bodies are destroyed before the world, whose own destructor still goes through the
    // objects it holds, so they have to be taken out first.
    ~Impl() {
        for (auto& c : casings)
            dynamics.removeRigidBody(c.body.get());
        for (auto& b : fixed)
            dynamics.removeRigidBody(b.get());
    }

    void Throw(glm::vec3 position, glm::quat rotation, float life, bool pushed,
               glm::vec3 push = glm::vec3(0.0f)) {
        btRigidBody::btRigidBodyConstructionInfo info(numbers.casingMass, nullptr, &casingShape,
                                                      casingInertia);
        info.m_startWorldTransform = btTransform(Bt(rotation), Bt(position));
        info.m_restitution = numbers.casingBounciness;
        info.m_friction = numbers.casingFriction;
        auto body = std::make_unique<btRigidBody>(info);
        body->setDamping(numbers.casingDrag, numbers.casingAngularDrag);
        // Casings meet fixed colliders only, as the engine files them.
        dynamics.addRigidBody(body.get(), btBroadphaseProxy::DebrisFilter,
                              btBroadphaseProxy::StaticFilter);
        // A force, not an impulse: it acts during the next fixed step and is then cleared, which
        // changes the speed by force / mass * step.
        if (pushed) body->applyCentralForce(Bt(push * numbers.ejectForce));
        casings.push_back({std::move(body), now + static_cast<double>(life)});
    }

    void Shot() {
        if (numbers.ejections.empty()) {
            Throw(numbers.ejectorPosition, numbers.ejectorRotation, numbers.casingLife, true,
                  numbers.ejectorForward);
        } else {
            // Takes the recorded ejections in turn: with three of them, shots 0 to 4 use 0, 1, 2,
            // 0, 1.
            const TwinNumbers::Ejection& e = numbers.ejections[shots++ % numbers.ejections.size()];
            Throw(e.position, e.rotation, numbers.casingLife, true, e.forward);
        }
        const btVector3 from = Bt(numbers.muzzlePosition);
        const btVector3 to = Bt(numbers.muzzlePosition + numbers.muzzleForward * numbers.rayLength);
        // The ray has Bullet's default filter group, which the casings' mask does not include, so
        // it passes through them.
        btCollisionWorld::ClosestRayResultCallback ray(from, to);
        dynamics.rayTest(from, to, ray);
        hits += ray.hasHit() ? 1 : 0;
    }

    void Step() {
        const auto dt = static_cast<btScalar>(engine::World::FIXED_STEP);
        // Time and step length are the same value, so Bullet makes one step and has nothing to
        // interpolate.
        dynamics.stepSimulation(dt, 1, dt);
        dynamics.clearForces();
        // Poses read back for the awake casings, as a renderer would take them.
        for (const Casing& c : casings) {
            if (!c.body->isActive()) continue;
            const btTransform& pose = c.body->getWorldTransform();
            poseSum += static_cast<double>(pose.getOrigin().y());
        }
        // New touches: a casing's first contact with a fixed collider since it last had none.
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            bool touching = false;
            // Bullet keeps a manifold for a pair that is merely close, so only a point with no gap
            // left counts as touching.
            for (int k = 0; k < m->getNumContacts(); ++k)
                touching |= m->getContactPoint(k).getDistance() <= 0.0f;
            auto* a = const_cast<btCollisionObject*>(m->getBody0());
            auto* b = const_cast<btCollisionObject*>(m->getBody1());
            // Casings do not collide with each other, so one body of the pair is fixed and the
            // other is the casing.
            btCollisionObject* casing = a->isStaticObject() ? b : a;
            const int was = casing->getUserIndex2();
            if (touching && was != stepCount) ++touches;
            // Marks the next step. With a single collider, a touch in step 5 stores 6, so step 6
            // is no new touch; if step 6 has none, a touch in step 7 is counted.
            if (touching) casing->setUserIndex2(stepCount + 1);
        }
        ++stepCount;
    }

    // Firing comes before stepping, so a new casing already moves in this frame's steps.
    void Frame(double dt, bool firing) {
        now += dt;
        if (firing) {
            timer += static_cast<float>(dt);
            // At most one shot a frame, and the time beyond the interval is dropped: at 0.02 a
            // frame, an interval of 0.09 fires on every fifth frame, 0.1 apart.
            if (timer > numbers.fireInterval) {
                Shot();
                timer = 0.0f;
            }
        }
        // Only the front is looked at, so a casing with a shorter life than one ahead of it waits
        // for that one.
        while (!casings.empty() && casings.front().dies <= now) {
            dynamics.removeRigidBody(casings.front().body.get());
            casings.pop_front();
        }
        accumulator += dt;
        // Keeps rounding in the summed frame times from putting off a step that is due. The
        // remainder may then be slightly below zero and is carried into the next frame.
        constexpr double EPSILON = 1e-9;
        while (accumulator >= engine::World::FIXED_STEP - EPSILON) {
            Step();
            accumulator -= engine::World::FIXED_STEP;
        }
    }

    TwinNumbers numbers;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics;
    btBoxShape casingShape;
    btVector3 casingInertia{0.0f, 0.0f, 0.0f};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> fixed;
    std::deque<Casing> casings;  // oldest first: every casing lives as long
    double now = 0.0, accumulator = 0.0;
    float timer = 0.0f;
    int stepCount = 0;
    size_t shots = 0;
    long touches = 0, hits = 0;
    double poseSum = 0.0;
};

BulletTwin::BulletTwin(const TwinNumbers& numbers) : impl_(std::make_unique<Impl>(numbers)) {}
BulletTwin::~BulletTwin() = default;

void BulletTwin::Frame(double dt, bool firing) {
    impl_->Frame(dt, firing);
}
// The caller picks place, rotation and life, but a push goes along the ejector's forward
// direction.
void BulletTwin::Throw(glm::vec3 position, glm::quat rotation, float life, bool pushed) {
    impl_->Throw(position, rotation, life, pushed, impl_->numbers.ejectorForward);
}
int BulletTwin::LiveCasings() const {
    return static_cast<int>(impl_->casings.size());
}
long BulletTwin::Touches() const {
    return impl_->touches;
}

}  // namespace bench
