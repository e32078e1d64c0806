// What a shot leaves: muzzle effect, bullet, bullet hole and hit effect for the frames they should
// be there, casings that rattle and go, arrows that stick, and a scene that does not grow.

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/weapons/Projectiles.h"
#include "game/weapons/StackedHole.h"
#include "tests/weapons/WeaponsFixture.h"

namespace weaponstest {
namespace {

constexpr int AK = 2;
constexpr int CROSSBOW = 12;

class ProjectileTest : public WeaponsFixture {};

/// Sums the "Damage" messages its object receives.
class DamageTaken : public engine::Component {
  public:
    void OnMessage(const engine::Message& message) override {
        if (message.name == "Damage") total += message.number;
    }
    float total = 0.0f;
};

TEST_F(ProjectileTest, EachShotsEffectsLiveAsLongAsTheyShould) {
    game::Player& gun = Enter(AK, "SEMI");
    auto* cameraSource = world.FindWithTag("MainCamera")->GetComponent<engine::AudioSource>();
    gun.Fire();
    EXPECT_EQ(Count("MuzzleFlash(Clone)"), 1);
    EXPECT_EQ(Count("Bullet(Clone)"), 1);
    EXPECT_EQ(Count("BulletHole(Clone)"), 1);
    EXPECT_EQ(Count("HitEffect(Clone)"), 1);  // the ray met the camera
    EXPECT_EQ(Count("Casing(Clone)"), 1);
    EXPECT_EQ(cameraSource->PlayCount(), 1);
    EXPECT_EQ(memory->Count("Called"), 0);
    Frames(1);
    EXPECT_EQ(memory->Count("Called"), 1);

    // The hole sits on the pane in front of the camera, where the ray met it.
    engine::SceneObject* hole = world.Find("BulletHole(Clone)");
    engine::SceneObject* camera = world.FindWithTag("MainCamera");
    const glm::vec3 inView = glm::vec3(glm::inverse(camera->GetTransform().LocalToWorld()) *
                                       glm::vec4(hole->GetTransform().Position(), 1.0f));
    EXPECT_NEAR(inView.z, camera->GetComponent<engine::Collider>()->center.z, 0.02f);

    // The bullet flies at the viewer and is gone once past the camera.
    engine::SceneObject* bullet = world.Find("Bullet(Clone)");
    const float startZ = bullet->GetTransform().Position().z;
    Frames(1);
    EXPECT_LT(bullet->GetTransform().Position().z, startZ);
    Frames(4);  // a muzzle flash is a few frames long
    EXPECT_EQ(Count("MuzzleFlash(Clone)"), 0);
    EXPECT_EQ(Count("HitEffect(Clone)"), 1);
    Seconds(0.5);
    EXPECT_EQ(Count("HitEffect(Clone)"), 0);
    EXPECT_EQ(Count("Bullet(Clone)"), 0);
    EXPECT_EQ(Count("BulletHole(Clone)"), 1);
    Seconds(6.0);
    EXPECT_EQ(Count("BulletHole(Clone)"), 0);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ProjectileTest, LongFireDoesNotGrowTheScene) {
    game::Player& gun = Enter(AK, "SEMI");
    gun.semiRate = 0.0f;
    gun.OnPointerDown();
    Frames(5);
    size_t most = 0;
    for (int second = 0; second < 30; ++second) {
        gun.UpdateChamber();  // never runs dry
        Seconds(1.0);
        most = std::max(most, world.ObjectCount());
    }
    const size_t afterMinute = world.ObjectCount();
    for (int second = 0; second < 30; ++second) {
        gun.UpdateChamber();
        Seconds(1.0);
    }
    EXPECT_LE(world.ObjectCount(), most);
    EXPECT_LT(afterMinute, 2500u);  // a frame's shot every frame, bounded by the lifetimes
}

// A burst at one spot draws one crack there, the newest; every hole keeps its own lifetime and
// counts as a hole, and a hole elsewhere on the pane stays drawn.
TEST_F(ProjectileTest, HolesOnOneSpotDrawAsOneCrackAndKeepTheirLifetimes) {
    game::Player& gun = Enter(AK, "SEMI");
    const auto drawn = [](engine::SceneObject& hole) {
        int meshes = 0;
        for (engine::SceneObject* child : hole.Children()) {
            if (auto* mesh = child->GetComponent<engine::MeshRenderer>())
                meshes += mesh->IsActiveAndEnabled();
        }
        return meshes;
    };
    std::vector<engine::Ref<engine::SceneObject>> spot;
    for (int shot = 0; shot < 4; ++shot) {
        gun.Fire();
        Frames(6);
        for (engine::SceneObject* root : world.Roots()) {
            if (root->Name() == "BulletHole(Clone)" &&
                std::find(spot.begin(), spot.end(), root->GetRef()) == spot.end())
                spot.push_back(root->GetRef());
        }
    }
    ASSERT_EQ(spot.size(), 4u);
    // Another hole two centimetres to the side, as a turned gun leaves.
    const glm::vec3 at = spot.front()->GetTransform().Position() + glm::vec3(0.02f, 0.0f, 0.0f);
    engine::SceneObject* aside =
        world.Instantiate(*gun.BulletHole, at, spot.front()->GetTransform().Rotation());
    Frames(1);
    EXPECT_EQ(Count("BulletHole(Clone)"), 5);
    for (size_t i = 0; i < spot.size(); ++i)
        EXPECT_EQ(drawn(*spot[i].Get()), i + 1 == spot.size() ? 1 : 0) << "hole " << i;
    EXPECT_EQ(drawn(*aside), 1);
    // Into the last two seconds, where a hole fades out: the cracks on show fade, the covered
    // ones are left as they are (no frame spent on what is not drawn).
    const auto alpha = [](engine::SceneObject& hole) {
        float a = -1.0f;
        for (engine::SceneObject* child : hole.Children()) {
            if (auto* mesh = child->GetComponent<engine::MeshRenderer>()) a = mesh->tint.a;
        }
        return a;
    };
    Seconds(4.5);
    for (size_t i = 0; i + 1 < spot.size(); ++i)
        EXPECT_EQ(alpha(*spot[i].Get()), 1.0f) << "hole " << i;
    EXPECT_GT(alpha(*spot.back().Get()), 0.0f);
    EXPECT_LT(alpha(*spot.back().Get()), 1.0f);
    EXPECT_LT(alpha(*aside), 1.0f);
    // The first hole goes six seconds after it was made, the newest later, each on its own.
    Seconds(6.0 - 19.0 / 60.0 - 4.5);
    EXPECT_TRUE(spot.front().IsEmpty());
    EXPECT_FALSE(spot.back().IsEmpty());
    EXPECT_EQ(drawn(*spot.back().Get()), 1);
    Seconds(0.5);
    EXPECT_EQ(Count("BulletHole(Clone)"), 0);
    EXPECT_EQ(Errors(), 0);
}

// The holes on show are listed for the whole process: a world torn down with a hole still on
// its pane (the end of a run; each test's world) leaves nothing for the next world's holes to
// walk into (the sanitizer build reads a freed hole otherwise).
TEST(StackedHoleTest, AHoleOfATornDownWorldIsNotLeftForTheNextWorldsHoles) {
    for (int run = 0; run < 2; ++run) {
        platform::HeadlessPlatform device;
        engine::Log quiet;
        engine::World world(device, quiet, 1);
        engine::SceneObject* hole = world.CreateObject("BulletHole(Clone)");
        hole->AddComponent<game::StackedHole>();
        world.Step(DT);  // started, and listed; the first run's hole is gone with its world
        EXPECT_TRUE(hole->GetComponent<game::StackedHole>()->Shown()) << "run " << run;
    }
}

TEST_F(ProjectileTest, CasingsRattleOnlyWithShellNoiseAndGoAfterTwoSeconds) {
    for (bool noise : {false, true}) {
        game::GameStatus::ShellNoise = noise;
        game::Player& gun = Enter(AK, "SEMI");
        gun.Fire();
        engine::SceneObject* casing = world.Find("Casing(Clone)");
        ASSERT_NE(casing, nullptr);
        auto* voice = casing->GetComponent<engine::AudioSource>();
        const engine::Ref<engine::SceneObject> ref = casing->GetRef();
        const float startY = casing->GetTransform().Position().y;
        Seconds(1.9);
        ASSERT_FALSE(ref.IsEmpty());
        EXPECT_LT(ref->GetTransform().Position().y, startY);  // it fell
        if (noise) {
            EXPECT_GE(voice->PlayCount(), 1);  // it landed on the floor, audibly
        } else {
            EXPECT_EQ(voice->PlayCount(), 0);
        }
        Seconds(0.15);
        EXPECT_TRUE(ref.IsEmpty()) << "gone two seconds after its start";
    }
}

// Casings are not swept along their motion (that is kept for arrows): the floor must be thick
// enough that no casing gets past its middle in one step. The fastest a casing can meet it comes
// from the scene's own numbers: the ejector's push and the fall from the highest ejector of any
// gun. Every gun's casings are watched as they fly, then casings are dropped at up to twice that
// speed, at every phase of a step and on each face, and must come to rest on top.
TEST_F(ProjectileTest, CasingsNeverFallThroughTheFloor) {
    engine::SceneObject* floor = world.Find("Floor");
    ASSERT_NE(floor, nullptr);
    const auto* ground = floor->GetComponent<engine::Collider>();
    const float top = floor->GetTransform().Position().y + ground->center.y + ground->size.y * 0.5f;
    const glm::vec3 centre = floor->GetTransform().Position();
    const float g = -engine::PhysicsWorld::Of(world).Gravity().y;
    const auto step = static_cast<float>(engine::World::FIXED_STEP);

    float worst = 0.0f;
    game::Player* thrower = nullptr;
    for (int index = 0; index < game::GUN_COUNT; ++index) {
        game::Player& gun = Enter(index, "SEMI");
        if (!gun.hasShells) continue;
        thrower = &gun;
        const float height = world.FindWithTag("ShellEject")->GetTransform().Position().y - top;
        const float mass = gun.shell->Root()->GetComponent<engine::RigidBody>()->mass;
        const float thrown = gun.shellOutForce / mass * step;
        worst = std::max(worst, std::sqrt(thrown * thrown + 2.0f * g * std::max(height, 0.0f)));
        for (int shot = 0; shot < 3; ++shot) {
            gun.Fire();
            Frames(5);
        }
        float lowest = 1e9f;
        for (int f = 0; f < 100; ++f) {
            Frames(1);
            for (engine::SceneObject* root : world.Roots()) {
                if (root->Name() == "Casing(Clone)")
                    lowest = std::min(lowest, root->GetTransform().Position().y);
            }
        }
        EXPECT_GT(lowest, top - worst * step - 0.01f) << "a casing of gun " << index;
        Seconds(2.5);  // its casings go
    }
    ASSERT_NE(thrower, nullptr);
    ASSERT_GT(worst, 1.0f);

    const glm::quat faces[] = {
        glm::quat(1.0f, 0.0f, 0.0f, 0.0f),                                             // flat
        glm::angleAxis(glm::half_pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f)),            // on its end
        glm::angleAxis(glm::quarter_pi<float>(), glm::normalize(glm::vec3(1, 1, 0))),  // edge
    };
    struct Dropped {
        engine::Ref<engine::SceneObject> casing;
        float speed;
        float lowest = 1e9f;
    };
    std::vector<Dropped> dropped;
    int spot = 0;
    for (const float factor : {0.5f, 1.0f, 1.5f, 2.0f}) {
        const float speed = worst * factor;
        for (int phase = 0; phase < 8; ++phase) {
            for (const glm::quat& face : faces) {
                // A grid a hand's breadth apart on the floor; casings never meet each other.
                const glm::vec3 at(centre.x - 1.5f + 0.1f * static_cast<float>(spot % 30),
                                   top + 0.03f + speed * step * static_cast<float>(phase) / 8.0f,
                                   centre.z - 1.5f + 0.1f * static_cast<float>(spot / 30));
                ++spot;
                engine::SceneObject* casing = world.Instantiate(*thrower->shell, at, face);
                casing->GetComponent<engine::RigidBody>()->SetVelocity({0.0f, -speed, 0.0f});
                dropped.push_back({casing->GetRef(), speed});
            }
        }
    }
    for (int f = 0; f < 60; ++f) {
        Frames(1);
        for (Dropped& d : dropped)
            d.lowest = std::min(d.lowest, d.casing->GetTransform().Position().y);
    }
    for (const Dropped& d : dropped) {
        ASSERT_FALSE(d.casing.IsEmpty());
        const float y = d.casing->GetTransform().Position().y;
        // Met where a step leaves it, a casing may sink up to one step's travel for that step;
        // then it is pushed back out and lies on top, on a face (6 mm) or on its end (15 mm).
        EXPECT_GT(d.lowest, top - d.speed * step - 0.01f) << "dropped at " << d.speed;
        EXPECT_LT(y, top + 0.02f) << "dropped at " << d.speed;
        EXPECT_GT(y, top + (d.speed <= worst ? 0.005f : -0.015f)) << "dropped at " << d.speed;
    }
}

TEST_F(ProjectileTest, ArrowSticksIntoTheScreenAndSendsDamage) {
    game::Player& bow = Enter(CROSSBOW);
    engine::SceneObject* camera = world.FindWithTag("MainCamera");
    auto* taken = camera->AddComponent<DamageTaken>();
    bow.Fire();
    engine::SceneObject* arrowObject = world.Find("Arrow(Clone)");
    ASSERT_NE(arrowObject, nullptr);
    ASSERT_NE(arrowObject->GetComponent<game::arrow>(), nullptr);
    for (int f = 0; f < 120 && arrowObject->Parent() == nullptr; ++f)
        Frames(1);
    EXPECT_EQ(arrowObject->Parent(), camera);
    EXPECT_FLOAT_EQ(taken->total, 50.0f);
    Frames(1);
    EXPECT_EQ(arrowObject->GetComponent<engine::RigidBody>(), nullptr);
    // Stuck: it moves with the camera and no further.
    const glm::vec3 local = arrowObject->GetTransform().LocalPosition();
    // On the pane, in the camera's own axes (the view is turned to the gun's side).
    EXPECT_NEAR(local.z, camera->GetComponent<engine::Collider>()->center.z, 0.1f);
    camera->GetTransform().Translate({0.5f, 0.0f, 0.0f}, engine::Space::World);
    Frames(10);
    EXPECT_EQ(arrowObject->GetTransform().LocalPosition(), local);
    EXPECT_FLOAT_EQ(taken->total, 50.0f);
}

}  // namespace
}  // namespace weaponstest

namespace weaponstest {
namespace {

class ArrowTest : public WeaponsFixture {};

TEST_F(ArrowTest, ArrowIntoABodyShovesItAndRidesAlong) {
    game::Player& bow = Enter(12);
    // The screen's pane sits just in front of the muzzle; out of the way, the arrow meets the
    // free-floating crate set in the line of fire.
    world.FindWithTag("MainCamera")->GetComponent<engine::Collider>()->SetEnabled(false);
    engine::SceneObject* muzzle = world.FindWithTag("FiringPosition");
    engine::SceneObject* crate = world.CreateObject("Crate");
    crate->GetTransform().SetPosition(muzzle->GetTransform().Position() +
                                      muzzle->GetTransform().Forward() * 0.4f);
    crate->AddComponent<engine::Collider>(engine::Collider::Box({0.3f, 0.3f, 0.1f}));
    auto* body = crate->AddComponent<engine::RigidBody>();
    body->useGravity = false;
    crate->SetActive(false);
    crate->SetActive(true);
    auto* taken = crate->AddComponent<DamageTaken>();

    bow.Fire();
    engine::SceneObject* arrowObject = world.Find("Arrow(Clone)");
    ASSERT_NE(arrowObject, nullptr);
    for (int f = 0; f < 60 && arrowObject->Parent() == nullptr; ++f)
        Frames(1);
    ASSERT_EQ(arrowObject->Parent(), crate);
    EXPECT_FLOAT_EQ(taken->total, 50.0f);
    Frames(2);
    const glm::vec3 push = body->Velocity();
    EXPECT_GT(glm::dot(push, muzzle->GetTransform().Forward()), 0.0f);  // shoved along the shot
    // Where the arrow is in the crate's own frame: the off-centre shove turns the crate too.
    const auto inCrate = [&] {
        return glm::inverse(crate->GetTransform().Rotation()) *
               (arrowObject->GetTransform().Position() - crate->GetTransform().Position());
    };
    const glm::vec3 offset = inCrate();
    const glm::vec3 crateAt = crate->GetTransform().Position();
    Seconds(0.3);
    EXPECT_GT(glm::length(crate->GetTransform().Position() - crateAt), 0.05f);  // it moved on
    EXPECT_LT(glm::length(inCrate() - offset), 0.005f);  // carried along with the crate
}

}  // namespace
}  // namespace weaponstest
