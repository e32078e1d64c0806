// The weapons' part of the "GamePlay" scene: the gun rack on "GameObject" with the seventeen guns
// under "GunHolder", each with its numbers, clips, sounds and shot templates; the viewing cameras
// the shots meet; a floor for the casings; and the heads-up display's firing controls.

#include "content/GamePlayScene.h"
#include "content/GunNames.h"
#include "content/GunViews.h"
#include "content/Scenes.h"
#include "content/UiBuild.h"
#include "content/assets/ControlLooks.h"
#include "content/assets/EffectModels.h"
#include "content/assets/GunModels.h"
#include "content/assets/SoundSynth.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/Joystick.h"
#include "engine/Resources.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/presentation/GunCard.h"
#include "game/presentation/ScreenSized.h"
#include "game/presentation/TextMirror.h"
#include "game/screens/DynamicButtonClick.h"
#include "game/weapons/Ammo.h"
#include "game/weapons/ButtonHandler.h"
#include "game/weapons/Effects.h"
#include "game/weapons/GunHandler.h"
#include "game/weapons/MinigunBarrel.h"
#include "game/weapons/Player.h"
#include "game/weapons/Projectiles.h"
#include "game/weapons/StackedHole.h"
#include "game/weapons/Reload.h"
#include "game/weapons/Variable.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace content {
namespace {

using engine::AnimationClip;
using engine::SceneObject;
using engine::TransformKey;
using ClipRef = engine::AnimationPlayer::ClipRef;

/// How a gun reloads.
enum class Loading { Quick, Staged, Revolver };

/// The numbers of one gun: magazine, modes, rates in seconds, clip lengths, how it reloads.
struct GunSpec {
    int chamber;
    bool single, semi, burst;
    float semiRate, burstRate;
    bool hasShells;
    float fireLength;    ///< the fire clip: how soon a single shot may follow
    float reloadLength;  ///< the quick reload clip
    Loading loading;
};

// In catalogue order. Rates are tenths of a second; single-shot pace is the fire clip.
constexpr GunSpec GUN_SPECS[game::GUN_COUNT] = {
    {1, true, false, false, 0.5f, 0.5f, false, 0.6f, 1.2f, Loading::Staged},     // Sawed Off M79
    {5, true, false, false, 1.0f, 1.0f, true, 1.0f, 1.6f, Loading::Quick},       // SRS A1
    {30, true, true, true, 0.1f, 0.1f, true, 0.12f, 1.4f, Loading::Quick},       // Suppressed AK 47
    {36, true, true, false, 0.12f, 0.12f, true, 0.12f, 1.2f, Loading::Quick},    // KG 99 Suppressed
    {10, true, true, true, 0.25f, 0.25f, true, 0.3f, 1.5f, Loading::Quick},      // Jack Hammer
    {6, true, false, false, 0.8f, 0.8f, true, 0.8f, 1.0f, Loading::Staged},      // Mossberg 500
    {12, true, true, false, 0.3f, 0.3f, true, 0.35f, 1.0f, Loading::Staged},     // Cobray Striker
    {6, true, false, false, 0.4f, 0.4f, false, 0.4f, 1.0f, Loading::Revolver},   // 500 Magnum
    {10, true, true, false, 0.15f, 0.15f, true, 0.15f, 1.0f, Loading::Quick},    // Walter P22
    {30, true, true, true, 0.08f, 0.08f, true, 0.1f, 1.2f, Loading::Quick},      // PDR
    {100, false, true, false, 0.05f, 0.05f, true, 0.05f, 2.0f, Loading::Quick},  // Gatlin Minigun
    {30, true, true, true, 0.1f, 0.1f, true, 0.12f, 1.4f, Loading::Quick},       // M64C
    {1, true, false, false, 0.5f, 0.5f, false, 0.5f, 1.2f, Loading::Quick},      // Crossbow
    {9, true, true, false, 0.2f, 0.2f, true, 0.22f, 1.1f, Loading::Quick},       // Desert Eagle 9mm
    {50, true, true, true, 0.05f, 0.05f, true, 0.06f, 2.0f, Loading::Quick},     // MG 42
    {30, true, true, true, 0.07f, 0.07f, true, 0.08f, 1.2f, Loading::Quick},     // Sub Machine Gun
    {5, true, false, false, 1.2f, 1.2f, true, 1.2f, 1.8f, Loading::Quick},       // Wind Runner M96
};

constexpr int MAX_ICONS = 15;
// The round counter's row along the foot of the screen, ending just left of the fire button.
constexpr glm::vec2 COUNTER_ROW{530.0f, 54.0f};
constexpr glm::vec2 COUNTER_ROW_CENTRE{-255.0f - 265.0f, 150.0f};
constexpr glm::vec4 COUNTER_COLOUR{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 EMPTY_COLOUR{1.0f, 0.35f, 0.28f, 1.0f};
constexpr float STAGE_START = 0.4f;
constexpr float STAGE_ROUND = 0.35f;
constexpr float STAGE_FINISH = 0.4f;
// Where the three viewing cameras stand in front of the guns until they frame the gun on show.
constexpr float CLOSE_DISTANCE = 0.9f;
constexpr float MEDIUM_DISTANCE = 1.6f;
constexpr float FAR_DISTANCE = 2.4f;
constexpr float FLOOR_DEPTH = 1.0f;

glm::quat TurnZOnto(glm::vec3 direction) {
    const glm::vec3 from(0.0f, 0.0f, 1.0f);
    const glm::vec3 to = glm::normalize(direction);
    const float d = glm::dot(from, to);
    if (d < -0.9999f) return glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::vec3 axis = glm::cross(from, to);
    return glm::normalize(glm::quat(1.0f + d, axis.x, axis.y, axis.z));
}

glm::quat Pitch(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0));
}
glm::quat Roll(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
}

/// A mesh that lives as long as the process (the gun models are built once and kept).
std::shared_ptr<const engine::MeshData> Kept(const engine::MeshData& mesh) {
    return std::shared_ptr<const engine::MeshData>(std::shared_ptr<const void>(), &mesh);
}

ClipRef MakeClip(std::string name, float length, std::vector<engine::PartTrack> tracks = {},
                 bool loop = false) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->length = static_cast<double>(length);
    clip->loop = loop;
    clip->tracks = std::move(tracks);
    return clip;
}

/// A part's track: offsets from its pivot (position, rotation) at times into the clip.
engine::PartTrack PartMove(const GunPart& part, std::initializer_list<TransformKey> offsets) {
    engine::PartTrack track;
    track.part = part.name;
    for (const TransformKey& k : offsets) {
        track.keys.push_back({k.time, part.pivot + k.position, k.rotation});
    }
    return track;
}

/// The fire clip: recoil of the body and the moving part that cycles with each shot.
ClipRef FireClip(const GunModel& model, int index, const GunSpec& spec) {
    const float t = spec.fireLength;
    std::vector<engine::PartTrack> tracks;
    if (const GunPart* body = model.FindPart("Body")) {
        const float kick = std::min(0.02f + model.length * 0.02f, 0.05f);
        tracks.push_back(PartMove(
            *body, {{0.0f, {}, {}}, {t * 0.25f, {0, 0.0f, -kick}, Pitch(-4.0f)}, {t, {}, {}}}));
    }
    for (const char* name : {"Slide", "Bolt"}) {
        if (const GunPart* part = model.FindPart(name)) {
            tracks.push_back(
                PartMove(*part, {{0.0f, {}, {}}, {t * 0.4f, {0, 0, -0.04f}, {}}, {t, {}, {}}}));
        }
    }
    if (const GunPart* pump = model.FindPart("Pump"); pump != nullptr && spec.semi == false) {
        tracks.push_back(
            PartMove(*pump, {{0.0f, {}, {}}, {t * 0.5f, {0, 0, -0.08f}, {}}, {t, {}, {}}}));
    }
    if (const GunPart* cylinder = model.FindPart("Cylinder")) {
        const float step = 360.0f / static_cast<float>(std::max(spec.chamber, 1));
        tracks.push_back(PartMove(*cylinder, {{0.0f, {}, {}}, {t, {}, Roll(step)}}));
    }
    return MakeClip("Fire" + std::to_string(index + 1), t, std::move(tracks));
}

ClipRef ReloadClip(const GunModel& model, int index, float length) {
    std::vector<engine::PartTrack> tracks;
    if (const GunPart* body = model.FindPart("Body")) {
        tracks.push_back(PartMove(*body, {{0.0f, {}, {}},
                                          {length * 0.2f, {}, Roll(-25.0f)},
                                          {length * 0.8f, {}, Roll(-25.0f)},
                                          {length, {}, {}}}));
    }
    if (const GunPart* magazine = model.FindPart("Magazine")) {
        tracks.push_back(PartMove(*magazine, {{0.0f, {}, {}},
                                              {length * 0.35f, {0, -0.18f, 0}, {}},
                                              {length * 0.65f, {0, -0.18f, 0}, {}},
                                              {length * 0.85f, {}, {}}}));
    }
    for (const char* name : {"Slide", "Bolt"}) {
        if (const GunPart* part = model.FindPart(name)) {
            tracks.push_back(PartMove(*part, {{length * 0.85f, {}, {}},
                                              {length * 0.92f, {0, 0, -0.04f}, {}},
                                              {length, {}, {}}}));
        }
    }
    return MakeClip("Reload" + std::to_string(index + 1), length, std::move(tracks));
}

std::string ClipName(const char* what, int index) {
    return what + std::to_string(index + 1);
}

// --- shot templates ----------------------------------------------------------------------------

using Template = std::shared_ptr<engine::TemplateObject>;

SceneObject* AddMesh(engine::Scene& store, SceneObject* parent, const char* name,
                     const char* meshPath) {
    SceneObject* object = store.Create(name, parent);
    object->AddComponent<engine::MeshRenderer>()->meshPath = meshPath;
    return object;
}

// A shot's effects are made and destroyed twenty times a second in held fire, and an object
// costs more to make and destroy than a component: those whose mesh needs no pose of its own
// carry it on their root, added last as a child's would have come after the root's parts.
void AddOwnMesh(SceneObject& object, const char* meshPath) {
    object.AddComponent<engine::MeshRenderer>()->meshPath = meshPath;
}

// A suppressor takes most of the fire out of a shot; a bow's release has none.
enum class Flash { Full, Suppressed, None };

Flash FlashOf(const game::GunEntry& entry) {
    if (entry.name == "Crossbow") return Flash::None;
    return entry.name.find("Suppressed") != std::string_view::npos ? Flash::Suppressed
                                                                   : Flash::Full;
}

// Each gun's flash is sized by the gun: every view brings the muzzle to the same distance from the
// lens, so a flash of one size would swamp a pistol's view and vanish beside a minigun. Along the
// line of fire it stays short, so that it flashes behind the screen's glass, not through it.
Template MuzzleFlashTemplate(Flash flash, float gunLength) {
    auto t = std::make_shared<engine::TemplateObject>("MuzzleFlash");
    // The firing code clones a fire effect on every shot; the bow's is an empty one.
    t->Root()->AddComponent<game::TimedEffect>()->lifeTime = 0.08f;
    if (flash != Flash::None) {
        const float across = std::clamp(gunLength * 0.35f, 0.15f, 0.45f) *
                             (flash == Flash::Suppressed ? 0.3f : 1.0f);
        t->Root()->GetTransform().SetLocalScale(glm::vec3(across, across, across * 0.4f));
        AddOwnMesh(*t->Root(), MUZZLE_FLASH_MESH);
    }
    return t;
}

Template HitEffectTemplate() {
    auto t = std::make_shared<engine::TemplateObject>("HitEffect");
    auto* life = t->Root()->AddComponent<game::TimedEffect>();
    life->lifeTime = 0.5f;
    life->fadeTime = 0.3f;
    // On the pane close to the lens, sized like the crack it comes with.
    t->Root()->GetTransform().SetLocalScale(glm::vec3(0.25f));
    AddOwnMesh(*t->Root(), HIT_EFFECT_MESH);
    return t;
}

Template BulletHoleTemplate() {
    auto t = std::make_shared<engine::TemplateObject>("BulletHole");
    // The hole's mesh faces +Z; the root's up axis is turned onto the pane's normal, which faces
    // the gun, so the crack is turned to face the camera behind the pane.
    SceneObject* crack = AddMesh(t->Store(), t->Root(), "Crack", BULLET_HOLE_MESH);
    crack->GetTransform().SetLocalRotation(Pitch(90.0f));
    crack->GetTransform().SetLocalPosition({0.0f, -0.002f, 0.0f});
    // The pane is close to the lens: a small crack there reads as a hole in the screen.
    crack->GetTransform().SetLocalScale(glm::vec3(0.35f));
    // That size is right on a view 0.28 m high at the pane; other lenses scale it to match.
    t->Root()->AddComponent<game::ScreenSized>()->viewHeight = 0.28f;
    auto* life = t->Root()->AddComponent<game::TimedEffect>();
    life->lifeTime = 6.0f;
    life->fadeTime = 2.0f;
    // Holes closer than the pit's radius (4 mm at this scale) are one spot: only the newest
    // crack is drawn there.
    t->Root()->AddComponent<game::StackedHole>()->mergeDistance = 0.004f;
    return t;
}

Template BulletTemplate(float range) {
    auto t = std::make_shared<engine::TemplateObject>("Bullet");
    t->Root()->AddComponent<game::Bullet>();
    auto* flight = t->Root()->AddComponent<game::BulletFlight>();
    flight->speed = 40.0f;
    flight->range = range;
    AddOwnMesh(*t->Root(), BULLET_MESH);
    return t;
}

Template ArrowTemplate(const GunModel& crossbow) {
    auto t = std::make_shared<engine::TemplateObject>("Arrow");
    SceneObject* root = t->Root();
    if (const GunPart* stick = crossbow.FindPart("Stick")) {
        // The bolt's point is the arrow's origin, the shaft trails behind it: it leaves the
        // muzzle where the loaded bolt lay, and stuck in the screen it shows its point with the
        // shaft behind the glass, not its shaft's end up against the lens.
        SceneObject* shaft = t->Store().Create("Shaft", root);
        shaft->GetTransform().SetLocalPosition(-crossbow.muzzle);
        shaft->AddComponent<engine::MeshRenderer>()->mesh = Kept(stick->mesh);
    }
    // Rays pass through arrows so that one stuck in the screen does not shield it from shots.
    root->AddComponent<engine::Collider>(engine::Collider::Capsule(0.01f, 0.4f))->hitByRays = false;
    auto* body = root->AddComponent<engine::RigidBody>();
    body->useGravity = false;
    body->mass = 1.0f;
    body->continuous = true;  // under its thrust it soon moves more than the pane is thick a step
    root->AddComponent<game::arrow>();
    root->AddComponent<game::Bullet>();
    // Stuck arrows go after a while so the pane does not fill up with them.
    root->AddComponent<game::TimedEffect>()->lifeTime = 5.0f;
    return t;
}

Template CasingTemplate() {
    auto t = std::make_shared<engine::TemplateObject>("Casing");
    SceneObject* root = t->Root();
    auto* collider =
        root->AddComponent<engine::Collider>(engine::Collider::Box({0.012f, 0.012f, 0.03f}));
    collider->bounciness = 0.4f;
    collider->hitByRays = false;
    collider->meetsBodies = false;
    auto* body = root->AddComponent<engine::RigidBody>();
    body->mass = 1.0f;
    body->angularDrag = 0.2f;
    root->AddComponent<engine::AudioSource>();
    auto* casing = root->AddComponent<game::shell>();
    const engine::Resources& resources = engine::Resources::Get();
    for (int v = 0; v < CASING_VARIANTS; ++v) {
        if (const engine::AudioClip* clip = resources.LoadClip(CasingClipPath(v)))
            casing->shellsounds.push_back(clip);
    }
    AddOwnMesh(*root, CASING_MESH);
    return t;
}

struct Templates {
    Template hit = HitEffectTemplate();
    Template hole = BulletHoleTemplate();
    Template bullet = BulletTemplate(FAR_DISTANCE + 3.0f);
    Template casing = CasingTemplate();
};

// --- guns ----------------------------------------------------------------------------------------

void AddReload(SceneObject& gunObject, const GunModel& model, int index, const GunSpec& spec,
               std::vector<SceneObject*>& cartridges) {
    auto* reload = gunObject.AddComponent<game::Reload>();
    reload->SetEnabled(false);  // the reload press switches it on
    std::vector<engine::PartTrack> tilt;
    std::vector<engine::PartTrack> load;
    if (const GunPart* body = model.FindPart("Body")) {
        tilt.push_back(
            PartMove(*body, {{0.0f, {}, {}}, {STAGE_START, {0, 0.02f, 0}, Roll(-35.0f)}}));
        load.push_back(
            PartMove(*body, {{0.0f, {0, 0.02f, 0}, Roll(-35.0f)},
                             {STAGE_ROUND * 0.5f, {0, 0.0f, 0}, Roll(-38.0f) * Pitch(-4.0f)},
                             {STAGE_ROUND, {0, 0.02f, 0}, Roll(-35.0f)}}));
    }
    std::vector<engine::PartTrack> back;
    if (const GunPart* body = model.FindPart("Body")) {
        back.push_back(
            PartMove(*body, {{0.0f, {0, 0.02f, 0}, Roll(-35.0f)}, {STAGE_FINISH, {}, {}}}));
    }
    if (const GunPart* pump = model.FindPart("Pump")) {
        back.push_back(PartMove(
            *pump,
            {{0.0f, {}, {}}, {STAGE_FINISH * 0.5f, {0, 0, -0.08f}, {}}, {STAGE_FINISH, {}, {}}}));
    }
    reload->idle = MakeClip(ClipName("Idle", index), 0.1f);
    reload->start = MakeClip(ClipName("ReloadStart", index), STAGE_START, std::move(tilt));
    // The loading clip repeats through its stage, one repetition per round.
    reload->reloading = MakeClip(ClipName("Reloading", index), STAGE_ROUND, std::move(load), true);
    reload->finished = MakeClip(ClipName("ReloadFinish", index), STAGE_FINISH, std::move(back));
    const engine::Resources& resources = engine::Resources::Get();
    const bool revolver = spec.loading == Loading::Revolver;
    reload->reloadingAudio = resources.LoadClip(ReloadClipPath(ReloadSound::ShellIn));
    reload->finishedAudio = resources.LoadClip(
        ReloadClipPath(revolver ? ReloadSound::CylinderClose : ReloadSound::Slide));
    reload->isRevolver = revolver;
    for (SceneObject* c : cartridges)
        reload->bullets.push_back(c->GetRef());
    auto* anim = gunObject.GetComponent<engine::AnimationPlayer>();
    for (const ClipRef& clip : {reload->idle, reload->start, reload->reloading, reload->finished}) {
        anim->AddClip(clip);
    }
}

SceneObject* BuildGun(engine::Scene& scene, SceneObject* holder, int index,
                      const Templates& shots) {
    const GunModel& model = AllGunModels()[static_cast<size_t>(index)];
    const GunSpec& spec = GUN_SPECS[index];
    const game::GunEntry& entry = game::GunCatalogue()[static_cast<size_t>(index)];
    SceneObject* gun = scene.Create(std::string(entry.name), holder);
    // Only the current gun is active, so the object tagged "Player" is always the one on show.
    gun->SetTag("Player");

    std::vector<SceneObject*> cartridges;
    for (const GunPart& part : model.parts) {
        SceneObject* object = scene.Create(part.name, gun);
        object->GetTransform().SetLocalPosition(part.pivot);
        object->AddComponent<engine::MeshRenderer>()->mesh = Kept(part.mesh);
        if (part.name.starts_with("Cartridge")) cartridges.push_back(object);
        if (part.name == "Stick") object->SetTag("Stick");
        if (part.name == "Barrel" && index == game::MINIGUN_INDEX) {
            object->AddComponent<game::MinigunBarrel>()->SetEnabled(false);
        }
    }
    SceneObject* muzzle = scene.Create("FiringPosition", gun);
    muzzle->SetTag("FiringPosition");
    muzzle->GetTransform().SetLocalPosition(model.muzzle);
    muzzle->GetTransform().SetLocalRotation(TurnZOnto(model.muzzleForward));
    SceneObject* ejector = scene.Create("ShellEject", gun);
    ejector->SetTag("ShellEject");
    ejector->GetTransform().SetLocalPosition(model.shellEject);
    // Out to the side and a little up, so casings arc before they fall.
    ejector->GetTransform().SetLocalRotation(TurnZOnto(model.ejectForward + glm::vec3(0, 0.6f, 0)));

    auto* anim = gun->AddComponent<engine::AnimationPlayer>();
    const ClipRef idle = MakeClip(ClipName("Idle", index), 0.1f);
    const ClipRef fire = FireClip(model, index, spec);
    const ClipRef reload = ReloadClip(model, index, spec.reloadLength);
    for (const ClipRef& clip : {idle, fire, reload})
        anim->AddClip(clip);
    anim->clip = idle;
    gun->AddComponent<engine::AudioSource>();

    const engine::Resources& resources = engine::Resources::Get();
    auto* player = gun->AddComponent<game::Player>();
    player->FireEffect = MuzzleFlashTemplate(FlashOf(entry), model.length);
    player->HitEffect = shots.hit;
    player->BulletHole = shots.hole;
    player->Bullet = shots.bullet;
    player->shell = shots.casing;
    player->idleAnim = idle;
    player->fireAnim = fire;
    player->reloadAnim = reload;
    player->fireAudio = resources.LoadClip(ShotClipPathForGun(index));
    player->reloadAudio = resources.LoadClip(ReloadClipPath(ReloadSound::MagazineIn));
    player->screenHitAudio = resources.LoadClip(SCREEN_HIT_CLIP);
    player->single = spec.single;
    player->semi = spec.semi;
    player->burst = spec.burst;
    player->semiRate = spec.semiRate;
    player->burstRate = spec.burstRate;
    player->chamber = spec.chamber;
    player->hasShells = spec.hasShells;
    player->shellOutForce = 100.0f;
    // The pane the shots meet is just in front of the lens: the hit shows on the crack itself.
    player->hitLift = 0.01f;
    player->hitSpread = 0.008f;
    if (entry.name == "Crossbow") {
        player->isCrossbow = true;
        player->Bullet = ArrowTemplate(model);
        player->reloadAudio = resources.LoadClip(ReloadClipPath(ReloadSound::BoltLatch));
    }
    gun->AddComponent<game::Ammo>();
    if (spec.loading != Loading::Quick) AddReload(*gun, model, index, spec, cartridges);
    return gun;
}

// --- cameras and range ---------------------------------------------------------------------------

SceneObject* Camera(engine::Scene& scene, const char* name, float distance, const ViewLens& lens,
                    bool active) {
    SceneObject* object = scene.Create(name);
    object->SetTag(engine::Camera::MAIN_CAMERA_TAG);
    // Facing the guns, which point back along -Z at it.
    object->GetTransform().SetLocalPosition({0.0f, 0.05f, -distance});
    auto* camera = object->AddComponent<engine::Camera>();
    camera->nearClip = 0.05f;
    camera->fieldOfView = 50.0f;
    object->AddComponent<engine::Collider>(
        engine::Collider::Box({6.0f, 6.0f, 0.02f}, {0.0f, 0.0f, lens.paneDistance}));
    object->AddComponent<engine::AudioSource>();
    object->SetActive(active);
    return object;
}

// --- heads-up display ----------------------------------------------------------------------------

// The card at the top of the firing view: the gun's name and a line of what it is.
void BuildGunCard(GamePlayBuild& build, SceneObject* hud) {
    engine::Scene& scene = build.scene;
    using engine::UiAnchors;
    SceneObject* card = scene.Create("GunCard", hud);
    card->AddComponent<engine::RectLayout>(
        UiAnchors::At({0.5f, 1.0f}, {660.0f, 80.0f}, {0.0f, -50.0f}));
    auto* plate = card->AddComponent<engine::Image>();
    plate->SetSprite(PANEL_SPRITE);
    plate->takesTouches = false;
    SceneObject* name =
        AddLabel(scene, card, "Name", UiAnchors::At({0.5f, 1.0f}, {640.0f, 40.0f}, {0.0f, -24.0f}),
                 "", 30, {0.96f, 0.70f, 0.20f, 1.0f});
    SceneObject* line =
        AddLabel(scene, card, "Detail", UiAnchors::At({0.5f, 0.0f}, {640.0f, 30.0f}, {0.0f, 19.0f}),
                 "", 19, {0.88f, 0.89f, 0.91f, 1.0f});
    auto* shows = card->AddComponent<game::GunCard>();
    shows->title = name->GetRef();
    shows->details = line->GetRef();
    for (std::string_view kind : GUN_KINDS)
        shows->kinds.emplace_back(kind);
}

void BuildHudControls(GamePlayBuild& build, SceneObject* hud, game::GunHandler& rack) {
    engine::Scene& scene = build.scene;
    using engine::UiAnchors;
    const glm::vec2 bottomRight{1.0f, 0.0f};
    const glm::vec2 bottomLeft{0.0f, 0.0f};

    SceneObject* fire = AddControl(scene, hud, "FireButton",
                                   UiAnchors::At(bottomRight, {190.0f, 190.0f}, {-150.0f, 200.0f}),
                                   build.dispatcher);
    auto* handler = fire->AddComponent<game::ButtonHandler>();
    auto* fireButton = fire->GetComponent<engine::Button>();
    fireButton->Bind(engine::ButtonEvent::PointerDown, *handler, "OnPointerDown");
    fireButton->Bind(engine::ButtonEvent::PointerUp, *handler, "OnPointerUp");

    SceneObject* reload = AddControl(
        scene, hud, "ReloadButton", UiAnchors::At(bottomRight, {190.0f, 190.0f}, {-150.0f, 200.0f}),
        build.dispatcher, "RELOAD");
    if (SceneObject* word = reload->FindChild("Text")) {
        if (auto* text = word->GetComponent<engine::Text>()) text->fontSize = 34;
    }
    reload->SetActive(false);

    AddControl(scene, hud, "SingleSemiButton",
               UiAnchors::At(bottomRight, {190.0f, 64.0f}, {-150.0f, 350.0f}), build.dispatcher,
               "SINGLE");

    // The counter sits by the fire button with the round icons running off to its left from the
    // first round, so the lit ones are always next to it whatever the magazine holds.
    SceneObject* holder = scene.Create("BulletHolder", hud);
    holder->AddComponent<engine::RectLayout>(
        UiAnchors::At(bottomRight, COUNTER_ROW, COUNTER_ROW_CENTRE));
    SceneObject* counter = AddLabel(scene, holder, "Ammo",
                                    UiAnchors::At({1.0f, 0.5f}, {110.0f, 50.0f}, {-55.0f, 0.0f}),
                                    "x 0", 34, COUNTER_COLOUR);
    counter->GetComponent<engine::Text>()->alignment = engine::TextAlign::Right;
    std::vector<engine::Ref<SceneObject>> icons;
    for (int k = 0; k < MAX_ICONS; ++k) {
        SceneObject* icon = scene.Create("Round" + std::to_string(k + 1), holder);
        const float x = -132.0f - static_cast<float>(k) * 26.0f;
        icon->AddComponent<engine::RectLayout>(
            UiAnchors::At({1.0f, 0.5f}, {18.0f, 44.0f}, {x, 0.0f}));
        auto* image = icon->AddComponent<engine::Image>();
        image->SetSprite(ROUND_ICON_SPRITE);
        image->takesTouches = false;
        icon->SetActive(false);
        icons.push_back(icon->GetRef());
    }
    // The guns share the one row, so every gun lists all of it: a gun that listed only the icons
    // its own magazine lights would, on clearing, leave lit the ones a bigger gun lit before it.
    for (auto& gunRef : rack.guns)
        gunRef.Get()->GetComponent<game::Ammo>()->AmmoList = icons;
    // With the magazine empty the counter's row goes with the firing controls; the count stays in
    // view in the same place, beside the reload button.
    SceneObject* emptyCount = AddLabel(
        scene, reload, "Count",
        UiAnchors::At({0.0f, 0.0f}, {110.0f, 50.0f}, {-65.0f, COUNTER_ROW_CENTRE.y - 105.0f}),
        "x 0", 34, EMPTY_COLOUR);
    emptyCount->GetComponent<engine::Text>()->alignment = engine::TextAlign::Right;
    emptyCount->AddComponent<game::TextMirror>()->source = counter->GetRef();
    BuildGunCard(build, hud);

    struct RotateControl {
        const char* name;
        glm::vec2 offset;
        const char* down;
        const char* up;
    };
    constexpr RotateControl rotates[] = {
        {"RotateLeftButton", {110.0f, 360.0f}, "OnPointerDownRotateLeft", "OnPointerUpRotateLeft"},
        {"RotateRightButton",
         {250.0f, 360.0f},
         "OnPointerDownRotateRight",
         "OnPointerUpRotateRight"},
    };
    for (const RotateControl& r : rotates) {
        SceneObject* control = AddControl(
            scene, hud, r.name, UiAnchors::At(bottomLeft, {110.0f, 110.0f}, r.offset), nullptr);
        auto* button = control->GetComponent<engine::Button>();
        button->Bind(engine::ButtonEvent::PointerDown, rack, r.down);
        button->Bind(engine::ButtonEvent::PointerUp, rack, r.up);
    }
    AddControl(scene, hud, "PreviousGunButton",
               UiAnchors::At({0.0f, 0.5f}, {110.0f, 110.0f}, {80.0f, 170.0f}), build.dispatcher);
    AddControl(scene, hud, "NextGunButton",
               UiAnchors::At({1.0f, 0.5f}, {110.0f, 110.0f}, {-80.0f, 170.0f}), build.dispatcher);
    AddControl(scene, hud, "BackButton",
               UiAnchors::At({0.0f, 1.0f}, {200.0f, 70.0f}, {130.0f, -60.0f}), build.dispatcher,
               "BACK");

    SceneObject* stick = scene.Create("Joystick", hud);
    stick->AddComponent<engine::RectLayout>(
        UiAnchors::At(bottomLeft, {220.0f, 220.0f}, {180.0f, 160.0f}));
    auto* pad = stick->AddComponent<engine::Image>();
    pad->SetSprite(JOYSTICK_SPRITE);
    SceneObject* knob = scene.Create("Knob", stick);
    knob->AddComponent<engine::RectLayout>(UiAnchors::At({0.5f, 0.5f}, {90.0f, 90.0f}));
    auto* knobImage = knob->AddComponent<engine::Image>();
    knobImage->SetSprite(JOYSTICK_KNOB_SPRITE);
    knobImage->takesTouches = false;
    stick->AddComponent<engine::Joystick>()->knob = knob->GetRef();
}

}  // namespace

void BuildGamePlayWeapons(GamePlayBuild& build) {
    engine::Scene& scene = build.scene;

    // The three viewing cameras, unless another part of the scene made them already.
    SceneObject* close = scene.Find("CloseCamera");
    if (close == nullptr) {
        close = Camera(scene, "CloseCamera", CLOSE_DISTANCE, CLOSE_LENS, false);
        Camera(scene, "MediumCamera", MEDIUM_DISTANCE, MEDIUM_LENS, true);
        Camera(scene, "FarCamera", FAR_DISTANCE, FAR_LENS, false);
    }
    SceneObject* holder = scene.Find("GunHolder");
    if (holder == nullptr) {
        holder = scene.Create("GunHolder");
        // The guns fire along their +Z; turned round, they point at the cameras.
        holder->GetTransform().SetLocalRotation(
            glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
    }
    if (build.dispatcher != nullptr) {
        build.dispatcher->GunHolder = holder->GetRef();
        if (build.dispatcher->CloseCamera.IsEmpty())
            build.dispatcher->CloseCamera = close->GetRef();
        if (build.dispatcher->MediumCamera.IsEmpty()) {
            build.dispatcher->MediumCamera = scene.Find("MediumCamera")->GetRef();
        }
        if (build.dispatcher->FarCamera.IsEmpty())
            build.dispatcher->FarCamera = scene.Find("FarCamera")->GetRef();
    }

    // A floor under the guns for the casings to land and rattle on. Casings are not swept along
    // their motion, so it is a metre deep (its top where it always was): the fastest casing
    // travels a few centimetres a step and can never get past its middle.
    SceneObject* floor = scene.Create("Floor");
    floor->GetTransform().SetLocalPosition({0.0f, -0.45f, 0.0f});
    floor
        ->AddComponent<engine::Collider>(engine::Collider::Box(
            {8.0f, FLOOR_DEPTH, 8.0f}, {0.0f, 0.05f - FLOOR_DEPTH * 0.5f, 0.0f}))
        ->bounciness = 0.3f;

    SceneObject* rackObject = scene.Create("GameObject");
    auto* rack = rackObject->AddComponent<game::GunHandler>();
    const Templates shots;
    for (int i = 0; i < game::GUN_COUNT; ++i)
        rack->guns.push_back(BuildGun(scene, holder, i, shots)->GetRef());

    SceneObject* hud = scene.Find("HudPanel");
    if (hud == nullptr && build.canvas != nullptr)
        hud = AddPanel(scene, build.canvas, "HudPanel", glm::vec4(0.0f));
    if (hud != nullptr) BuildHudControls(build, hud, *rack);
}

}  // namespace content
