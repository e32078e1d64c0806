/*
 * Models seventeen guns from boxes, round solids and cut-out outlines, in metres, with +Z towards
 * the muzzle, +Y up and -X on the gun's right. Each gun has a function that fills a Draft: fixed
 * geometry goes into the "Body" part, and pieces that move or come off get a part of their own
 * with a pivot. Finish then centres the gun and moves each part's vertices into the frame of its
 * pivot. BuildGunModel picks a function by index, and AllGunModels keeps one finished copy of each
 * gun.
 */
#include "content/assets/GunModels.h"

#include <cmath>
#include <deque>
#include <initializer_list>
#include <string>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"

namespace content {
namespace {

using engine::MeshData;

// Colours are handed over with each piece and stored with its geometry, so a single part can mix
// steel, wood and polymer in one mesh.
const glm::vec4 BLUED_STEEL{0.13f, 0.14f, 0.16f, 1.0f};
const glm::vec4 GUN_METAL{0.28f, 0.29f, 0.31f, 1.0f};
const glm::vec4 BRIGHT_STEEL{0.64f, 0.65f, 0.68f, 1.0f};
const glm::vec4 BLACK_POLYMER{0.07f, 0.07f, 0.08f, 1.0f};
const glm::vec4 OLIVE_POLYMER{0.30f, 0.33f, 0.21f, 1.0f};
const glm::vec4 TAN_POLYMER{0.62f, 0.52f, 0.36f, 1.0f};
const glm::vec4 WOOD{0.52f, 0.29f, 0.13f, 1.0f};
const glm::vec4 DARK_WOOD{0.31f, 0.17f, 0.08f, 1.0f};
const glm::vec4 BRASS{0.80f, 0.62f, 0.22f, 1.0f};
const glm::vec4 COPPER{0.72f, 0.42f, 0.22f, 1.0f};
const glm::vec4 LENS{0.12f, 0.22f, 0.36f, 1.0f};
const glm::vec4 STRING{0.86f, 0.83f, 0.74f, 1.0f};
// Near-black for holes. Most openings are not cut out but shown by a thin dark disc or patch that
// stands slightly proud of the surface; if it were flush, the two faces would flicker against each
// other.
const glm::vec4 BORE{0.02f, 0.02f, 0.02f, 1.0f};
const glm::vec4 FLETCH{0.85f, 0.18f, 0.10f, 1.0f};

// Sides of round parts: enough to read as round at arm's length, few enough to keep guns cheap.
constexpr int ROUND = 12;
// For wide or prominent round parts such as scopes, suppressors and drums, where twelve sides
// would show corners.
constexpr int FINE = 20;

/// Placement: translate to `at`, then turn by yaw (about Y), pitch (about X), roll (about Z).
/// A positive pitch swings a downward part's lower end backwards, like a raked grip.
glm::mat4 Place(glm::vec3 at, float pitchDeg = 0.0f, float yawDeg = 0.0f, float rollDeg = 0.0f) {
    // Each call multiplies on the right, so a vertex meets the turns in reverse order: roll first,
    // then pitch, then yaw, and the move last. The piece therefore turns about its own centre, not
    // about the gun's origin. Swapping these lines changes every piece that is turned.
    glm::mat4 m = glm::translate(glm::mat4{1.0f}, at);
    m = glm::rotate(m, glm::radians(yawDeg), glm::vec3{0.0f, 1.0f, 0.0f});
    m = glm::rotate(m, glm::radians(pitchDeg), glm::vec3{1.0f, 0.0f, 0.0f});
    return glm::rotate(m, glm::radians(rollDeg), glm::vec3{0.0f, 0.0f, 1.0f});
}

enum class Axis { X, Y, Z };

/// The builders make round shapes along Z; this lays them along another axis.
glm::mat4 Along(glm::vec3 at, Axis axis) {
    // The builders' +Z end goes to +X for Axis::X and to +Y for Axis::Y. That matters for pieces
    // whose two ends differ, such as a taper: its front radius ends up on the positive side.
    switch (axis) {
        case Axis::X:
            return Place(at, 0.0f, 90.0f);
        case Axis::Y:
            return Place(at, -90.0f);
        case Axis::Z:
            break;
    }
    return Place(at);
}

/// Lays the builders' Z axis from `from` to `to`, centred between them.
glm::mat4 Between(glm::vec3 from, glm::vec3 to) {
    // The two points must differ, or there is no direction to normalize.
    const glm::vec3 z = glm::normalize(to - from);
    // The helper vector must not be parallel to the bar, because the cross product below would
    // vanish. A bar within about 8 degrees of vertical therefore takes X as its helper instead of
    // Y.
    const glm::vec3 up = std::abs(z.y) > 0.99f ? glm::vec3{1.0f, 0.0f, 0.0f} : glm::vec3{0, 1, 0};
    const glm::vec3 x = glm::normalize(glm::cross(up, z));
    // In this order the three axes form a right-handed frame, so the piece is turned but not
    // mirrored and its faces keep their winding.
    const glm::vec3 y = glm::cross(z, x);
    return glm::mat4{glm::vec4{x, 0.0f}, glm::vec4{y, 0.0f}, glm::vec4{z, 0.0f},
                     glm::vec4{(from + to) * 0.5f, 1.0f}};
}

/// Geometry of one part, written in model space.
class Shape {
  public:
    // The other calls end up here, each adding its piece to the one mesh. They return the shape
    // itself so that pieces can be chained after gun.Part(...).
    Shape& Add(const MeshData& piece, const glm::mat4& at) {
        engine::AppendTransformed(mesh, piece, at);
        return *this;
    }
    // The size is the full width, height and length along X, Y and Z before turning, with the
    // centre as the fixed point of the turn.
    Shape& Box(glm::vec3 center, glm::vec3 size, glm::vec4 color, float pitch = 0.0f,
               float yaw = 0.0f, float roll = 0.0f) {
        return Add(engine::MakeBox(size, color), Place(center, pitch, yaw, roll));
    }
    Shape& Rod(glm::vec3 center, float radius, float length, glm::vec4 color, Axis axis = Axis::Z,
               int sides = ROUND) {
        return Add(engine::MakeCylinder(radius, length, sides, color), Along(center, axis));
    }
    // The back radius belongs to the -Z end and the front radius to the +Z end, so a barrel
    // narrowing towards the muzzle has the larger number first.
    Shape& Taper(glm::vec3 center, float radiusBack, float radiusFront, float length,
                 glm::vec4 color, Axis axis = Axis::Z, int sides = ROUND) {
        return Add(engine::MakeFrustum(radiusBack, radiusFront, length, sides, color),
                   Along(center, axis));
    }
    // A real tube with an open bore, for muzzles that can be looked into. The inner radius has to
    // be smaller than the outer one.
    Shape& Pipe(glm::vec3 center, float outer, float inner, float length, glm::vec4 color,
                int sides = ROUND) {
        return Add(engine::MakeTube(outer, inner, length, sides, color), Along(center, Axis::Z));
    }
    /// Cone pointing forwards (+Z).
    Shape& Cone(glm::vec3 center, float radius, float length, glm::vec4 color, int sides = ROUND) {
        return Add(engine::MakeCone(radius, length, sides, color), Along(center, Axis::Z));
    }
    Shape& Capsule(glm::vec3 center, float radius, float length, glm::vec4 color) {
        return Add(engine::MakeCapsule(radius, length, ROUND, 3, color), Along(center, Axis::Z));
    }
    Shape& Ball(glm::vec3 center, float radius, glm::vec4 color) {
        return Add(engine::MakeSphere(radius, 10, 6, color), Place(center));
    }
    // The axis is the one through the hole: the default faces the opening forwards, as on a ring
    // sight, and Axis::X opens it to the sides.
    Shape& Ring(glm::vec3 center, float ringRadius, float tubeRadius, glm::vec4 color,
                Axis axis = Axis::Z) {
        return Add(engine::MakeTorus(ringRadius, tubeRadius, 16, 6, color), Along(center, axis));
    }
    /// Rod from one point to another, for legs, struts and strings.
    Shape& Strut(glm::vec3 from, glm::vec3 to, float radius, glm::vec4 color, int sides = 8) {
        return Add(engine::MakeCylinder(radius, glm::length(to - from), sides, color),
                   Between(from, to));
    }
    /// Flat bar from one point to another with a (width, height) section.
    Shape& Bar(glm::vec3 from, glm::vec3 to, glm::vec2 section, glm::vec4 color) {
        return Add(engine::MakeBox({section.x, section.y, glm::length(to - from)}, color),
                   Between(from, to));
    }
    /// Side outline as (z, y) points, cut out of a plank `width` thick centred on x: stocks,
    /// grips and receivers get their silhouette from this.
    Shape& Profile(std::initializer_list<glm::vec2> sideOutline, float width, glm::vec4 color,
                   float x = 0.0f) {
        // The yaw of -90 degrees carries the outline's first coordinate onto +Z and leaves the
        // second as height, so a point (-0.05, 0.016) lands at z = -0.05, y = 0.016. The outlines
        // here run in both directions, clockwise for the M79 grip and the other way for the SRS
        // stock, so the extrusion has to take either winding.
        const std::vector<glm::vec2> outline(sideOutline);
        return Add(engine::MakeExtrusion(outline, width, color),
                   Place({x, 0.0f, 0.0f}, 0.0f, -90.0f));
    }
    /// A magazine bent forwards in straight segments, hanging from `top`.
    Shape& CurvedMagazine(glm::vec3 top, int segments, float segmentLength, glm::vec2 section,
                          float startPitch, float pitchStep, glm::vec4 color) {
        // The cursor is the top of the next segment. It moves on by the plain segment length, not
        // the lengthened one, so the overlap does not add to the magazine's overall length.
        glm::vec3 cursor = top;
        for (int k = 0; k < segments; ++k) {
            // Negative angles swing the lower end forwards. With a start of -6 and a step of -8,
            // five segments lean by -6, -14, -22, -30 and -38 degrees, which gives the AK magazine
            // its curve.
            const float pitch = startPitch + pitchStep * static_cast<float>(k);
            const float a = glm::radians(pitch);
            // The direction a box's lower end points to after the same pitch in Place. The two
            // must agree, or the segments would come apart at the joints.
            const glm::vec3 down{0.0f, -std::cos(a), -std::sin(a)};
            // Segments overlap a little so the outer side of each bend has no gap.
            Box(cursor + down * (segmentLength * 0.5f),
                {section.x, segmentLength * 1.08f, section.y}, color, pitch);
            cursor += down * segmentLength;
        }
        return *this;
    }
    /// Telescopic sight along Z: tube, objective bell in front, eyepiece behind, turrets, lenses.
    Shape& Scope(glm::vec3 center, float tubeRadius, float tubeLength, float bellRadius,
                 glm::vec4 color) {
        // The given length is that of the middle tube alone. A tube of 0.25 gets a bell of 0.055
        // and an eyepiece of 0.04, so the whole sight is about 0.35 long, and its centre lies
        // slightly behind the true middle.
        const float half = tubeLength * 0.5f;
        const float bell = tubeLength * 0.22f;
        const float eye = tubeLength * 0.16f;
        Rod(center, tubeRadius, tubeLength, color, Axis::Z, FINE);
        Taper(center + glm::vec3{0, 0, half + bell * 0.5f}, tubeRadius, bellRadius, bell, color,
              Axis::Z, FINE);
        Taper(center - glm::vec3{0, 0, half + eye * 0.5f}, tubeRadius * 1.3f, tubeRadius, eye,
              color, Axis::Z, FINE);
        // The lens is a disc 0.002 thick whose back touches the end of the bell. Centred on the
        // end itself, it would be half buried.
        Rod(center + glm::vec3{0, 0, half + bell + 0.001f}, bellRadius * 0.85f, 0.002f, LENS,
            Axis::Z, FINE);
        Rod(center - glm::vec3{0, 0, half + eye + 0.001f}, tubeRadius * 1.1f, 0.002f, LENS, Axis::Z,
            FINE);
        // Turrets are 0.018 long and centred 0.008 above the tube's surface, so they sink 0.001
        // into it and no gap shows on the rounded side. The second one points to +X, away from the
        // bolt handles on the right.
        Rod(center + glm::vec3{0, tubeRadius + 0.008f, 0}, tubeRadius * 0.6f, 0.018f, color,
            Axis::Y);
        Rod(center + glm::vec3{tubeRadius + 0.008f, 0, 0}, tubeRadius * 0.6f, 0.018f, color,
            Axis::X);
        return *this;
    }
    /// Trigger and a guard looped under it, below the receiver at height y, trigger at z.
    Shape& TriggerGuard(float y, float z, float length, glm::vec4 color) {
        // The guard hangs this far below the receiver. It has a bottom bar and a front post but no
        // rear post, its back end being left open towards the grip.
        const float depth = 0.032f;
        Box({0, y - depth, z}, {0.008f, 0.005f, length}, color);
        Box({0, y - depth * 0.5f, z + length * 0.5f}, {0.008f, depth, 0.005f}, color);
        // The trigger is 0.65 of the depth tall and starts just below the receiver, so its tip
        // stays clear of the bar. The negative pitch brings the tip forwards.
        Box({0, y - depth * 0.45f, z - 0.004f}, {0.005f, depth * 0.65f, 0.006f}, BLACK_POLYMER,
            -12.0f);
        return *this;
    }

    // Vertices stay in model space until Finish moves them. The name is set there too.
    MeshData mesh;
};

// A part before centring. The pivot, given in model space, becomes the part's own origin: the
// point it is placed by and turns about.
struct PartDraft {
    std::string name;
    glm::vec3 pivot;
    Shape shape;
};

/// A gun while it is being written: parts in model space, before centring.
struct Draft {
    // The body is created first so that Body() can rely on the front of the list. Its pivot is the
    // model origin.
    explicit Draft(std::string gunName) : name(std::move(gunName)) { Part("Body", glm::vec3{0}); }

    /// Parts live in a deque so the references handed out stay valid as parts are added.
    Shape& Part(std::string partName, glm::vec3 pivot) {
        // Each call appends a new part, even when the name has been used before, so a builder that
        // wants to go on with a part must keep the reference.
        parts.push_back({std::move(partName), pivot, Shape{}});
        return parts.back().shape;
    }
    Shape& Body() { return parts.front().shape; }

    std::string name;
    std::deque<PartDraft> parts;
    // Model-space point at the front of the bore. Each gun sets it by hand to the end of its
    // foremost barrel piece, so it has to follow when a barrel changes length.
    glm::vec3 muzzle{0.0f};
    // Model-space point where spent cases leave the gun.
    glm::vec3 shellEject{0.0f};
    // Direction of the leaving case, of any length, since Finish normalizes it. The default throws
    // it to the right, a little up and back; guns that eject otherwise replace it.
    glm::vec3 ejectForward{-1.0f, 0.4f, -0.2f};
};

/// Centres the gun on its bounding box and moves every part into its pivot's frame.
GunModel Finish(Draft draft) {
    // The limits start inside out, so the first vertex sets both. The bounds must be taken before
    // the loop below moves vertices, as they are only comparable while still in one shared space.
    glm::vec3 low{1e9f}, high{-1e9f};
    for (const PartDraft& part : draft.parts) {
        for (const engine::Vertex& v : part.shape.mesh.vertices) {
            low = glm::min(low, v.position);
            high = glm::max(high, v.position);
        }
    }
    // On the M79 the grip ends at z = -0.14 and the barrel at 0.35, so the centre lies at 0.105,
    // the length is 0.49 and the muzzle moves from 0.35 to 0.245.
    const glm::vec3 center = (low + high) * 0.5f;
    GunModel model;
    model.name = draft.name;
    for (PartDraft& part : draft.parts) {
        // The mesh is moved out of the draft, not copied, so part.shape is spent after this line.
        // The name is copied and still usable for the mesh's label.
        GunPart out{part.name, std::move(part.shape.mesh), part.pivot - center};
        out.mesh.name = draft.name + " " + part.name;
        // Taking the pivot off here and placing the part at pivot minus centre gives each vertex
        // its old place minus the centre. At rest the gun looks the same wherever the pivots are;
        // they matter only once a part moves.
        for (engine::Vertex& v : out.mesh.vertices)
            v.position -= part.pivot;
        model.parts.push_back(std::move(out));
    }
    // The muzzle and ejection points get the same shift as the geometry, otherwise flashes and
    // cases would appear beside the gun.
    model.muzzle = draft.muzzle - center;
    model.muzzleForward = {0.0f, 0.0f, 1.0f};
    model.shellEject = draft.shellEject - center;
    model.ejectForward = glm::normalize(draft.ejectForward);
    model.length = high.z - low.z;
    return model;
}

// The whole gun is one body with no moving part.
GunModel SawedOffM79() {
    Draft gun{"Sawed Off M79"};
    Shape& body = gun.Body();
    // A fat, short, open-mouthed barrel is what makes a grenade launcher read as one.
    body.Pipe({0, 0, 0.2f}, 0.027f, 0.021f, 0.30f, BLUED_STEEL, FINE);
    // A dark plug at the back of the barrel. Its radius of 0.0215 is just over the bore's 0.021,
    // so no light shows round it.
    body.Rod({0, 0, 0.06f}, 0.0215f, 0.02f, BORE, Axis::Z, FINE);
    body.Box({0, -0.008f, 0.0f}, {0.05f, 0.05f, 0.11f}, GUN_METAL);
    body.Rod({0, -0.024f, 0.05f}, 0.007f, 0.056f, GUN_METAL, Axis::X);
    body.Box({0, -0.036f, 0.14f}, {0.046f, 0.024f, 0.15f}, WOOD);
    body.Profile({{-0.05f, 0.016f},
                  {-0.05f, -0.03f},
                  {-0.09f, -0.13f},
                  {-0.14f, -0.135f},
                  {-0.125f, -0.05f},
                  {-0.13f, 0.0f},
                  {-0.11f, 0.02f}},
                 0.036f, WOOD);
    body.Box({0, 0.036f, 0.11f}, {0.02f, 0.012f, 0.03f}, BLUED_STEEL, -20.0f);
    body.Box({0, 0.032f, 0.335f}, {0.004f, 0.012f, 0.01f}, BLUED_STEEL);
    body.Box({0, 0.02f, -0.045f}, {0.012f, 0.012f, 0.02f}, BLUED_STEEL);
    body.TriggerGuard(-0.033f, -0.02f, 0.05f, BLUED_STEEL);
    gun.muzzle = {0, 0, 0.35f};
    gun.shellEject = {0, 0.01f, 0.05f};
    // Up and mostly backwards, unlike the default sideways throw.
    gun.ejectForward = {0.0f, 0.5f, -1.0f};
    return Finish(std::move(gun));
}

GunModel SrsA1() {
    Draft gun{"SRS A1"};
    Shape& body = gun.Body();
    // Bullpup: the action sits in the stock, behind the grip, so the gun is short for its barrel.
    body.Profile({{-0.30f, 0.05f},
                  {-0.30f, -0.10f},
                  {-0.255f, -0.105f},
                  {-0.22f, -0.045f},
                  {0.24f, -0.045f},
                  {0.24f, 0.035f},
                  {0.05f, 0.045f},
                  {-0.20f, 0.045f},
                  {-0.24f, 0.07f}},
                 0.052f, BLACK_POLYMER);
    body.Box({0, 0.0f, 0.31f}, {0.04f, 0.05f, 0.14f}, GUN_METAL);
    body.Rod({0, 0.01f, 0.51f}, 0.011f, 0.27f, BLUED_STEEL, Axis::Z, ROUND);
    body.Rod({0, 0.01f, 0.665f}, 0.017f, 0.05f, BLUED_STEEL, Axis::Z, ROUND);
    body.Box({0, -0.098f, 0.09f}, {0.03f, 0.1f, 0.042f}, BLACK_POLYMER, 14.0f);
    body.TriggerGuard(-0.045f, 0.13f, 0.06f, BLACK_POLYMER);
    body.Box({0, 0.058f, -0.02f}, {0.02f, 0.03f, 0.02f}, GUN_METAL);
    body.Box({0, 0.058f, 0.17f}, {0.02f, 0.03f, 0.02f}, GUN_METAL);
    body.Scope({0, 0.092f, 0.07f}, 0.016f, 0.25f, 0.024f, BLUED_STEEL);
    body.Box({0, -0.115f, -0.278f}, {0.05f, 0.03f, 0.03f}, BLACK_POLYMER);
    // The pivot lies on the stock's underside at y = -0.045, where the magazine goes in. The box
    // reaches 0.0025 above that, so the joint stays closed.
    gun.Part("Magazine", {0, -0.045f, -0.12f})
        .Box({0, -0.085f, -0.12f}, {0.03f, 0.085f, 0.075f}, GUN_METAL)
        .Box({0, -0.131f, -0.12f}, {0.034f, 0.008f, 0.08f}, BLACK_POLYMER);
    // The pivot sits on the right face of the stock, at half its width of 0.052, with rod and knob
    // reaching outwards from there.
    gun.Part("Bolt", {-0.026f, 0.02f, -0.06f})
        .Rod({-0.04f, 0.02f, -0.06f}, 0.005f, 0.03f, GUN_METAL, Axis::X)
        .Ball({-0.058f, 0.02f, -0.06f}, 0.009f, BLACK_POLYMER);
    gun.muzzle = {0, 0.01f, 0.69f};
    gun.shellEject = {-0.03f, 0.02f, -0.06f};
    return Finish(std::move(gun));
}

GunModel SuppressedAk47() {
    Draft gun{"Suppressed AK 47"};
    Shape& body = gun.Body();
    body.Profile({{-0.20f, 0.022f},
                  {-0.46f, -0.005f},
                  {-0.47f, -0.115f},
                  {-0.43f, -0.12f},
                  {-0.20f, -0.035f}},
                 0.04f, WOOD);
    body.Box({0, -0.003f, 0.0f}, {0.046f, 0.064f, 0.40f}, GUN_METAL);
    body.Rod({0, 0.02f, 0.0f}, 0.021f, 0.38f, GUN_METAL, Axis::Z, ROUND);
    body.Box({0, -0.085f, -0.13f}, {0.03f, 0.1f, 0.038f}, DARK_WOOD, 20.0f);
    body.TriggerGuard(-0.035f, -0.07f, 0.07f, GUN_METAL);
    body.Box({0, -0.01f, 0.29f}, {0.052f, 0.048f, 0.18f}, WOOD);
    body.Rod({0, 0.032f, 0.29f}, 0.016f, 0.18f, WOOD, Axis::Z, ROUND);
    body.Rod({0, 0.0f, 0.44f}, 0.009f, 0.12f, BLUED_STEEL);
    body.Box({0, 0.025f, 0.43f}, {0.02f, 0.03f, 0.03f}, BLUED_STEEL);
    body.Box({0, 0.05f, 0.49f}, {0.018f, 0.03f, 0.012f}, BLUED_STEEL);
    body.Box({0, 0.045f, 0.205f}, {0.026f, 0.014f, 0.05f}, BLUED_STEEL);
    // The suppressor is a fat can with a small bore; the bore shows when the gun faces you.
    body.Pipe({0, 0.0f, 0.61f}, 0.021f, 0.006f, 0.22f, BLACK_POLYMER, FINE);
    body.Box({-0.026f, 0.0f, 0.0f}, {0.006f, 0.014f, 0.09f}, BLUED_STEEL);
    // The pivot and the top of the curve are the same point on the receiver's underside, so moving
    // the part carries the magazine by its mouth.
    gun.Part("Magazine", {0, -0.035f, 0.05f})
        .CurvedMagazine({0, -0.035f, 0.05f}, 5, 0.038f, {0.028f, 0.072f}, -6.0f, -8.0f,
                        BLUED_STEEL);
    gun.Part("Bolt", {-0.024f, 0.016f, 0.11f})
        .Rod({-0.034f, 0.016f, 0.11f}, 0.005f, 0.022f, BLUED_STEEL, Axis::X)
        .Ball({-0.046f, 0.016f, 0.11f}, 0.007f, BLUED_STEEL);
    // The can runs from z = 0.50, where the bare barrel ends, to 0.72, so flash and bullet start
    // at the suppressor's front.
    gun.muzzle = {0, 0.0f, 0.72f};
    gun.shellEject = {-0.03f, 0.015f, 0.06f};
    return Finish(std::move(gun));
}

GunModel Kg99Suppressed() {
    Draft gun{"KG 99 Suppressed"};
    Shape& body = gun.Body();
    body.Box({0, 0.0f, 0.04f}, {0.034f, 0.048f, 0.24f}, BLUED_STEEL);
    body.Box({0, 0.028f, 0.04f}, {0.02f, 0.01f, 0.2f}, BLUED_STEEL);
    body.Rod({0, 0.0f, 0.21f}, 0.016f, 0.10f, BLUED_STEEL);
    for (int band = 0; band < 3; ++band) {
        // Three dark rings at z = 0.18, 0.21 and 0.24 stand in for cooling holes. They are 0.0005
        // wider than the shroud, just enough to show.
        body.Rod({0, 0.0f, 0.18f + 0.03f * static_cast<float>(band)}, 0.0165f, 0.008f, BORE);
    }
    body.Pipe({0, 0.0f, 0.345f}, 0.018f, 0.005f, 0.17f, BLACK_POLYMER, FINE);
    body.Box({0, -0.08f, -0.06f}, {0.03f, 0.1f, 0.036f}, BLACK_POLYMER, 15.0f);
    body.TriggerGuard(-0.024f, -0.005f, 0.06f, BLUED_STEEL);
    body.Ring({0, 0.0f, -0.085f}, 0.012f, 0.003f, BLUED_STEEL, Axis::X);
    body.Box({0, 0.04f, -0.06f}, {0.012f, 0.012f, 0.01f}, BLUED_STEEL);
    // The magazine rides in front of the trigger guard, which is this gun's tell.
    gun.Part("Magazine", {0, -0.024f, 0.075f})
        .Box({0, -0.1f, 0.075f}, {0.022f, 0.15f, 0.034f}, BLUED_STEEL)
        .Box({0, -0.178f, 0.075f}, {0.026f, 0.008f, 0.04f}, BLACK_POLYMER);
    // On this gun the bolt handle is on +X, the left side, while the cases still leave on the
    // right.
    gun.Part("Bolt", {0.017f, 0.012f, 0.11f})
        .Ball({0.026f, 0.012f, 0.11f}, 0.008f, BLACK_POLYMER)
        .Rod({0.02f, 0.012f, 0.11f}, 0.004f, 0.012f, BLUED_STEEL, Axis::X);
    gun.muzzle = {0, 0.0f, 0.43f};
    gun.shellEject = {-0.02f, 0.012f, 0.06f};
    return Finish(std::move(gun));
}

GunModel JackHammer() {
    Draft gun{"Jack Hammer"};
    Shape& body = gun.Body();
    body.Profile({{-0.37f, 0.05f},
                  {-0.37f, -0.09f},
                  {-0.31f, -0.095f},
                  {-0.26f, -0.03f},
                  {0.16f, -0.03f},
                  {0.16f, 0.04f},
                  {-0.30f, 0.05f}},
                 0.06f, OLIVE_POLYMER);
    body.Box({0, 0.095f, -0.07f}, {0.03f, 0.02f, 0.34f}, OLIVE_POLYMER);
    body.Box({0, 0.065f, -0.22f}, {0.026f, 0.04f, 0.03f}, OLIVE_POLYMER);
    body.Box({0, 0.065f, 0.09f}, {0.026f, 0.04f, 0.03f}, OLIVE_POLYMER);
    body.Box({0, 0.112f, 0.085f}, {0.005f, 0.014f, 0.01f}, BLACK_POLYMER);
    body.Rod({0, 0.01f, 0.3f}, 0.014f, 0.30f, BLUED_STEEL);
    body.Rod({0, 0.01f, 0.445f}, 0.018f, 0.02f, BLUED_STEEL);
    body.Box({0, -0.095f, 0.07f}, {0.032f, 0.11f, 0.042f}, OLIVE_POLYMER, 14.0f);
    body.TriggerGuard(-0.03f, 0.115f, 0.055f, OLIVE_POLYMER);
    // The cassette is a revolving drum behind the grip, its axis along the barrel.
    gun.Part("Magazine", {0, -0.03f, -0.165f})
        .Rod({0, -0.045f, -0.165f}, 0.058f, 0.12f, BLACK_POLYMER, Axis::Z, FINE)
        .Rod({0, -0.045f, -0.165f}, 0.061f, 0.015f, OLIVE_POLYMER, Axis::Z, FINE);
    // The fore-end's pivot is its own centre. The barrel in the body runs on inside it, so sliding
    // the part along Z uncovers barrel and not a hole.
    gun.Part("Pump", {0, -0.012f, 0.24f})
        .Box({0, -0.012f, 0.24f}, {0.054f, 0.046f, 0.17f}, BLACK_POLYMER)
        .Box({0, -0.04f, 0.2f}, {0.04f, 0.012f, 0.012f}, BLACK_POLYMER)
        .Box({0, -0.04f, 0.24f}, {0.04f, 0.012f, 0.012f}, BLACK_POLYMER)
        .Box({0, -0.04f, 0.28f}, {0.04f, 0.012f, 0.012f}, BLACK_POLYMER);
    gun.muzzle = {0, 0.01f, 0.455f};
    gun.shellEject = {-0.035f, 0.02f, -0.12f};
    return Finish(std::move(gun));
}

GunModel Mossberg500Cruiser() {
    Draft gun{"Mossberg 500 Cruiser"};
    Shape& body = gun.Body();
    body.Box({0, 0.0f, -0.015f}, {0.042f, 0.07f, 0.17f}, BLUED_STEEL);
    body.Box({0, 0.037f, -0.015f}, {0.03f, 0.006f, 0.15f}, BLUED_STEEL);
    // No stock, only a pistol grip: the short, bare look of this gun.
    body.Profile({{-0.10f, 0.02f},
                  {-0.10f, -0.032f},
                  {-0.16f, -0.145f},
                  {-0.205f, -0.135f},
                  {-0.155f, -0.02f},
                  {-0.145f, 0.03f}},
                 0.034f, BLACK_POLYMER);
    body.Rod({0, 0.017f, 0.33f}, 0.0125f, 0.52f, BLUED_STEEL);
    body.Rod({0, -0.013f, 0.29f}, 0.011f, 0.44f, BLUED_STEEL);
    // A slightly wider cap closes the magazine tube, which ends at z = 0.51, well short of the
    // barrel's end at 0.59.
    body.Rod({0, -0.013f, 0.513f}, 0.013f, 0.01f, GUN_METAL);
    body.Box({0, 0.002f, 0.48f}, {0.012f, 0.034f, 0.012f}, GUN_METAL);
    body.Ball({0, 0.032f, 0.58f}, 0.003f, BRIGHT_STEEL);
    body.TriggerGuard(-0.035f, -0.06f, 0.06f, GUN_METAL);
    // The ejection port is a dark plate centred on the receiver's right face, so half of its 0.003
    // thickness shows.
    body.Box({-0.021f, 0.012f, 0.0f}, {0.003f, 0.024f, 0.07f}, BORE);
    // The pivot shares its height with the magazine tube, y = -0.013, so the pump wraps the tube
    // and slides along it. The narrow collars are a little larger than the grip and read as
    // ridges.
    gun.Part("Pump", {0, -0.013f, 0.22f})
        .Box({0, -0.013f, 0.22f}, {0.05f, 0.046f, 0.17f}, BLACK_POLYMER)
        .Box({0, -0.013f, 0.15f}, {0.056f, 0.05f, 0.012f}, BLACK_POLYMER)
        .Box({0, -0.013f, 0.2f}, {0.054f, 0.05f, 0.008f}, BLACK_POLYMER)
        .Box({0, -0.013f, 0.24f}, {0.054f, 0.05f, 0.008f}, BLACK_POLYMER);
    gun.muzzle = {0, 0.017f, 0.59f};
    gun.shellEject = {-0.024f, 0.012f, 0.0f};
    return Finish(std::move(gun));
}

GunModel CobrayStriker() {
    Draft gun{"Cobray Striker"};
    Shape& body = gun.Body();
    body.Box({0, 0.02f, -0.05f}, {0.04f, 0.08f, 0.13f}, BLUED_STEEL);
    body.Rod({0, 0.04f, 0.33f}, 0.012f, 0.34f, BLUED_STEEL);
    body.Rod({0, 0.05f, 0.26f}, 0.016f, 0.12f, GUN_METAL);
    body.Box({0, -0.02f, 0.33f}, {0.026f, 0.09f, 0.03f}, BLACK_POLYMER, -8.0f);
    body.Box({0, -0.085f, -0.07f}, {0.03f, 0.1f, 0.04f}, BLACK_POLYMER, 12.0f);
    body.TriggerGuard(-0.02f, -0.03f, 0.05f, BLUED_STEEL);
    // Folded stock lying over the top, butt plate forward.
    body.Rod({0.014f, 0.072f, 0.08f}, 0.004f, 0.3f, BLUED_STEEL, Axis::Z, 8);
    body.Rod({-0.014f, 0.072f, 0.08f}, 0.004f, 0.3f, BLUED_STEEL, Axis::Z, 8);
    body.Box({0, 0.075f, 0.235f}, {0.04f, 0.05f, 0.01f}, BLACK_POLYMER);
    body.Box({0, 0.072f, -0.075f}, {0.034f, 0.01f, 0.012f}, BLUED_STEEL);
    // The big twelve-round drum in front of the grip turns a chamber per shot.
    Shape& drum = gun.Part("Cylinder", {0, -0.02f, 0.09f});
    // The drum is centred on its part's pivot in x and y, so a turn about Z spins it in place.
    drum.Rod({0, -0.02f, 0.09f}, 0.085f, 0.11f, GUN_METAL, Axis::Z, 24);
    drum.Rod({0, -0.02f, 0.15f}, 0.03f, 0.012f, BLUED_STEEL, Axis::Z, ROUND);
    drum.Box({0, -0.02f, 0.16f}, {0.04f, 0.008f, 0.01f}, BLUED_STEEL);
    for (int chamber = 0; chamber < 12; ++chamber) {
        // Chambers are 30 degrees apart on a circle of 0.06. Chamber 3 stands at 90 degrees, at
        // height -0.02 + 0.06 = 0.04, exactly the barrel's height, so after each 30-degree step a
        // mouth lines up with the bore again.
        const float angle = glm::radians(30.0f * static_cast<float>(chamber));
        drum.Rod({0.06f * std::cos(angle), -0.02f + 0.06f * std::sin(angle), 0.1455f}, 0.011f,
                 0.002f, BORE, Axis::Z, 8);
    }
    gun.muzzle = {0, 0.04f, 0.5f};
    gun.shellEject = {-0.022f, 0.04f, -0.02f};
    return Finish(std::move(gun));
}

GunModel Magnum500() {
    Draft gun{"500 Magnum"};
    Shape& body = gun.Body();
    constexpr float AXIS_Y = 0.012f;
    constexpr float CYLINDER_HALF = 0.032f;
    body.Box({0, 0.046f, 0.01f}, {0.03f, 0.012f, 0.13f}, BRIGHT_STEEL);
    body.Box({0, -0.027f, 0.0f}, {0.03f, 0.014f, 0.11f}, BRIGHT_STEEL);
    body.Box({0, 0.012f, -0.044f}, {0.034f, 0.08f, 0.014f}, BRIGHT_STEEL);
    body.Box({0, 0.012f, 0.046f}, {0.03f, 0.07f, 0.016f}, BRIGHT_STEEL);
    body.Rod({0, 0.026f, 0.15f}, 0.012f, 0.2f, BRIGHT_STEEL, Axis::Z, ROUND);
    body.Box({0, 0.007f, 0.15f}, {0.022f, 0.022f, 0.2f}, BRIGHT_STEEL);
    body.Box({0, 0.04f, 0.15f}, {0.01f, 0.008f, 0.2f}, BRIGHT_STEEL);
    body.Box({0, 0.022f, 0.255f}, {0.032f, 0.048f, 0.02f}, BRIGHT_STEEL);
    body.Rod({0, 0.026f, 0.2652f}, 0.007f, 0.001f, BORE);
    body.Box({0, 0.052f, 0.245f}, {0.005f, 0.012f, 0.016f}, BLACK_POLYMER);
    body.Box({0, 0.052f, -0.035f}, {0.022f, 0.01f, 0.014f}, BLACK_POLYMER);
    body.Box({0, 0.043f, -0.06f}, {0.01f, 0.016f, 0.024f}, BRIGHT_STEEL, 35.0f);
    body.Profile({{-0.04f, -0.02f},
                  {-0.055f, -0.045f},
                  {-0.065f, -0.135f},
                  {-0.11f, -0.14f},
                  {-0.105f, -0.05f},
                  {-0.075f, 0.01f},
                  {-0.05f, 0.012f}},
                 0.036f, BLACK_POLYMER);
    body.TriggerGuard(-0.034f, 0.0f, 0.05f, BRIGHT_STEEL);
    // Six chambers on a circle: dark mouths when empty, brass rims and bullet noses when loaded.
    constexpr float CHAMBER_RING = 0.018f;
    // The pivot lies on the cylinder's axis. The reference is used again in the loop below while
    // cartridge parts are being added, which works only because the deque leaves existing elements
    // where they are.
    Shape& cylinder = gun.Part("Cylinder", {0, AXIS_Y, 0});
    // The cylinder spans z from -0.032 to 0.032, between the rear plate at -0.037 and the front of
    // the frame at 0.038. A longer one would cut into the frame.
    cylinder.Rod({0, AXIS_Y, 0}, 0.03f, 2.0f * CYLINDER_HALF, BRIGHT_STEEL, Axis::Z, 24);
    for (int chamber = 0; chamber < 6; ++chamber) {
        // Chamber 0 is at the top and the numbers go on in steps of 60 degrees, which puts chamber
        // 3 at the bottom.
        const float angle = glm::radians(90.0f + 60.0f * static_cast<float>(chamber));
        const glm::vec3 mouth{CHAMBER_RING * std::cos(angle),
                              AXIS_Y + CHAMBER_RING * std::sin(angle), 0.0f};
        cylinder.Rod(mouth + glm::vec3{0, 0, CYLINDER_HALF + 0.0004f}, 0.0072f, 0.001f, BORE,
                     Axis::Z, 10);
        cylinder.Rod(mouth - glm::vec3{0, 0, CYLINDER_HALF + 0.0004f}, 0.0072f, 0.001f, BORE,
                     Axis::Z, 10);
        const glm::vec3 seat = mouth - glm::vec3{0, 0, CYLINDER_HALF};
        // Each round is a part of its own, "Cartridge0" to "Cartridge5", so it can be shown or
        // hidden alone. Its pivot is the chamber's centre on the rear face. The rim, wider than
        // the dark disc there, covers it, and the nose ends at z = 0.034, 0.002 beyond the front
        // face, so it shows in the dark mouth.
        gun.Part("Cartridge" + std::to_string(chamber), seat)
            .Rod(seat + glm::vec3{0, 0, 0.026f}, 0.0066f, 0.054f, BRASS, Axis::Z, 10)
            .Rod(seat + glm::vec3{0, 0, -0.0025f}, 0.0078f, 0.003f, BRASS, Axis::Z, 10)
            .Taper(seat + glm::vec3{0, 0, 0.0595f}, 0.0062f, 0.0035f, 0.013f, COPPER, Axis::Z, 10);
    }
    gun.muzzle = {0, 0.026f, 0.266f};
    gun.shellEject = {-0.035f, AXIS_Y, 0.0f};
    gun.ejectForward = {-1.0f, 0.0f, -0.5f};
    return Finish(std::move(gun));
}

GunModel WalterP22() {
    Draft gun{"Walter P22"};
    Shape& body = gun.Body();
    body.Box({0, -0.021f, 0.015f}, {0.022f, 0.016f, 0.135f}, BLACK_POLYMER);
    body.Box({0, -0.068f, -0.045f}, {0.027f, 0.08f, 0.046f}, BLACK_POLYMER, 15.0f);
    body.TriggerGuard(-0.029f, 0.01f, 0.05f, BLACK_POLYMER);
    // The long-barrelled model: its slide runs well past the frame.
    body.Rod({0, 0.004f, 0.1165f}, 0.0055f, 0.005f, BLUED_STEEL);
    body.Rod({0, 0.004f, 0.1195f}, 0.0025f, 0.001f, BORE);
    // Sights and ejection port are pieces of the slide and not of the body, so they travel with
    // it. The barrel stays in the body and shows when the slide goes back.
    gun.Part("Slide", {0, 0.0f, 0.015f})
        .Box({0, 0.0f, 0.0225f}, {0.024f, 0.03f, 0.185f}, GUN_METAL)
        .Box({0, 0.018f, 0.108f}, {0.004f, 0.006f, 0.006f}, BLACK_POLYMER)
        .Box({0, 0.018f, -0.063f}, {0.018f, 0.006f, 0.006f}, BLACK_POLYMER)
        .Box({-0.0125f, 0.004f, 0.02f}, {0.002f, 0.012f, 0.03f}, BORE);
    // The magazine leans by the same 15 degrees as the grip round it, so only its base plate shows
    // below.
    gun.Part("Magazine", {0, -0.03f, -0.04f})
        .Box({0, -0.066f, -0.05f}, {0.018f, 0.072f, 0.03f}, GUN_METAL, 15.0f)
        .Box({0, -0.108f, -0.06f}, {0.026f, 0.008f, 0.046f}, BLACK_POLYMER, 15.0f);
    gun.muzzle = {0, 0.004f, 0.12f};
    gun.shellEject = {-0.013f, 0.006f, 0.02f};
    return Finish(std::move(gun));
}

GunModel Pdr() {
    Draft gun{"PDR"};
    Shape& body = gun.Body();
    body.Profile({{-0.20f, 0.035f},
                  {-0.20f, -0.085f},
                  {-0.15f, -0.085f},
                  {-0.12f, -0.03f},
                  {0.12f, -0.03f},
                  {0.14f, -0.07f},
                  {0.17f, -0.07f},
                  {0.19f, -0.025f},
                  {0.20f, 0.03f},
                  {-0.12f, 0.04f}},
                 0.05f, TAN_POLYMER);
    body.Box({0, 0.048f, 0.03f}, {0.022f, 0.012f, 0.28f}, BLACK_POLYMER);
    // Eight ribs, 0.035 apart from z = -0.09 to 0.155, stay within the rail under them, which runs
    // from -0.11 to 0.17.
    for (int rib = 0; rib < 8; ++rib) {
        body.Box({0, 0.056f, -0.09f + 0.035f * static_cast<float>(rib)}, {0.024f, 0.005f, 0.01f},
                 BLACK_POLYMER);
    }
    body.Rod({0, 0.01f, 0.23f}, 0.009f, 0.07f, BLUED_STEEL);
    body.Rod({0, 0.01f, 0.28f}, 0.013f, 0.04f, BLACK_POLYMER);
    body.Box({0, -0.085f, 0.06f}, {0.03f, 0.1f, 0.04f}, TAN_POLYMER, 10.0f);
    body.TriggerGuard(-0.03f, 0.09f, 0.05f, TAN_POLYMER);
    gun.Part("Magazine", {0, -0.03f, -0.06f})
        .Box({0, -0.085f, -0.06f}, {0.026f, 0.12f, 0.05f}, BLACK_POLYMER, 5.0f);
    gun.Part("Bolt", {0, 0.045f, -0.11f})
        .Box({0, 0.045f, -0.115f}, {0.05f, 0.012f, 0.012f}, BLACK_POLYMER);
    gun.muzzle = {0, 0.01f, 0.30f};
    gun.shellEject = {-0.026f, 0.015f, -0.05f};
    return Finish(std::move(gun));
}

GunModel GatlinMinigun() {
    Draft gun{"Gatlin Minigun"};
    Shape& body = gun.Body();
    body.Rod({0, 0.0f, 0.06f}, 0.062f, 0.28f, GUN_METAL, Axis::Z, FINE);
    body.Box({0, 0.0f, -0.13f}, {0.12f, 0.12f, 0.1f}, BLUED_STEEL);
    body.Rod({0.07f, 0.045f, 0.0f}, 0.028f, 0.16f, BLACK_POLYMER, Axis::Z, ROUND);
    body.Box({0, 0.1f, 0.04f}, {0.02f, 0.015f, 0.22f}, BLACK_POLYMER);
    body.Box({0, 0.078f, -0.05f}, {0.016f, 0.035f, 0.016f}, BLACK_POLYMER);
    body.Box({0, 0.078f, 0.13f}, {0.016f, 0.035f, 0.016f}, BLACK_POLYMER);
    // Spade grips at the back: two upright handles and a thumb bar between them.
    for (const float side : {-1.0f, 1.0f}) {
        body.Box({side * 0.05f, 0.0f, -0.2f}, {0.012f, 0.012f, 0.06f}, BLUED_STEEL);
        body.Rod({side * 0.07f, 0.0f, -0.23f}, 0.013f, 0.14f, BLACK_POLYMER, Axis::Y);
    }
    body.Box({0, 0.02f, -0.225f}, {0.09f, 0.012f, 0.008f}, BLUED_STEEL);
    // Feed chute bending down from the right side to the belt box.
    body.Bar({-0.06f, -0.02f, 0.02f}, {-0.11f, -0.1f, -0.02f}, {0.04f, 0.03f}, OLIVE_POLYMER);
    body.Bar({-0.11f, -0.1f, -0.02f}, {-0.13f, -0.18f, -0.06f}, {0.04f, 0.03f}, OLIVE_POLYMER);
    body.Box({-0.13f, -0.24f, -0.07f}, {0.1f, 0.11f, 0.16f}, OLIVE_POLYMER);
    // The cluster spins about its own axis, so it is built centred on it.
    constexpr float CLUSTER_BACK = 0.2f;
    constexpr float BARREL_LENGTH = 0.66f;
    // The pivot is on the spin axis at z = 0.2, where the housing ends, so the cluster turns in
    // place with its back against the housing.
    Shape& cluster = gun.Part("Barrel", {0, 0, CLUSTER_BACK});
    const float middle = CLUSTER_BACK + BARREL_LENGTH * 0.5f;
    cluster.Rod({0, 0, middle}, 0.012f, BARREL_LENGTH, BLUED_STEEL, Axis::Z, 8);
    for (int barrel = 0; barrel < 6; ++barrel) {
        const float angle = glm::radians(60.0f * static_cast<float>(barrel));
        // Six barrels, 60 degrees apart, at 0.032 from the axis. Their outer sides reach 0.0425,
        // which the clamps below enclose with a radius of 0.046.
        const glm::vec2 at = 0.032f * glm::vec2{std::cos(angle), std::sin(angle)};
        cluster.Pipe({at, middle}, 0.0105f, 0.005f, BARREL_LENGTH, BRIGHT_STEEL, 10);
    }
    // Distances from the back of the cluster, so these sit at z = 0.45, 0.72 and 0.83 in the gun.
    for (const float clamp : {0.25f, 0.52f, 0.63f}) {
        cluster.Rod({0, 0, CLUSTER_BACK + clamp}, 0.046f, 0.018f, BLUED_STEEL, Axis::Z, FINE);
    }
    // The point lies on the axis of the cluster and not in one of the barrels, so it holds still
    // while they spin.
    gun.muzzle = {0, 0, CLUSTER_BACK + BARREL_LENGTH};
    gun.shellEject = {0.0f, -0.06f, 0.05f};
    // Down and slightly to the left, away from the belt box on the right.
    gun.ejectForward = {0.3f, -1.0f, -0.1f};
    return Finish(std::move(gun));
}

GunModel M64c() {
    Draft gun{"M64C"};
    Shape& body = gun.Body();
    body.Box({0, 0.0f, -0.015f}, {0.034f, 0.05f, 0.23f}, BLUED_STEEL);
    body.Box({0, -0.035f, -0.02f}, {0.032f, 0.035f, 0.13f}, BLUED_STEEL);
    // Carry handle on top with the rear sight in it.
    body.Box({0, 0.062f, -0.06f}, {0.016f, 0.014f, 0.13f}, BLUED_STEEL);
    body.Box({0, 0.042f, -0.115f}, {0.014f, 0.03f, 0.02f}, BLUED_STEEL);
    body.Box({0, 0.042f, 0.0f}, {0.014f, 0.03f, 0.02f}, BLUED_STEEL);
    body.Rod({0, 0.005f, 0.2f}, 0.022f, 0.2f, BLACK_POLYMER, Axis::Z, ROUND);
    body.Rod({0, 0.005f, 0.103f}, 0.025f, 0.01f, BLUED_STEEL, Axis::Z, ROUND);
    body.Rod({0, 0.005f, 0.38f}, 0.008f, 0.16f, BLUED_STEEL);
    body.Rod({0, 0.005f, 0.475f}, 0.011f, 0.05f, BLUED_STEEL);
    body.Box({0, 0.035f, 0.31f}, {0.014f, 0.06f, 0.016f}, BLUED_STEEL, 10.0f);
    body.Rod({0, 0.0f, -0.24f}, 0.015f, 0.22f, BLUED_STEEL);
    body.Profile(
        {{-0.30f, 0.03f}, {-0.38f, 0.03f}, {-0.38f, -0.09f}, {-0.35f, -0.09f}, {-0.28f, -0.025f}},
        0.04f, BLACK_POLYMER);
    body.Box({0, -0.09f, -0.075f}, {0.03f, 0.09f, 0.036f}, BLACK_POLYMER, 20.0f);
    body.TriggerGuard(-0.05f, -0.04f, 0.05f, BLUED_STEEL);
    // Three segments leaning by -3, -9 and -15 degrees give a gentler curve than the AK's.
    gun.Part("Magazine", {0, -0.05f, 0.02f})
        .CurvedMagazine({0, -0.05f, 0.02f}, 3, 0.045f, {0.024f, 0.06f}, -3.0f, -6.0f, BLUED_STEEL);
    gun.Part("Bolt", {0, 0.02f, -0.13f})
        .Box({0, 0.02f, -0.135f}, {0.03f, 0.008f, 0.012f}, BLUED_STEEL);
    gun.muzzle = {0, 0.005f, 0.5f};
    gun.shellEject = {-0.018f, 0.01f, -0.02f};
    return Finish(std::move(gun));
}

GunModel Crossbow() {
    Draft gun{"Crossbow"};
    Shape& body = gun.Body();
    constexpr float RAIL_Y = 0.03f;
    body.Profile({{-0.40f, 0.03f},
                  {-0.40f, -0.10f},
                  {-0.35f, -0.115f},
                  {-0.16f, -0.045f},
                  {-0.13f, -0.11f},
                  {-0.08f, -0.11f},
                  {-0.07f, -0.02f},
                  {0.05f, -0.02f},
                  {0.05f, 0.03f}},
                 0.04f, DARK_WOOD);
    body.Box({0, RAIL_Y, 0.16f}, {0.03f, 0.022f, 0.5f}, BLUED_STEEL);
    body.Box({0, 0.0f, 0.2f}, {0.04f, 0.03f, 0.2f}, BLACK_POLYMER);
    body.Box({0, RAIL_Y, 0.39f}, {0.08f, 0.05f, 0.04f}, BLACK_POLYMER);
    body.Box({0, -0.005f, -0.01f}, {0.036f, 0.03f, 0.05f}, BLUED_STEEL);
    body.TriggerGuard(-0.02f, -0.04f, 0.05f, BLUED_STEEL);
    body.Scope({0, 0.085f, 0.0f}, 0.014f, 0.14f, 0.02f, BLACK_POLYMER);
    body.Box({0, 0.06f, -0.03f}, {0.012f, 0.03f, 0.014f}, BLACK_POLYMER);
    body.Box({0, 0.06f, 0.04f}, {0.012f, 0.03f, 0.014f}, BLACK_POLYMER);
    body.Bar({-0.03f, -0.01f, 0.41f}, {-0.03f, -0.01f, 0.46f}, {0.008f, 0.008f}, BLUED_STEEL);
    body.Bar({0.03f, -0.01f, 0.41f}, {0.03f, -0.01f, 0.46f}, {0.008f, 0.008f}, BLUED_STEEL);
    body.Bar({-0.034f, -0.01f, 0.46f}, {0.034f, -0.01f, 0.46f}, {0.008f, 0.008f}, BLUED_STEEL);
    // Limbs swept back from the riser, with cams at the tips and the string drawn to the latch.
    for (const float side : {-1.0f, 1.0f}) {
        // Each side is built from the same numbers with x mirrored. The limb goes from the riser
        // outwards and back, from z = 0.395 at the root to 0.31 at the tip.
        const glm::vec3 root{side * 0.04f, RAIL_Y, 0.395f};
        const glm::vec3 bend{side * 0.2f, RAIL_Y, 0.37f};
        const glm::vec3 tip{side * 0.31f, RAIL_Y, 0.31f};
        body.Bar(root, bend, {0.045f, 0.014f}, BLACK_POLYMER);
        body.Bar(bend, tip, {0.04f, 0.012f}, BLACK_POLYMER);
        body.Rod(tip, 0.02f, 0.012f, BLUED_STEEL, Axis::Y, ROUND);
        // Both halves of the string meet at z = 0.02, where the back of the bolt rests. They
        // belong to the body, so the string stays drawn when the "Stick" part is moved or hidden.
        body.Strut(tip, {0.0f, RAIL_Y + 0.013f, 0.02f}, 0.0018f, STRING, 6);
    }
    constexpr float STICK_BACK = 0.02f;
    constexpr float STICK_LENGTH = 0.44f;
    constexpr float STICK_Y = RAIL_Y + 0.016f;
    // The shaft runs from z = 0.02 to 0.46 and the head on to 0.49, which is also the muzzle
    // point. Changing the shaft's length moves head, pivot and muzzle together, as they all derive
    // from it.
    gun.Part("Stick", {0, STICK_Y, STICK_BACK + STICK_LENGTH * 0.5f})
        .Rod({0, STICK_Y, STICK_BACK + STICK_LENGTH * 0.5f}, 0.004f, STICK_LENGTH, BRIGHT_STEEL,
             Axis::Z, 8)
        .Cone({0, STICK_Y, STICK_BACK + STICK_LENGTH + 0.015f}, 0.007f, 0.03f, BLUED_STEEL)
        .Box({0, STICK_Y + 0.008f, STICK_BACK + 0.03f}, {0.001f, 0.012f, 0.04f}, FLETCH)
        .Box({0.007f, STICK_Y - 0.004f, STICK_BACK + 0.03f}, {0.001f, 0.012f, 0.04f}, FLETCH, 0, 0,
             120.0f)
        .Box({-0.007f, STICK_Y - 0.004f, STICK_BACK + 0.03f}, {0.001f, 0.012f, 0.04f}, FLETCH, 0, 0,
             -120.0f);
    gun.muzzle = {0, STICK_Y, STICK_BACK + STICK_LENGTH + 0.03f};
    gun.shellEject = {0, RAIL_Y, 0.1f};
    gun.ejectForward = {0.0f, 1.0f, 0.0f};
    return Finish(std::move(gun));
}

GunModel DesertEagle9mm() {
    Draft gun{"Desert Eagle 9mm"};
    Shape& body = gun.Body();
    // The long fixed barrel with its flat front and top rib is the recognisable part.
    body.Profile({{0.055f, 0.022f},
                  {0.175f, 0.022f},
                  {0.175f, -0.006f},
                  {0.15f, -0.022f},
                  {0.055f, -0.022f}},
                 0.032f, BRIGHT_STEEL);
    body.Box({0, 0.026f, 0.115f}, {0.01f, 0.008f, 0.12f}, BRIGHT_STEEL);
    body.Rod({0, 0.006f, 0.1755f}, 0.006f, 0.001f, BORE);
    body.Box({0, -0.036f, 0.03f}, {0.03f, 0.022f, 0.16f}, BLACK_POLYMER);
    body.Box({0, -0.085f, -0.04f}, {0.032f, 0.09f, 0.052f}, BLACK_POLYMER, 16.0f);
    body.TriggerGuard(-0.047f, 0.035f, 0.06f, BLACK_POLYMER);
    body.Box({0, 0.018f, -0.088f}, {0.012f, 0.018f, 0.014f}, BLUED_STEEL, 30.0f);
    // The slide ends at z = 0.06, just over the back of the fixed barrel at 0.055, so the seam is
    // closed at rest. Moving back, it leaves the barrel standing.
    gun.Part("Slide", {0, 0.002f, -0.01f})
        .Box({0, 0.002f, -0.01f}, {0.034f, 0.044f, 0.14f}, BRIGHT_STEEL)
        .Box({0, 0.028f, -0.07f}, {0.02f, 0.008f, 0.01f}, BLACK_POLYMER)
        .Box({-0.0175f, 0.005f, 0.01f}, {0.002f, 0.016f, 0.04f}, BORE);
    // Magazine and base plate lean by 16 degrees, like the grip they sit in.
    gun.Part("Magazine", {0, -0.047f, -0.035f})
        .Box({0, -0.09f, -0.05f}, {0.022f, 0.08f, 0.04f}, GUN_METAL, 16.0f)
        .Box({0, -0.132f, -0.062f}, {0.034f, 0.01f, 0.056f}, BLACK_POLYMER, 16.0f);
    gun.muzzle = {0, 0.006f, 0.176f};
    gun.shellEject = {-0.018f, 0.01f, 0.01f};
    return Finish(std::move(gun));
}

GunModel Mg42() {
    Draft gun{"MG 42"};
    Shape& body = gun.Body();
    body.Box({0, 0.0f, -0.03f}, {0.05f, 0.07f, 0.34f}, BLUED_STEEL);
    body.Box({0, 0.042f, -0.06f}, {0.054f, 0.016f, 0.2f}, BLUED_STEEL);
    // Perforated barrel jacket: the row of cooling slots and the big side opening.
    body.Rod({0, 0.01f, 0.38f}, 0.023f, 0.48f, BLUED_STEEL, Axis::Z, FINE);
    for (int slot = 0; slot < 6; ++slot) {
        // Slots lie 0.06 apart from z = 0.19 to 0.49, all on the jacket, which runs from 0.14 to
        // 0.62. The patches have to stand out past the curved surface to be seen.
        const float z = 0.19f + 0.06f * static_cast<float>(slot);
        for (const float side : {-1.0f, 1.0f}) {
            body.Box({side * 0.0205f, 0.017f, z}, {0.006f, 0.01f, 0.035f}, BORE);
        }
        body.Box({0, 0.031f, z}, {0.01f, 0.004f, 0.035f}, BORE);
    }
    body.Box({-0.021f, 0.006f, 0.27f}, {0.006f, 0.022f, 0.12f}, BORE);
    body.Taper({0, 0.01f, 0.645f}, 0.023f, 0.017f, 0.05f, BLUED_STEEL, Axis::Z, ROUND);
    body.Pipe({0, 0.01f, 0.685f}, 0.012f, 0.005f, 0.03f, BLUED_STEEL, ROUND);
    body.Box({0, 0.05f, 0.6f}, {0.006f, 0.03f, 0.01f}, BLUED_STEEL);
    body.Box({0, 0.06f, 0.06f}, {0.02f, 0.02f, 0.02f}, BLUED_STEEL);
    body.Profile(
        {{-0.2f, 0.03f}, {-0.56f, -0.005f}, {-0.565f, -0.115f}, {-0.53f, -0.12f}, {-0.2f, -0.035f}},
        0.045f, DARK_WOOD);
    body.Box({0, -0.085f, -0.13f}, {0.03f, 0.1f, 0.04f}, DARK_WOOD, 18.0f);
    body.TriggerGuard(-0.035f, -0.08f, 0.06f, BLUED_STEEL);
    for (const float side : {-1.0f, 1.0f}) {
        body.Strut({side * 0.01f, -0.01f, 0.56f}, {side * 0.07f, -0.21f, 0.62f}, 0.0045f,
                   BLUED_STEEL);
        body.Box({side * 0.072f, -0.215f, 0.622f}, {0.014f, 0.006f, 0.03f}, BLUED_STEEL);
    }
    // A short length of belt hanging from the feed on the left.
    for (int round = 0; round < 5; ++round) {
        // Each round hangs 0.02 lower and 0.004 further back than the one before, so the fifth is
        // at y = -0.09, z = -0.036. The belt is a piece of the body and does not move.
        const glm::vec3 link{0.04f, -0.01f - 0.02f * static_cast<float>(round),
                             -0.02f - 0.004f * static_cast<float>(round)};
        body.Rod(link, 0.0055f, 0.05f, BRASS, Axis::Z, 8);
        body.Cone(link + glm::vec3{0, 0, 0.035f}, 0.0045f, 0.02f, COPPER);
        body.Box(link + glm::vec3{0, 0, -0.01f}, {0.014f, 0.016f, 0.006f}, GUN_METAL);
    }
    // The handle's pivot is on the right face of the receiver, half of its 0.05 width from the
    // middle.
    gun.Part("Bolt", {-0.025f, 0.0f, 0.05f})
        .Rod({-0.04f, 0.0f, 0.05f}, 0.005f, 0.03f, BLUED_STEEL, Axis::X)
        .Box({-0.055f, 0.0f, 0.05f}, {0.006f, 0.022f, 0.012f}, BLUED_STEEL);
    gun.muzzle = {0, 0.01f, 0.70f};
    gun.shellEject = {0.0f, -0.035f, 0.0f};
    // Cases drop out underneath with a slight backward lean, from a point on the receiver's lower
    // face.
    gun.ejectForward = {0.0f, -1.0f, -0.1f};
    return Finish(std::move(gun));
}

GunModel SubMachineGun() {
    Draft gun{"Sub Machine Gun"};
    Shape& body = gun.Body();
    body.Rod({0, 0.0f, 0.02f}, 0.022f, 0.28f, BLUED_STEEL, Axis::Z, ROUND);
    body.Box({0, -0.025f, -0.04f}, {0.036f, 0.03f, 0.16f}, BLUED_STEEL);
    body.Rod({0, 0.022f, 0.2f}, 0.009f, 0.16f, BLUED_STEEL);
    body.Capsule({0, -0.008f, 0.22f}, 0.023f, 0.13f, BLACK_POLYMER);
    body.Rod({0, 0.0f, 0.3f}, 0.008f, 0.06f, BLUED_STEEL);
    body.Rod({0, 0.0f, 0.325f}, 0.011f, 0.025f, BLUED_STEEL);
    body.Ring({0, 0.048f, 0.27f}, 0.011f, 0.0025f, BLUED_STEEL);
    body.Box({0, 0.035f, 0.27f}, {0.006f, 0.022f, 0.006f}, BLUED_STEEL);
    body.Rod({0, 0.035f, -0.1f}, 0.012f, 0.014f, BLUED_STEEL, Axis::X);
    body.Box({0, -0.085f, -0.07f}, {0.03f, 0.1f, 0.036f}, BLACK_POLYMER, 15.0f);
    body.TriggerGuard(-0.04f, -0.03f, 0.06f, BLACK_POLYMER);
    // Collapsed stock: two rails along the receiver and the butt pad just behind it.
    for (const float side : {-1.0f, 1.0f}) {
        // The rails start 0.01 inside the receiver's back end and finish inside the butt pad, so
        // neither joint shows a gap.
        body.Rod({side * 0.016f, 0.005f, -0.17f}, 0.004f, 0.12f, BLUED_STEEL, Axis::Z, 8);
    }
    body.Box({0, -0.02f, -0.235f}, {0.042f, 0.1f, 0.014f}, BLACK_POLYMER);
    // Four segments leaning by -6, -13, -20 and -27 degrees, hung from the pivot at the receiver's
    // underside.
    gun.Part("Magazine", {0, -0.04f, 0.07f})
        .CurvedMagazine({0, -0.04f, 0.07f}, 4, 0.04f, {0.022f, 0.03f}, -6.0f, -7.0f, BLUED_STEEL);
    gun.Part("Bolt", {0.012f, 0.022f, 0.24f})
        .Rod({0.022f, 0.022f, 0.24f}, 0.004f, 0.03f, BLUED_STEEL, Axis::X, 8)
        .Box({0.022f, 0.022f, 0.24f}, {0.01f, 0.012f, 0.01f}, BLACK_POLYMER);
    gun.muzzle = {0, 0.0f, 0.338f};
    gun.shellEject = {-0.022f, 0.005f, 0.06f};
    return Finish(std::move(gun));
}

GunModel WindRunnerM96() {
    Draft gun{"Wind Runner M96"};
    Shape& body = gun.Body();
    body.Box({0, 0.0f, 0.05f}, {0.05f, 0.06f, 0.3f}, BLUED_STEEL);
    body.Box({0, -0.005f, 0.33f}, {0.056f, 0.062f, 0.26f}, BLACK_POLYMER);
    body.Rod({0, 0.01f, 0.57f}, 0.014f, 0.42f, BLUED_STEEL);
    // Heavy muzzle brake with side ports.
    body.Box({0, 0.01f, 0.815f}, {0.046f, 0.036f, 0.07f}, BLUED_STEEL);
    for (const float side : {-1.0f, 1.0f}) {
        for (const float z : {0.8f, 0.83f}) {
            // The ports stand only 0.0006 out of the brake's side faces, enough to hide the steel
            // behind them.
            body.Box({side * 0.0231f, 0.01f, z}, {0.001f, 0.022f, 0.014f}, BORE);
        }
    }
    // The dark disc covers z from 0.85, the front of the brake, to 0.851, and the muzzle point is
    // set to its front.
    body.Rod({0, 0.01f, 0.8505f}, 0.008f, 0.001f, BORE);
    body.Profile({{-0.1f, 0.03f},
                  {-0.38f, 0.04f},
                  {-0.42f, 0.055f},
                  {-0.435f, -0.125f},
                  {-0.39f, -0.13f},
                  {-0.2f, -0.06f},
                  {-0.1f, -0.03f}},
                 0.046f, BLACK_POLYMER);
    body.Box({0, -0.08f, -0.04f}, {0.032f, 0.1f, 0.042f}, BLACK_POLYMER, 15.0f);
    body.TriggerGuard(-0.03f, 0.0f, 0.06f, BLUED_STEEL);
    body.Scope({0, 0.112f, 0.08f}, 0.02f, 0.34f, 0.032f, BLACK_POLYMER);
    // The mounting rings have an inner radius of 0.02, equal to the sight's tube, and share its
    // height of 0.112. Changing the sight means changing both here. The posts run from the
    // receiver's top up into the lower edge of the rings.
    for (const float z : {-0.01f, 0.17f}) {
        body.Pipe({0, 0.112f, z}, 0.024f, 0.02f, 0.02f, BLUED_STEEL, FINE);
        body.Box({0, 0.06f, z}, {0.02f, 0.06f, 0.016f}, BLUED_STEEL);
    }
    for (const float side : {-1.0f, 1.0f}) {
        body.Strut({side * 0.012f, -0.035f, 0.42f}, {side * 0.08f, -0.25f, 0.5f}, 0.006f,
                   BLUED_STEEL);
        body.Ball({side * 0.081f, -0.253f, 0.501f}, 0.009f, BLACK_POLYMER);
    }
    gun.Part("Magazine", {0, -0.03f, 0.07f})
        .Box({0, -0.075f, 0.07f}, {0.036f, 0.09f, 0.085f}, BLUED_STEEL)
        .Box({0, -0.122f, 0.07f}, {0.04f, 0.008f, 0.09f}, BLACK_POLYMER);
    // The handle reaches out to the right from a pivot on the receiver's face, and its knob is the
    // outermost point.
    gun.Part("Bolt", {-0.025f, 0.015f, -0.05f})
        .Rod({-0.045f, 0.015f, -0.05f}, 0.006f, 0.04f, BLUED_STEEL, Axis::X)
        .Ball({-0.07f, 0.015f, -0.05f}, 0.012f, BLUED_STEEL);
    gun.muzzle = {0, 0.01f, 0.851f};
    gun.shellEject = {-0.03f, 0.02f, 0.0f};
    return Finish(std::move(gun));
}

}  // namespace

// Compares the whole name, capitals included, and returns the first match or null. Not each gun
// has each part: the M79 has only "Body", so callers must check for null. The pointer leads into
// this model's list and dies with it.
const GunPart* GunModel::FindPart(std::string_view partName) const {
    for (const GunPart& part : parts) {
        if (part.name == partName) return &part;
    }
    return nullptr;
}

GunModel BuildGunModel(int index) {
    using Builder = GunModel (*)();
    // The position in this table is the gun's index, so reordering it changes which gun a number
    // means. The seventeen entries must equal GUN_COUNT: a larger count would leave null pointers
    // at the end, which the call below would follow.
    static constexpr Builder BUILDERS[GUN_COUNT] = {
        SawedOffM79,        SrsA1,         SuppressedAk47, Kg99Suppressed, JackHammer,
        Mossberg500Cruiser, CobrayStriker, Magnum500,      WalterP22,      Pdr,
        GatlinMinigun,      M64c,          Crossbow,       DesertEagle9mm, Mg42,
        SubMachineGun,      WindRunnerM96,
    };
    // An index outside the table yields an empty model without parts, not an error, so FindPart on
    // it returns null.
    if (index < 0 || index >= GUN_COUNT) return {};
    return BUILDERS[index]();
}

// Builds the guns on the first call, which therefore takes the time of all of them, and hands out
// the same list afterwards. Entry k is what BuildGunModel(k) returns. The list is constant and
// lives as long as the process, so references into it may be kept.
const std::vector<GunModel>& AllGunModels() {
    static const std::vector<GunModel> MODELS = [] {
        std::vector<GunModel> models;
        for (int index = 0; index < GUN_COUNT; ++index)
            models.push_back(BuildGunModel(index));
        return models;
    }();
    return MODELS;
}

}  // namespace content
