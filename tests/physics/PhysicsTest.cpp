// The physics on a bare engine: falling under gravity, rays that report where and what they hit,
// collision events with their contacts on both sides, and a rigid body removed on its own.

#include <glm/geometric.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/Scene.h"
#include "tests/engine/EngineFixture.h"

namespace physicstest {
namespace {

using enginetest::EngineFixture;

class PhysicsTest : public EngineFixture {
  protected:
    engine::SceneObject* Box(const std::string& name, glm::vec3 position, glm::vec3 size) {
        engine::SceneObject* o = world.CreateObject(name);
        o->GetTransform().SetPosition(position);
        o->AddComponent<engine::Collider>(engine::Collider::Box(size));
        return o;
    }
    engine::PhysicsWorld& Physics() { return engine::PhysicsWorld::Of(world); }
};

/// Notes every collision it receives.
class Recorder : public engine::Component {
  public:
    void OnCollision(const engine::Collision& collision) override { seen.push_back(collision); }
    std::vector<engine::Collision> seen;
};

TEST_F(PhysicsTest, BodyFallsUnderGravityAndFixedCollidersStay) {
    engine::SceneObject* ground = Box("Ground", {0, 0, 0}, {1, 1, 1});
    engine::SceneObject* ball = world.CreateObject("Ball");
    ball->GetTransform().SetPosition({5, 10, 0});
    ball->AddComponent<engine::Collider>(engine::Collider::Sphere(0.5f));
    ball->AddComponent<engine::RigidBody>();
    // One second of fixed steps: free fall gives about g t^2 / 2 = 4.9 units.
    Frames(50, engine::World::FIXED_STEP);
    const glm::vec3 p = ball->GetTransform().Position();
    EXPECT_NEAR(p.y, 10.0f - 4.9f, 0.15f);
    EXPECT_NEAR(p.x, 5.0f, 1e-4f);
    EXPECT_NEAR(ball->GetComponent<engine::RigidBody>()->Velocity().y, -9.81f, 0.05f);
    EXPECT_EQ(ground->GetTransform().Position(), glm::vec3(0.0f));

    // Without gravity and with a steady force (default mode), v = F / m * t.
    engine::SceneObject* rocket = world.CreateObject("Rocket");
    auto* body = rocket->AddComponent<engine::RigidBody>();
    body->useGravity = false;
    body->mass = 2.0f;
    rocket->SetActive(false);
    rocket->SetActive(true);  // the body is rebuilt with its settings
    for (int i = 0; i < 25; ++i) {
        body->AddForce({4, 0, 0});
        world.Step(engine::World::FIXED_STEP);
    }
    EXPECT_NEAR(body->Velocity().x, 4.0f / 2.0f * 0.5f, 1e-3f);
    EXPECT_NEAR(body->Velocity().y, 0.0f, 1e-5f);
}

TEST_F(PhysicsTest, RayReportsPointNormalAndColliderOfNearestHit) {
    engine::SceneObject* near = Box("Near", {0, 0, 10}, {2, 2, 2});
    Box("Far", {0, 0, 20}, {2, 2, 2});
    engine::RaycastHit hit;
    ASSERT_TRUE(Physics().Raycast({0, 0, 0}, {0, 0, 3}, 1000.0f, hit));
    EXPECT_EQ(hit.object, near);
    EXPECT_EQ(hit.collider, near->GetComponent<engine::Collider>());
    EXPECT_NEAR(hit.point.z, 9.0f, 1e-3f);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(hit.normal, glm::vec3(0, 0, -1)), 1.0f, 1e-4f);

    // Too short, pointing away, or at a collider switched off: no hit, cleared record.
    EXPECT_FALSE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, 5.0f, hit));
    EXPECT_EQ(hit.object, nullptr);
    EXPECT_EQ(hit.normal, glm::vec3(0.0f));
    EXPECT_FALSE(Physics().Raycast({0, 0, 0}, {0, 0, -1}, 1000.0f, hit));

    // A fixed collider moved by game code is met where it is now, without a physics step.
    near->GetTransform().SetPosition({0, 0, 4});
    ASSERT_TRUE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, 1000.0f, hit));
    EXPECT_NEAR(hit.point.z, 3.0f, 1e-3f);
    near->SetActive(false);
    ASSERT_TRUE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, 1000.0f, hit));
    EXPECT_NEAR(hit.point.z, 19.0f, 1e-3f);
    // A collider that rays pass through does not hide the one behind it.
    engine::SceneObject* glass = Box("Glass", {0, 0, 15}, {2, 2, 0.1f});
    glass->GetComponent<engine::Collider>()->hitByRays = false;
    ASSERT_TRUE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, 1000.0f, hit));
    EXPECT_NEAR(hit.point.z, 19.0f, 1e-3f);

    // Sphere and capsule shapes, from the side.
    engine::SceneObject* ball = world.CreateObject("Ball");
    ball->GetTransform().SetPosition({10, 0, 0});
    ball->AddComponent<engine::Collider>(engine::Collider::Sphere(1.5f));
    ASSERT_TRUE(Physics().Raycast({0, 0, 0}, {1, 0, 0}, 1000.0f, hit));
    EXPECT_EQ(hit.object, ball);
    EXPECT_NEAR(hit.point.x, 8.5f, 1e-3f);
    engine::SceneObject* pill = world.CreateObject("Pill");
    pill->GetTransform().SetPosition({0, 10, 0});
    pill->AddComponent<engine::Collider>(engine::Collider::Capsule(0.5f, 3.0f));
    ASSERT_TRUE(Physics().Raycast({0, 0, 0}, {0, 1, 0}, 1000.0f, hit));
    EXPECT_EQ(hit.object, pill);
    EXPECT_NEAR(hit.point.y, 8.5f, 1e-3f);
}

TEST_F(PhysicsTest, CollisionReachesBothSidesOnceWithContacts) {
    engine::SceneObject* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto* floorLog = floor->AddComponent<Recorder>();
    engine::SceneObject* cube = Box("Cube", {0, 1.0f, 0}, {0.5f, 0.5f, 0.5f});
    auto* cubeLog = cube->AddComponent<Recorder>();
    cube->AddComponent<engine::RigidBody>();
    Frames(60, engine::World::FIXED_STEP);

    ASSERT_EQ(cubeLog->seen.size(), 1u);  // resting contact is one collision, not one per step
    ASSERT_EQ(floorLog->seen.size(), 1u);
    const engine::Collision& onCube = cubeLog->seen.front();
    EXPECT_EQ(onCube.object, floor);
    EXPECT_EQ(onCube.collider, floor->GetComponent<engine::Collider>());
    EXPECT_EQ(onCube.rigidBody, nullptr);
    ASSERT_FALSE(onCube.contacts.empty());
    for (const auto& c : onCube.contacts) {
        EXPECT_NEAR(c.point.y, 0.0f, 0.05f);
        EXPECT_NEAR(glm::dot(c.normal, glm::vec3(0, 1, 0)), 1.0f, 1e-3f);  // facing the cube
    }
    const engine::Collision& onFloor = floorLog->seen.front();
    EXPECT_EQ(onFloor.object, cube);
    EXPECT_EQ(onFloor.rigidBody, cube->GetComponent<engine::RigidBody>());
    ASSERT_FALSE(onFloor.contacts.empty());
    EXPECT_NEAR(glm::dot(onFloor.contacts.front().normal, glm::vec3(0, -1, 0)), 1.0f, 1e-3f);
    EXPECT_NEAR(cube->GetTransform().Position().y, 0.25f, 0.05f);

    // Asleep on the floor for seconds and woken where it lies, it is still touching: no new
    // collision. Lifted off and dropped again, it lands once more, told once.
    Frames(150, engine::World::FIXED_STEP);
    EXPECT_FALSE(Physics().IsAwake(*cube));
    EXPECT_EQ(cubeLog->seen.size(), 1u);
    Physics().SetVelocityOf(*cube->GetComponent<engine::RigidBody>(), {0, 0, 0});  // woken in place
    Frames(2, engine::World::FIXED_STEP);
    EXPECT_TRUE(Physics().IsAwake(*cube));
    EXPECT_EQ(cubeLog->seen.size(), 1u);  // the touch it slept in is the same touch
    cube->GetTransform().SetPosition({0, 1.0f, 0});
    Frames(60, engine::World::FIXED_STEP);
    EXPECT_EQ(cubeLog->seen.size(), 2u);
    EXPECT_EQ(floorLog->seen.size(), 2u);
}

// Many pairs coming and going at once, as held fire's casings do: cubes dropped from heights
// that land them in different steps and two in the same one, some lifted off while others lie
// still or asleep, then all dropped again. Each cube is told of each landing once.
TEST_F(PhysicsTest, EveryLandingOfManyBodiesIsToldOnce) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    const float heights[] = {0.5f, 1.0f, 1.0f, 2.0f, 3.5f, 0.8f};
    std::vector<engine::SceneObject*> cubes;
    std::vector<Recorder*> logs;
    for (size_t i = 0; i < std::size(heights); ++i) {
        engine::SceneObject* cube =
            Box("Cube" + std::to_string(i), {2.0f * static_cast<float>(i) - 5.0f, heights[i], 0},
                {0.5f, 0.5f, 0.5f});
        logs.push_back(cube->AddComponent<Recorder>());
        cube->AddComponent<engine::RigidBody>();
        cubes.push_back(cube);
    }
    Frames(120, engine::World::FIXED_STEP);
    for (size_t i = 0; i < cubes.size(); ++i)
        EXPECT_EQ(logs[i]->seen.size(), 1u) << cubes[i]->Name();

    // Lifted, two of them; the rest lie where they are.
    for (size_t i : {1u, 4u})
        cubes[i]->GetTransform().SetPosition({2.0f * static_cast<float>(i) - 5.0f, 1.5f, 0});
    Frames(120, engine::World::FIXED_STEP);
    for (size_t i = 0; i < cubes.size(); ++i)
        EXPECT_EQ(logs[i]->seen.size(), i == 1 || i == 4 ? 2u : 1u) << cubes[i]->Name();

    // All of them, asleep or not, in the same step.
    for (size_t i = 0; i < cubes.size(); ++i)
        cubes[i]->GetTransform().SetPosition({2.0f * static_cast<float>(i) - 5.0f, 1.2f, 0});
    Frames(120, engine::World::FIXED_STEP);
    for (size_t i = 0; i < cubes.size(); ++i)
        EXPECT_EQ(logs[i]->seen.size(), i == 1 || i == 4 ? 3u : 2u) << cubes[i]->Name();
}

TEST_F(PhysicsTest, RemovedBodyStaysPutAndFollowsItsNewParent) {
    engine::SceneObject* carrier = Box("Carrier", {0, 0, 0}, {1, 1, 1});
    engine::SceneObject* dart = world.CreateObject("Dart");
    dart->GetTransform().SetPosition({0, 5, 0});
    dart->AddComponent<engine::Collider>(engine::Collider::Sphere(0.1f));
    auto* body = dart->AddComponent<engine::RigidBody>();
    Frames(5, engine::World::FIXED_STEP);
    const float fallen = dart->GetTransform().Position().y;
    EXPECT_LT(fallen, 5.0f);

    world.DestroyComponent(body);
    EXPECT_FALSE(body->Enabled());  // inert at once
    Frames(1, engine::World::FIXED_STEP);
    EXPECT_EQ(dart->GetComponent<engine::RigidBody>(), nullptr);  // gone at the frame's end
    const float stuck = dart->GetTransform().Position().y;
    Frames(20, engine::World::FIXED_STEP);
    EXPECT_FLOAT_EQ(dart->GetTransform().Position().y, stuck);

    dart->SetParent(carrier, true);
    carrier->GetTransform().SetPosition({3, 0, 0});
    Frames(2, engine::World::FIXED_STEP);
    EXPECT_NEAR(dart->GetTransform().Position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(dart->GetTransform().Position().y, stuck, 1e-4f);
    engine::RaycastHit hit;
    ASSERT_TRUE(Physics().Raycast({3, 20, 0}, {0, -1, 0}, 100.0f, hit));
    EXPECT_EQ(hit.object, dart);  // its collider went with it

    // Destroying the object removes its body from the simulation.
    const size_t before = Physics().BodyCount();
    world.Destroy(dart);
    Frames(1);
    EXPECT_EQ(Physics().BodyCount(), before - 1);
}

// The physics reads a body's pose only when something it watches was written: the body's own
// pose or an ancestor's. Whatever carries a collider, rays meet it where its transform says.
TEST_F(PhysicsTest, AColliderIsMetWhereverWhatCarriesItTakesIt) {
    using engine::SceneObject;
    using engine::World;
    struct Case {
        const char* what;
        SceneObject* (*place)(World& world);  // the box's parent (null: a root), made first
        void (*move)(World& world, SceneObject& box);  // after a step with the box in place
        int frames;                                    // fixed steps between the move and the look
    };
    const Case cases[] = {
        {"a parent without a body moved", [](World& w) { return w.CreateObject("Parent"); },
         [](World&, SceneObject& box) {
             box.Parent()->GetTransform().SetPosition({4, 0, 0});
         },
         1},
        {"a grandparent turned",
         [](World& w) {
             SceneObject* parent = w.CreateObject("Parent", w.CreateObject("Grand"));
             parent->GetTransform().SetLocalPosition({2, 0, 0});
             return parent;
         },
         [](World&, SceneObject& box) {
             box.Parent()->Parent()->GetTransform().Rotate({0, 1, 0}, 180.0f, engine::Space::World);
         },
         1},
        {"an ancestor scaled",
         [](World& w) {
             SceneObject* parent = w.CreateObject("Parent", w.CreateObject("Grand"));
             parent->GetTransform().SetLocalPosition({1, 0, 0});
             return parent;
         },
         [](World&, SceneObject& box) {
             box.Parent()->Parent()->GetTransform().SetLocalScale(glm::vec3(3.0f));
         },
         1},
        {"taken by a parent elsewhere, its local pose kept",
         [](World&) -> SceneObject* { return nullptr; },
         [](World& w, SceneObject& box) {
             SceneObject* parent = w.CreateObject("Parent");
             parent->GetTransform().SetPosition({5, 0, 0});
             box.SetParent(parent);
         },
         1},
        {"its parent given a parent elsewhere", [](World& w) { return w.CreateObject("Parent"); },
         [](World& w, SceneObject& box) {
             SceneObject* elsewhere = w.CreateObject("Elsewhere");
             elsewhere->GetTransform().SetPosition({-3, 0, 0});
             box.Parent()->SetParent(elsewhere);
         },
         1},
        {"carried by a falling body",
         [](World& w) {
             SceneObject* faller = w.CreateObject("Faller");
             faller->AddComponent<engine::RigidBody>();  // no collider: it meets nothing
             return faller;
         },
         [](World&, SceneObject&) {}, 35},  // 0.7 s: 2.4 units down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* box = world.CreateObject("Box", c.place(world));
        box->AddComponent<engine::Collider>(engine::Collider::Box({1, 1, 1}));
        Frames(1, World::FIXED_STEP);
        c.move(world, *box);
        Frames(c.frames, World::FIXED_STEP);
        const glm::vec3 at = box->GetTransform().Position();
        ASSERT_GT(glm::length(at), 1.5f);  // moved clear of where it was
        engine::RaycastHit hit;
        ASSERT_TRUE(Physics().Raycast(at + glm::vec3(0, 20, 0), {0, -1, 0}, 100.0f, hit));
        EXPECT_EQ(hit.object, box);
        EXPECT_LT(glm::distance(hit.point, at), 1.0f);
        EXPECT_FALSE(
            Physics().Raycast({0, 0, -20}, {0, 0, 1}, 100.0f, hit));  // nothing left behind
        SceneObject* root = box;
        while (root->Parent() != nullptr)
            root = root->Parent();
        world.Destroy(root);
        Frames(1);
    }
}

// Forces wait for the next step whenever and however often they come: added twice, cancelled out
// and given again, or over frames in which time stands still.
TEST_F(PhysicsTest, EveryForceGivenBeforeAStepIsTakenByIt) {
    auto floating = [this](const char* name) {
        engine::SceneObject* object = world.CreateObject(name);
        auto* body = object->AddComponent<engine::RigidBody>();
        body->useGravity = false;
        body->drag = 0.0f;
        object->SetActive(false);
        object->SetActive(true);  // rebuilt with its settings
        return body;
    };
    engine::RigidBody* twice = floating("Twice");
    engine::RigidBody* cancelled = floating("Cancelled");
    engine::RigidBody* paused = floating("Paused");
    Frames(1, engine::World::FIXED_STEP);
    const float dt = static_cast<float>(engine::World::FIXED_STEP);

    twice->AddForce({1, 0, 0});
    twice->AddForce({1, 0, 0});
    cancelled->AddForce({0, 3, 0});
    cancelled->AddForce({0, -3, 0});
    Frames(1, engine::World::FIXED_STEP);
    EXPECT_NEAR(twice->Velocity().x, 2.0f * dt, 1e-5f);
    EXPECT_NEAR(cancelled->Velocity().y, 0.0f, 1e-6f);
    cancelled->AddForce({0, 3, 0});  // nothing pending again: this one counts
    Frames(1, engine::World::FIXED_STEP);
    EXPECT_NEAR(cancelled->Velocity().y, 3.0f * dt, 1e-5f);

    world.SetTimeScale(0.0);
    for (int i = 0; i < 5; ++i) {
        paused->AddForce({0, 0, 1});
        world.Step(engine::World::FIXED_STEP);
    }
    EXPECT_NEAR(paused->Velocity().z, 0.0f, 1e-6f) << "no step while time stands still";
    world.SetTimeScale(1.0);
    Frames(1, engine::World::FIXED_STEP);
    EXPECT_NEAR(paused->Velocity().z, 5.0f * dt, 1e-5f);
    EXPECT_NEAR(twice->Velocity().x, 2.0f * dt, 1e-5f) << "taken once";
}

TEST_F(PhysicsTest, ForceAtPointOffCentreTurnsTheBody) {
    engine::SceneObject* plank = Box("Plank", {0, 0, 0}, {2, 0.2f, 0.2f});
    auto* body = plank->AddComponent<engine::RigidBody>();
    body->useGravity = false;
    body->angularDrag = 0.0f;
    plank->SetActive(false);
    plank->SetActive(true);
    body->AddForceAtPosition({0, 0, 50}, {1, 0, 0});
    Frames(1, engine::World::FIXED_STEP);
    EXPECT_GT(body->Velocity().z, 0.0f);
    EXPECT_GT(glm::length(body->AngularVelocity()), 0.1f);
    body->AddForce({0, 0, 50});
    const glm::vec3 spin = body->AngularVelocity();
    Frames(1, engine::World::FIXED_STEP);
    EXPECT_NEAR(glm::length(body->AngularVelocity() - spin), 0.0f, 1e-3f);  // central: no turn
}

// Bodies at rest go to sleep, also against a fixed collider that game code moved once (the
// camera's pane moves with the camera; casings lying against it were simulated to the end of
// their lives); moving that collider into a sleeping body wakes it and shoves it.
TEST_F(PhysicsTest, ABodyAgainstAColliderThatMovedOnceSleepsAndTheNextMoveWakesIt) {
    Box("Ground", {0, 0, 0}, {10, 1, 10});
    engine::SceneObject* wall = Box("Wall", {1.0f, 1.5f, 0}, {0.2f, 2, 2});
    engine::SceneObject* crate = Box("Crate", {0.64f, 0.75f, 0}, {0.5f, 0.5f, 0.5f});
    crate->AddComponent<engine::RigidBody>();
    Frames(5, engine::World::FIXED_STEP);
    ASSERT_TRUE(Physics().IsAwake(*crate));
    EXPECT_FALSE(Physics().IsAwake(*wall));  // never moved

    wall->GetTransform().SetPosition({1.01f, 1.5f, 0});  // a hair away: still in touching range
    Frames(1, engine::World::FIXED_STEP);
    EXPECT_TRUE(Physics().IsAwake(*wall));
    Frames(150, engine::World::FIXED_STEP);  // three seconds: the half second of rest and more
    EXPECT_FALSE(Physics().IsAwake(*wall));
    EXPECT_FALSE(Physics().IsAwake(*crate));
    const glm::vec3 rest = crate->GetTransform().Position();
    EXPECT_NEAR(rest.y, 0.75f, 0.01f);

    // Pushed 4 cm into the crate, it wakes and is shoved aside, not left overlapping.
    wall->GetTransform().SetPosition({0.93f, 1.5f, 0});
    Frames(1, engine::World::FIXED_STEP);
    EXPECT_TRUE(Physics().IsAwake(*crate));
    Frames(25, engine::World::FIXED_STEP);
    EXPECT_LT(crate->GetTransform().Position().x, rest.x - 0.02f);
}

// Colliders of one size share a shape; one whose size is not a number (a broken scale) gets the
// smallest shape and leaves the others as they are.
TEST_F(PhysicsTest, ABrokenColliderSizeLeavesTheOthersShapesAlone) {
    Box("Broken", {0, 0, 0}, {std::nanf(""), 1, 1});
    Box("Good", {5, 0, 0}, {1, 1, 1});
    Box("Twin", {9, 0, 0}, {1, 1, 1});
    Frames(2, engine::World::FIXED_STEP);
    for (const float x : {5.0f, 9.0f}) {
        engine::RaycastHit hit;
        ASSERT_TRUE(Physics().Raycast({x, 10, 0}, {0, -1, 0}, 100.0f, hit)) << x;
        EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f) << x;
    }
}

/// Sets its body going, or switches its object off, as it is enabled: a creation hook that
/// needs the body before the clone's hooks are all done.
class Kick : public engine::ClonableComponent<Kick> {
  public:
    bool switchOff = false;
    void OnEnable() override {
        if (switchOff) {
            Object().SetActive(false);
            return;
        }
        if (auto* body = Object().GetComponent<engine::RigidBody>()) body->SetVelocity({3, 0, 0});
    }
};

TEST_F(PhysicsTest, AClonesBodyIsThereForItsHooksAndGoneWithItsObject) {
    for (const bool switchOff : {false, true}) {
        SCOPED_TRACE(switchOff ? "switched off in its hook" : "set going in its hook");
        engine::TemplateObject casing("Casing");
        casing.Root()->AddComponent<engine::Collider>(engine::Collider::Box({1, 1, 1}));
        casing.Root()->AddComponent<engine::RigidBody>()->useGravity = false;
        casing.Root()->AddComponent<Kick>()->switchOff = switchOff;
        const size_t before = Physics().BodyCount();
        engine::SceneObject* clone =
            world.Instantiate(casing, {0, 0, 0}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(Physics().BodyCount(), before + (switchOff ? 0 : 1));
        Frames(25, engine::World::FIXED_STEP);
        engine::RaycastHit hit;
        const bool met = Physics().Raycast({0, 10, 0}, {0, -1, 0}, 100.0f, hit);
        if (switchOff) {
            EXPECT_FALSE(met && hit.object == clone);
        } else {
            // Half a second at the velocity its hook gave it.
            EXPECT_NEAR(clone->GetTransform().Position().x, 1.5f, 0.02f);
        }
        world.Destroy(clone);
        Frames(1, engine::World::FIXED_STEP);
        EXPECT_EQ(Physics().BodyCount(), before);
    }
}

}  // namespace
}  // namespace physicstest
