#include "content/Presentation.h"

#include "content/GamePlayScene.h"
#include "content/GunNames.h"
#include "content/GunViews.h"
#include "content/UiBuild.h"
#include "content/assets/GunModels.h"
#include "content/assets/RangeModels.h"
#include "content/assets/SoundSynth.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/ObjectPicture.h"
#include "engine/Resources.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/ui/RawImage.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneLighting.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/presentation/Blink.h"
#include "game/presentation/CameraSwitch.h"
#include "game/presentation/Developer.h"
#include "game/presentation/FadeOut.h"
#include "game/presentation/FiringRange.h"
#include "game/presentation/GameLogo.h"
#include "game/presentation/GamePlay.h"
#include "game/presentation/GunFraming.h"
#include "game/presentation/MainMenu.h"
#include "game/presentation/Rotator.h"
#include "game/presentation/ShowOnEnable.h"
#include "game/presentation/Showcase.h"
#include "game/screens/DynamicButtonClick.h"
#include "game/state/Constant.h"
#include "game/state/ScreenList.h"
#include "game/weapons/GunHandler.h"
#include "game/weapons/Player.h"
#include "game/weapons/Variable.h"

#include <glm/common.hpp>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace content {

namespace {

using engine::RectLayout;
using engine::SceneObject;

std::atomic<bool> developerKeys{false};

constexpr const char* SELECT_CAMERA = "SelectCamera";
constexpr const char* VIEW_CAMERAS[] = {"CloseCamera", "MediumCamera", "FarCamera"};
// The selection camera stands back and below the turntable, so the gun shows in the upper part of
// the screen, clear of the three rows of selection controls along the bottom.
constexpr glm::vec3 SELECT_CAMERA_OFFSET{0.0f, -0.3f, -1.7f};
// The pick box stops this short of the muzzle, so the gun's own shots never start inside it.
constexpr float MUZZLE_CLEARANCE = 0.04f;
constexpr float PICK_BOX_MIN = 0.06f;

// The guns wait on the turntable where a pick flies them, so a picked gun is already in place and
// the firing view is built around that spot: the turntable, the viewing cameras and the floor move
// there together and keep their places to each other.
void MoveFiringRangeToPlayPosition(engine::Scene& scene) {
    const glm::vec3 offset = game::Constant::WeaponPlayPosition;
    for (const char* name : {"GunHolder", "CloseCamera", "MediumCamera", "FarCamera", "Floor"}) {
        if (SceneObject* object = scene.Find(name)) {
            engine::Transform& t = object->GetTransform();
            t.SetLocalPosition(t.LocalPosition() + offset);
        }
    }
}

// A box round the gun's parts that rays meet and bodies pass through (the gun's own casings and
// arrows start inside it).
void AddPickBox(SceneObject& gun, const GunModel& model) {
    glm::vec3 lo(1e9f);
    glm::vec3 hi(-1e9f);
    for (const GunPart& part : model.parts) {
        for (const engine::Vertex& v : part.mesh.vertices) {
            lo = glm::min(lo, part.pivot + v.position);
            hi = glm::max(hi, part.pivot + v.position);
        }
    }
    if (lo.x > hi.x) return;
    if (model.muzzleForward.z > 0.5f) hi.z = std::min(hi.z, model.muzzle.z - MUZZLE_CLEARANCE);
    if (model.muzzleForward.z < -0.5f) lo.z = std::max(lo.z, model.muzzle.z + MUZZLE_CLEARANCE);
    const glm::vec3 size = glm::max(hi - lo, glm::vec3(PICK_BOX_MIN));
    auto* box = gun.AddComponent<engine::Collider>(engine::Collider::Box(size, (lo + hi) * 0.5f));
    box->solid = false;
}

// Each viewing camera gets a pose for every gun, fitted to that gun's mesh through the camera's
// own lens, so whichever one is on shows the gun on show well.
void FitViewingCameras(engine::Scene& scene) {
    SceneObject* holder = scene.Find("GunHolder");
    if (holder == nullptr) return;
    const std::vector<GunModel>& models = AllGunModels();
    const size_t count = std::min(models.size(), holder->Children().size());
    const ViewLens lenses[] = {CLOSE_LENS, MEDIUM_LENS, FAR_LENS};
    for (size_t c = 0; c < std::size(VIEW_CAMERAS); ++c) {
        SceneObject* camera = scene.Find(VIEW_CAMERAS[c]);
        if (camera == nullptr) continue;
        auto* framing = camera->AddComponent<game::GunFraming>();
        framing->widthShare = WIDTH_SHARE;
        framing->heightShare = HEIGHT_SHARE;
        for (size_t i = 0; i < count; ++i) {
            ViewLens lens = lenses[c];
            // A bolt is seen in flight before it sticks in the screen; a bullet is too fast to.
            if (models[i].name == "Crossbow") lens.muzzleGap = 0.25f;
            const GunView view =
                FitGunView(models[i], holder->Children()[i]->GetTransform().LocalToWorld(), lens);
            framing->poses.push_back({view.position, view.rotation, view.extent});
        }
    }
}

/// A mesh that lives as long as the scene's objects need it.
std::shared_ptr<const engine::MeshData> Shared(engine::MeshData mesh) {
    return std::make_shared<const engine::MeshData>(std::move(mesh));
}

// The booth the gun is shown in: its bench's top is the casings' floor, so that they land on what
// the player sees, and it faces the viewing cameras.
void BuildFiringRange(engine::Scene& scene) {
    SceneObject* holder = scene.Find("GunHolder");
    SceneObject* floor = scene.Find("Floor");
    if (holder == nullptr || floor == nullptr) return;
    const std::vector<GunModel>& models = AllGunModels();
    const size_t count = std::min(models.size(), holder->Children().size());
    const auto* ground = floor->GetComponent<engine::Collider>();
    const float benchTop = floor->GetTransform().Position().y +
                           (ground != nullptr ? ground->center.y + ground->size.y * 0.5f : 0.0f);
    // Turned to face the way the viewing cameras look, on the whole.
    glm::vec3 look{0.0f};
    for (const char* name : VIEW_CAMERAS) {
        if (SceneObject* camera = scene.Find(name)) {
            if (const auto* framing = camera->GetComponent<game::GunFraming>()) {
                for (const game::GunFraming::Pose& pose : framing->poses)
                    look += pose.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
            }
        }
    }
    const float yaw = std::atan2(look.x, look.z);
    SceneObject* range = scene.Create("FiringRange");
    const glm::vec3 centre = holder->GetTransform().Position();
    range->GetTransform().SetLocalPosition({centre.x, benchTop, centre.z});
    range->GetTransform().SetLocalRotation(glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
    // Lit like a booth: less light from everywhere, so the lamp's key and the cool fill model the
    // guns, tight highlights on their metal and a rim that lifts dark guns off the wall.
    auto* lighting = range->AddComponent<engine::SceneLighting>();
    lighting->settings.keyColor = {1.05f, 0.98f, 0.88f};
    lighting->settings.fillColor = {0.20f, 0.25f, 0.34f};
    lighting->settings.skyAmbient = {0.20f, 0.22f, 0.26f};
    lighting->settings.groundAmbient = {0.06f, 0.055f, 0.05f};
    lighting->settings.specular = 0.9f;
    lighting->settings.shininess = 60.0f;
    lighting->settings.rim = 0.35f;
    auto* keeper = range->AddComponent<game::FiringRange>();
    keeper->holder = holder->GetRef();
    SceneObject* booth = scene.Create("Booth", range);
    engine::MeshData walls = BuildRangeBooth();
    walls.shine = 0.25f;  // wood, paint and card: matte beside the guns' metal
    booth->AddComponent<engine::MeshRenderer>()->mesh = Shared(std::move(walls));
    SceneObject* lamp = scene.Create("Lamp", booth);
    lamp->AddComponent<engine::MeshRenderer>()->mesh = Shared(BuildRangeLamp());
    booth->SetActive(false);
    keeper->setting = booth->GetRef();
    for (size_t i = 0; i < count; ++i) {
        SceneObject* shadow = scene.Create(std::string(models[i].name) + " Shadow", range);
        // A hair above the bench's mat, so the two never fight over depth.
        shadow->GetTransform().SetLocalPosition({0.0f, 0.007f, 0.0f});
        shadow->AddComponent<engine::MeshRenderer>()->mesh = Shared(BuildContactShadow(models[i]));
        shadow->SetActive(false);
        keeper->shadows.push_back(shadow->GetRef());
    }
}

SceneObject* BuildSelectCamera(engine::Scene& scene) {
    SceneObject* holder = scene.Find("GunHolder");
    SceneObject* camera = scene.Create(SELECT_CAMERA);
    camera->SetTag(engine::Camera::MAIN_CAMERA_TAG);
    const glm::vec3 centre = holder != nullptr ? holder->GetTransform().LocalPosition()
                                               : game::Constant::WeaponPlayPosition;
    camera->GetTransform().SetLocalPosition(centre + SELECT_CAMERA_OFFSET);
    auto* lens = camera->AddComponent<engine::Camera>();
    lens->nearClip = 0.05f;
    lens->fieldOfView = 50.0f;
    // The staged reloads play their sounds on the main camera's source, whichever it is.
    camera->AddComponent<engine::AudioSource>();
    return camera;
}

void BuildPicks(GamePlayBuild& build, SceneObject& selectCamera) {
    engine::Scene& scene = build.scene;
    SceneObject* picker = scene.Create("GamePlay");
    auto* pick = picker->AddComponent<game::GamePlay>();
    pick->SelectCamara = selectCamera.GetComponent<engine::Camera>()->RefAs<engine::Camera>();
    // The firing view's middle distance: most guns are seen from it, and the display switches to
    // the gun's own one as soon as it is entered.
    if (SceneObject* medium = scene.Find("MediumCamera")) {
        if (auto* lens = medium->GetComponent<engine::Camera>())
            pick->MainCamera = lens->RefAs<engine::Camera>();
    }
}

void BuildCameraSwitch(engine::Scene& scene, SceneObject& selectCamera) {
    auto* cameras = scene.Create("CameraSwitch")->AddComponent<game::CameraSwitch>();
    cameras->selectCamera = selectCamera.GetRef();
    for (const char* name : VIEW_CAMERAS) {
        if (SceneObject* camera = scene.Find(name)) {
            cameras->viewCameras.push_back(camera->GetRef());
            // The switch turns the right one on in its first frame.
            camera->SetActive(false);
        }
    }
}

void BuildTurntable(engine::Scene& scene) {
    SceneObject* holder = scene.Find("GunHolder");
    if (holder == nullptr) return;
    holder->AddComponent<game::Rotator>();
    // The guns sit on the turntable in catalogue order, as the models do.
    const std::vector<GunModel>& models = AllGunModels();
    const size_t count = std::min(models.size(), holder->Children().size());
    for (size_t i = 0; i < count; ++i)
        AddPickBox(*holder->Children()[i], models[i]);
}

void BuildSelectionHint(engine::Scene& scene) {
    SceneObject* panel = scene.Find(game::ScreenList::SELECT_WEAPON);
    if (panel == nullptr) return;
    SceneObject* hint = AddLabel(scene, panel, "PickHint",
                                 RectLayout::At({0.5f, 1.0f}, {640.0f, 40.0f}, {0.0f, -60.0f}),
                                 "TAP A WEAPON TO PICK IT", 26, {0.95f, 0.62f, 0.12f, 1.0f});
    hint->AddComponent<game::Blink>()->delay = 0.8f;
}

// Under each card's name: the gun's kind and what its magazine holds, from the gun itself.
void BuildSelectionDetails(engine::Scene& scene) {
    SceneObject* rackObject = scene.Find("GameObject");
    auto* rack = rackObject != nullptr ? rackObject->GetComponent<game::GunHandler>() : nullptr;
    if (rack == nullptr) return;
    for (size_t i = 0; i < rack->guns.size() && i < GUN_KINDS.size(); ++i) {
        SceneObject* card = scene.Find("Weapon" + std::to_string(i + 1));
        SceneObject* detail = card != nullptr ? card->FindChild("Detail") : nullptr;
        auto* text = detail != nullptr ? detail->GetComponent<engine::Text>() : nullptr;
        SceneObject* gun = rack->guns[i].Get();
        auto* player = gun != nullptr ? gun->GetComponent<game::Player>() : nullptr;
        if (text == nullptr || player == nullptr) continue;
        const char* unit = player->isCrossbow ? (player->chamber == 1 ? " bolt" : " bolts")
                                              : (player->chamber == 1 ? " round" : " rounds");
        text->text =
            std::string(GUN_KINDS[i]) + " \u00B7 " + std::to_string(player->chamber) + unit;
    }
}

// On each card, its gun as the turntable holds it, seen from its right side (the muzzle to the
// right), a little from above and in front. Taken once, here: the renderer draws each picture
// into a texture the first time the selection shows it and keeps it.
void BuildSelectionPictures(engine::Scene& scene) {
    SceneObject* rackObject = scene.Find("GameObject");
    auto* rack = rackObject != nullptr ? rackObject->GetComponent<game::GunHandler>() : nullptr;
    if (rack == nullptr) return;
    engine::PictureView view;
    view.from = {-1.0f, 0.28f, 0.3f};
    // Twice the largest a picture is laid out at 720 lines, for a sharp one on larger screens.
    view.maxTexels = {448, 128};
    for (size_t i = 0; i < rack->guns.size(); ++i) {
        SceneObject* card = scene.Find("Weapon" + std::to_string(i + 1));
        SceneObject* picture = card != nullptr ? card->FindChild(SELECTION_PICTURE) : nullptr;
        auto* image = picture != nullptr ? picture->GetComponent<engine::RawImage>() : nullptr;
        const SceneObject* gun = rack->guns[i].Get();
        if (image == nullptr || gun == nullptr) continue;
        image->renderTexture = engine::PictureOf(*gun, view);
    }
}

// "EMPTY" rises and fades above the reload button each time the magazine runs dry.
void BuildEmptyNotice(engine::Scene& scene) {
    SceneObject* hud = scene.Find(game::ScreenList::HUD);
    if (hud == nullptr) return;
    SceneObject* reload = hud->FindChild("ReloadButton");
    if (reload == nullptr) return;
    SceneObject* notice = AddLabel(scene, hud, "EmptyNotice",
                                   RectLayout::At({1.0f, 0.0f}, {240.0f, 60.0f}, {-150.0f, 330.0f}),
                                   "EMPTY", 40, {1.0f, 0.25f, 0.2f, 1.0f});
    auto* fade = notice->AddComponent<game::FadeOut>();
    fade->GoUp = true;
    fade->Speed = 60.0f;
    notice->SetActive(false);
    reload->AddComponent<game::ShowOnEnable>()->target = notice->GetRef();
}

}  // namespace

void SetDeveloperKeys(bool on) {
    developerKeys.store(on);
}

bool DeveloperKeys() {
    return developerKeys.load();
}

void BuildGamePlayPresentation(GamePlayBuild& build) {
    engine::Scene& scene = build.scene;
    MoveFiringRangeToPlayPosition(scene);
    BuildTurntable(scene);
    FitViewingCameras(scene);
    BuildFiringRange(scene);
    SceneObject* selectCamera = BuildSelectCamera(scene);
    BuildPicks(build, *selectCamera);
    auto* showcase = scene.Create("Showcase")->AddComponent<game::Showcase>();
    showcase->selectCamera = selectCamera->GetRef();
    if (SceneObject* holder = scene.Find("GunHolder")) showcase->gunHolder = holder->GetRef();
    if (SceneObject* menu = scene.Find(game::ScreenList::MAIN_MENU))
        menu->AddComponent<game::MainMenu>();
    BuildSelectionHint(scene);
    BuildSelectionDetails(scene);
    BuildSelectionPictures(scene);
    BuildEmptyNotice(scene);
    if (DeveloperKeys()) scene.Create("Developer")->AddComponent<game::Developer>();
    // Last of the section, so that its frame step follows the picks'.
    BuildCameraSwitch(scene, *selectCamera);
}

void BuildBootPresentation(engine::Scene& scene) {
    SceneObject* splash = scene.Find(game::ScreenList::SPLASH);
    if (splash == nullptr) return;
    SceneObject* title = splash->FindChild("Title");
    if (title == nullptr) return;
    auto* sound = title->AddComponent<engine::AudioSource>();
    sound->SetClip(engine::Resources::Get().LoadClip(SPLASH_CLIP));
    // The logo's idle loop, frozen by the logo once its sound is over.
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "LogoIdle";
    clip->length = 1.0;
    clip->loop = true;
    auto* animator = title->AddComponent<engine::AnimationPlayer>();
    animator->clip = clip;
    animator->playAutomatically = true;
    title->AddComponent<game::GameLogo>();
}

}  // namespace content
