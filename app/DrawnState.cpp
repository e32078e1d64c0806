/*
 * Reads the last frame's draw list back into plain screen data and writes it as the drawn section
 * of the state dump. ReadDrawn takes control names and gun meshes from the live scene, then looks
 * for them in the draw list, so whatever the frame did not draw is left out. Meshes are projected
 * with the frame's own camera, while interface quads are used as they stand, already in screen
 * pixels. The callback reads afresh for each dump and keeps nothing in between.
 */
#include "app/DrawnState.h"

#include "app/StateReport.h"
#include "engine/Json.h"
#include "engine/ui/Joystick.h"
#include "engine/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "game/weapons/GunHandler.h"
#include "game/weapons/Variable.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>

namespace app {
namespace {

// Names the content gives what a shot leaves (mesh names) and the round icons (object names).
constexpr const char* FLASH_MESH = "Muzzle Flash";
constexpr const char* HIT_MESH = "Hit Effect";
constexpr const char* HOLE_MESH = "Bullet Hole";
constexpr const char* BOLT_SOURCE = "Shaft";
constexpr std::string_view ICON_PREFIX = "Round";

/// A world point as the frame's camera puts it on screen; none behind the camera.
std::optional<glm::vec2> ToScreen(const engine::DrawList& frame, const glm::mat4& viewProjection,
                                  glm::vec3 world) {
    const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
    // A w at or below zero lies on or behind the camera plane, where the division would blow up or
    // mirror the point; the small threshold also keeps out near-zero values.
    if (clip.w <= 1e-6f) return std::nullopt;
    const glm::vec2 ndc(clip.x / clip.w, clip.y / clip.w);
    // Maps -1..1 to 0..1 and then to pixels: on an 800 by 600 screen, (0.5, -1) becomes (0.75, 0)
    // and then (600, 0). Nothing is cut here, so a point beyond the edges keeps its off-screen
    // position.
    return (ndc * 0.5f + 0.5f) * glm::vec2(frame.screen);
}

/// Grows over points; Rect() cuts what was gathered to the screen.
struct Bounds {
    // The box starts inside out, so the first point added sets both corners, and low.x stays above
    // high.x only while no point has been added.
    glm::vec2 low{std::numeric_limits<float>::max()};
    glm::vec2 high{std::numeric_limits<float>::lowest()};

    void Add(glm::vec2 p) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    bool Empty() const { return low.x > high.x; }
    std::optional<ScreenRect> Rect(glm::vec2 screen) const {
        if (Empty()) return std::nullopt;
        const glm::vec2 a = glm::clamp(low, glm::vec2(0.0f), screen);
        const glm::vec2 b = glm::clamp(high, glm::vec2(0.0f), screen);
        // A box wholly off screen collapses when clamped: x from 810 to 850 on a screen 800 wide
        // becomes 800 to 800, which counts as not drawn. A box without width or height is dropped
        // too.
        if (b.x <= a.x || b.y <= a.y) return std::nullopt;
        return ScreenRect{a, b - a};
    }
};

void AddMesh(Bounds& bounds, const engine::DrawList& frame, const glm::mat4& viewProjection,
             const engine::DrawMesh& drawn) {
    const glm::mat4 toClip = viewProjection * drawn.model;
    for (const engine::Vertex& v : drawn.mesh->vertices) {
        const glm::vec4 clip = toClip * glm::vec4(v.position, 1.0f);
        // Vertices behind the camera are skipped, not clipped, so a mesh that crosses the camera
        // plane is bounded by its front vertices alone.
        if (clip.w <= 1e-6f) continue;
        bounds.Add((glm::vec2(clip.x, clip.y) / clip.w * 0.5f + 0.5f) * glm::vec2(frame.screen));
    }
}

// Gives null at any missing link: no rack object, no GunHandler on it, no current gun, or a gun
// that is not active in the hierarchy.
const engine::SceneObject* CurrentGun(const engine::World& world) {
    const engine::SceneObject* rackObject = world.Find("GameObject");
    const auto* rack =
        rackObject != nullptr ? rackObject->GetComponent<game::GunHandler>() : nullptr;
    const engine::SceneObject* gun = rack != nullptr ? rack->CurrentGun() : nullptr;
    return gun != nullptr && gun->ActiveInHierarchy() ? gun : nullptr;
}

// Collects the meshes of the whole subtree, inactive children included, since the caller keeps
// only those that also appear in the frame. The raw pointers serve as identities to compare and
// own nothing.
std::set<const engine::MeshData*> MeshesOf(const engine::SceneObject& root) {
    std::set<const engine::MeshData*> meshes;
    std::function<void(const engine::SceneObject&)> walk = [&](const engine::SceneObject& o) {
        if (const auto* renderer = o.GetComponent<engine::MeshRenderer>()) {
            if (const auto mesh = renderer->Resolve()) meshes.insert(mesh.get());
        }
        for (const engine::SceneObject* child : o.Children())
            walk(*child);
    };
    walk(root);
    return meshes;
}

// Walks depth first and appends each name once, in the order met. An inactive object ends its
// branch, so controls below it are not listed.
void ControlNames(const engine::SceneObject& object, std::vector<std::string>& out) {
    if (!object.ActiveInHierarchy()) return;
    const bool control = object.GetComponent<engine::Button>() != nullptr ||
                         object.GetComponent<engine::Joystick>() != nullptr;
    if (control && std::find(out.begin(), out.end(), object.Name()) == out.end()) {
        out.push_back(object.Name());
    }
    for (const engine::SceneObject* child : object.Children())
        ControlNames(*child, out);
}

// Accepts the prefix followed by digits alone: "Round12" passes, while "Round" and "Round1a" do
// not.
bool IsIcon(const std::string& source) {
    if (!source.starts_with(ICON_PREFIX) || source.size() == ICON_PREFIX.size()) return false;
    return std::all_of(source.begin() + static_cast<std::ptrdiff_t>(ICON_PREFIX.size()),
                       source.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Rounds to a tenth of a pixel to keep the dump short and steady: 12.34 becomes 123.4, then 123,
// then 12.3.
double Pixels(float v) {
    return std::round(static_cast<double>(v) * 10.0) / 10.0;
}

void WritePoint(engine::JsonWriter& json, glm::vec2 p) {
    json.BeginObject();
    json.Key("x").Number(Pixels(p.x));
    json.Key("y").Number(Pixels(p.y));
    json.EndObject();
}

void WriteRect(engine::JsonWriter& json, const ScreenRect& r) {
    json.Key("x").Number(Pixels(r.min.x));
    json.Key("y").Number(Pixels(r.min.y));
    json.Key("width").Number(Pixels(r.size.x));
    json.Key("height").Number(Pixels(r.size.y));
}

void WritePoints(engine::JsonWriter& json, const char* key, const std::vector<glm::vec2>& points) {
    json.Key(key).BeginArray();
    for (glm::vec2 p : points)
        WritePoint(json, p);
    json.EndArray();
}

}  // namespace

// The pointer leads into this frame's own vector, so it holds only while the frame lives and its
// controls are unchanged. ReadDrawn lists a name at most once, so the first match is the only one.
const DrawnControl* DrawnFrame::Control(const std::string& name) const {
    for (const DrawnControl& c : controls) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

DrawnFrame ReadDrawn(const engine::World& world) {
    const engine::DrawList& frame = world.LastDrawList();
    DrawnFrame drawn;
    drawn.screen = glm::vec2(frame.screen);
    const glm::mat4 viewProjection = frame.camera.projection * frame.camera.view;

    // Controls: the plate or picture the interface put in the frame under each one's name. A
    // raised plate comes after its shadow, so the last quad of that name is the control itself.
    std::vector<std::string> names;
    for (const engine::SceneObject* root : world.Roots())
        ControlNames(*root, names);
    std::set<std::string> icons;
    for (const std::string& name : names) {
        const engine::DrawPrimitive* plate = nullptr;
        // The front layer is searched second, so a quad there wins over one of the same name
        // behind.
        for (const auto* layer : {&frame.behind, &frame.front}) {
            for (const engine::DrawPrimitive& p : *layer) {
                if (p.kind == engine::DrawPrimitive::Kind::Quad && p.source == name) plate = &p;
            }
        }
        if (plate == nullptr) continue;
        Bounds bounds;
        bounds.Add(plate->min);
        bounds.Add(plate->min + plate->size);
        // A control whose plate lies wholly off screen is left out, and one partly off screen is
        // listed with its visible part.
        if (auto rect = bounds.Rect(drawn.screen)) drawn.controls.push_back({name, *rect});
    }
    for (const engine::DrawPrimitive& p : frame.front) {
        // The set counts distinct names, so an icon made of several primitives still counts once.
        if (IsIcon(p.source)) icons.insert(p.source);
    }
    drawn.icons = static_cast<int>(icons.size());

    // The gun on show: the meshes of its parts as the frame's camera saw them.
    if (const engine::SceneObject* gun = CurrentGun(world)) {
        const std::set<const engine::MeshData*> parts = MeshesOf(*gun);
        Bounds bounds;
        for (const engine::DrawMesh& m : frame.meshes) {
            // Matches by mesh address, the only link used here between a drawn mesh and the gun's
            // parts.
            if (m.mesh != nullptr && parts.contains(m.mesh.get()))
                AddMesh(bounds, frame, viewProjection, m);
        }
        if (auto rect = bounds.Rect(drawn.screen)) {
            DrawnGun shown{gun->Name(), *rect, std::nullopt};
            // The muzzle is looked up only once some of the gun is on screen. Its position comes
            // from the live scene but is projected with the frame's camera, and it may fall
            // outside the screen.
            if (const engine::SceneObject* muzzle = gun->FindDescendant("FiringPosition"))
                shown.muzzle = ToScreen(frame, viewProjection, muzzle->GetTransform().Position());
            drawn.gun = std::move(shown);
        }
    }

    // What shots leave, where each one's origin shows.
    for (const engine::DrawMesh& m : frame.meshes) {
        if (m.mesh == nullptr) continue;
        // Bolts are told by the source name and kept as rectangles. The other effects are told by
        // mesh name and kept as points, so this test comes first and ends the turn.
        if (m.source == BOLT_SOURCE) {
            Bounds bounds;
            AddMesh(bounds, frame, viewProjection, m);
            if (auto rect = bounds.Rect(drawn.screen)) drawn.bolts.push_back(*rect);
            continue;
        }
        std::vector<glm::vec2>* into = m.mesh->name == FLASH_MESH  ? &drawn.flashes
                                       : m.mesh->name == HIT_MESH  ? &drawn.hits
                                       : m.mesh->name == HOLE_MESH ? &drawn.holes
                                                                   : nullptr;
        if (into == nullptr) continue;
        // The fourth column of a model matrix is its translation, which is where the mesh's origin
        // lies in the world.
        if (auto at = ToScreen(frame, viewProjection, glm::vec3(m.model[3]))) into->push_back(*at);
    }
    return drawn;
}

void AddDrawnStateSection() {
    AddStateSection("drawn", [](engine::JsonWriter& json, const engine::World& world) {
        const DrawnFrame drawn = ReadDrawn(world);
        json.BeginObject();
        json.Key("screen").BeginObject();
        json.Key("width").Number(Pixels(drawn.screen.x));
        json.Key("height").Number(Pixels(drawn.screen.y));
        json.EndObject();
        json.Key("controls").BeginArray();
        for (const DrawnControl& c : drawn.controls) {
            json.BeginObject();
            json.Key("name").String(c.name);
            WriteRect(json, c.rect);
            json.EndObject();
        }
        json.EndArray();
        // The key is written even without a gun, with null as its value, so a reader can rely on
        // it; the muzzle inside does the same.
        json.Key("gun");
        if (drawn.gun) {
            json.BeginObject();
            json.Key("name").String(drawn.gun->name);
            WriteRect(json, drawn.gun->rect);
            json.Key("muzzle");
            if (drawn.gun->muzzle) {
                WritePoint(json, *drawn.gun->muzzle);
            } else {
                json.Null();
            }
            json.EndObject();
        } else {
            json.Null();
        }
        json.Key("icons").Int(drawn.icons);
        WritePoints(json, "flashes", drawn.flashes);
        WritePoints(json, "hits", drawn.hits);
        WritePoints(json, "holes", drawn.holes);
        json.Key("bolts").BeginArray();
        for (const ScreenRect& r : drawn.bolts) {
            json.BeginObject();
            WriteRect(json, r);
            json.EndObject();
        }
        json.EndArray();
        json.EndObject();
    });
}

}  // namespace app
