#include "content/GunViews.h"

#include "game/presentation/GunFraming.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

namespace content {
namespace {

// The shot's mark must land this far inside the screen's edges (in halves of the screen).
constexpr float HIT_MARGIN = 0.8f;
// Across, the shot's mark must land in the screen's free middle, clear of the controls down both
// sides (in halves of the screen, from its middle; the left side's reach further in).
constexpr float HIT_LEFT = -0.4f;
constexpr float HIT_RIGHT = 0.4f;
// How far from the middle the gun's own edges may reach, to stand off it (halves of the screen).
constexpr float GUN_EDGE = 0.97f;
// The gun sits a little below the screen's middle, clear of the card naming it at the top.
constexpr float RAISE = -0.07f;
constexpr float SMALLEST_AZIMUTH = 10.0f;
constexpr float LARGEST_AZIMUTH = 70.0f;
constexpr float AZIMUTH_STEP = 2.0f;
// The turn seen at the muzzle: enough side to tell the gun by, the muzzle still at the viewer.
constexpr float SMALLEST_TURN = 38.0f;
constexpr float LARGEST_TURN = 62.0f;

struct Frame {
    glm::vec3 forward, right, up;
};

struct Extent {
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f, nearest = 1e9f;
};

// The fit measures every point of the gun some thousands of times: in plain arithmetic, in the
// same order as the vector functions, it costs a debug build a fraction of what they do.
Extent Measure(const std::vector<glm::vec3>& points, glm::vec3 eye, const Frame& f) {
    Extent e;
    const float fx = f.forward.x, fy = f.forward.y, fz = f.forward.z;
    const float rx = f.right.x, ry = f.right.y, rz = f.right.z;
    const float ux = f.up.x, uy = f.up.y, uz = f.up.z;
    for (const glm::vec3& p : points) {
        const float dx = p.x - eye.x, dy = p.y - eye.y, dz = p.z - eye.z;
        const float depth = dx * fx + dy * fy + dz * fz;
        if (depth < e.nearest) e.nearest = depth;
        if (depth <= 1e-4f) continue;
        const float x = (dx * rx + dy * ry + dz * rz) / depth;
        const float y = (dx * ux + dy * uy + dz * uz) / depth;
        if (x < e.left) e.left = x;
        if (x > e.right) e.right = x;
        if (y < e.bottom) e.bottom = y;
        if (y > e.top) e.top = y;
    }
    return e;
}

struct Fit {
    GunView view;
    bool hitsScreen = false;
    float turn = 0.0f;   ///< degrees between the line of fire and the muzzle's line to the eye
    float share = 0.0f;  ///< of the width, on the narrowest screen fitted for
};

Fit FitAt(const std::vector<glm::vec3>& points, glm::vec3 centre, glm::vec3 muzzle,
          glm::vec3 barrel, glm::vec3 left, const ViewLens& lens, float azimuth) {
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    const glm::vec3 flatBarrel = glm::normalize(glm::vec3(barrel.x, 0.0f, barrel.z));
    const glm::vec3 flatLeft = glm::normalize(glm::vec3(left.x, 0.0f, left.z));
    const float a = glm::radians(azimuth);
    const float e = glm::radians(lens.elevation);
    const glm::vec3 toViewer = glm::normalize(
        (flatBarrel * std::cos(a) + flatLeft * std::sin(a)) * std::cos(e) + up * std::sin(e));
    Frame f;
    f.forward = -toViewer;
    const glm::vec3 x = glm::normalize(glm::cross(up, f.forward));
    f.up = glm::cross(f.forward, x);
    f.right = -x;  // the camera looks along its +Z with +Y up, so its +X is the screen's left

    // Back off until the nearest point of the gun lies just behind the pane.
    float nearest = 1e9f;
    for (const glm::vec3& p : points)
        nearest = std::min(nearest, glm::dot(p - centre, f.forward));
    const float distance = lens.paneDistance * (1.0f + lens.muzzleGap) - nearest;
    glm::vec3 eye = centre - f.forward * distance;

    // Where the shot meets the pane: moving the eye across the view keeps the pane's depth, so
    // this point stays put in the world while the framing moves.
    const float along = glm::dot(barrel, f.forward);
    const float travel =
        along < -1e-3f ? (lens.paneDistance - glm::dot(muzzle - eye, f.forward)) / along : -1.0f;
    const glm::vec3 hitPoint = muzzle + barrel * travel;

    glm::vec2 extent{1.0f};
    float across = 0.0f;  // how far off the screen's middle the gun stands, in tangents
    for (int pass = 0; pass < 24; ++pass) {
        const Extent ext = Measure(points, eye, f);
        extent = {ext.right - ext.left, ext.top - ext.bottom};
        const float tangent =
            std::tan(glm::radians(FieldOfViewFor(extent, FITTED_ASPECTS[0])) * 0.5f);
        const float halfWidth = tangent * FITTED_ASPECTS[0];
        {
            // Guns point to the screen's left, where its controls are: the gun stands off the
            // middle, as far as it keeps on screen, for its shot to crack the free middle.
            // The muzzle flashes there too.
            const float hitX = glm::dot(hitPoint - eye, f.right) / lens.paneDistance / halfWidth;
            const glm::vec3 toMuzzle = muzzle - eye;
            const float muzzleX =
                glm::dot(toMuzzle, f.right) / glm::dot(toMuzzle, f.forward) / halfWidth;
            const float lowest = travel > 0.0f ? std::min(hitX, muzzleX) : muzzleX;
            const float highest = travel > 0.0f ? std::max(hitX, muzzleX) : muzzleX;
            const float shift = lowest < HIT_LEFT     ? HIT_LEFT - lowest
                                : highest > HIT_RIGHT ? HIT_RIGHT - highest
                                                      : 0.0f;
            const float wanted = across + shift * halfWidth * 0.5f;
            const float room = std::max(0.0f, halfWidth * GUN_EDGE - extent.x * 0.5f);
            across = std::clamp(wanted, -room, room);
        }
        // Moving the eye across the view keeps every depth: only the framing moves.
        const float dx = (ext.left + ext.right) * 0.5f - across;
        const float dy = (ext.bottom + ext.top) * 0.5f - RAISE * tangent;
        eye += (f.right * dx + f.up * dy) * distance;
    }

    Fit fit;
    fit.view.position = eye;
    fit.view.rotation = glm::quat_cast(glm::mat3(x, f.up, f.forward));
    fit.view.extent = extent;
    fit.turn = glm::degrees(std::acos(glm::dot(barrel, glm::normalize(eye - muzzle))));
    fit.share = 1.0f;
    for (float aspect : FITTED_ASPECTS) {
        const float tangent = std::tan(glm::radians(FieldOfViewFor(extent, aspect)) * 0.5f);
        fit.share = std::min(fit.share, extent.x / (2.0f * tangent * aspect));
    }
    if (travel <= 0.0f) return fit;
    const glm::vec3 hit = hitPoint - eye;
    fit.hitsScreen = true;
    for (float aspect : FITTED_ASPECTS) {
        const float tangent = std::tan(glm::radians(FieldOfViewFor(extent, aspect)) * 0.5f);
        const float sx = glm::dot(hit, f.right) / lens.paneDistance / (tangent * aspect);
        const glm::vec3 toMuzzle = muzzle - eye;
        const float mx =
            glm::dot(toMuzzle, f.right) / glm::dot(toMuzzle, f.forward) / (tangent * aspect);
        fit.hitsScreen = fit.hitsScreen && mx > HIT_LEFT - 0.01f && mx < HIT_RIGHT + 0.01f;
        const float sy = glm::dot(hit, f.up) / lens.paneDistance / tangent;
        fit.hitsScreen = fit.hitsScreen && sx > HIT_LEFT - 0.01f && sx < HIT_RIGHT + 0.01f &&
                         std::abs(sy) < HIT_MARGIN;
    }
    return fit;
}

}  // namespace

float FieldOfViewFor(glm::vec2 extent, float aspect) {
    return game::GunFraming::FieldOfView(extent, aspect, WIDTH_SHARE, HEIGHT_SHARE);
}

namespace {

GunView FitFresh(const GunModel& model, const glm::mat4& gunToWorld, const ViewLens& lens) {
    std::vector<glm::vec3> points;
    glm::vec3 low{1e9f}, high{-1e9f};
    for (const GunPart& part : model.parts) {
        for (const engine::Vertex& v : part.mesh.vertices) {
            const glm::vec3 p = glm::vec3(gunToWorld * glm::vec4(part.pivot + v.position, 1.0f));
            points.push_back(p);
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
    }
    if (points.empty()) return {};
    // Flat-shaded meshes repeat each corner for every face that meets it; the fit measures every
    // point hundreds of times, and the repeats change no extent.
    std::sort(points.begin(), points.end(), [](const glm::vec3& a, const glm::vec3& b) {
        return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
    });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    const glm::vec3 muzzle = glm::vec3(gunToWorld * glm::vec4(model.muzzle, 1.0f));
    const glm::vec3 barrel = glm::normalize(glm::mat3(gunToWorld) * model.muzzleForward);
    const glm::vec3 left = glm::normalize(glm::mat3(gunToWorld) * glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::vec3 centre = (low + high) * 0.5f;
    // Of the turns that show the side and keep the muzzle towards the viewer with every shot on
    // screen, the one that fills the width best (guns tall for their length turn a little further
    // to show more length), then the one nearest the lens's own turn.
    Fit best;
    float bestScore = -1e9f;
    for (float azimuth = SMALLEST_AZIMUTH; azimuth <= LARGEST_AZIMUTH; azimuth += AZIMUTH_STEP) {
        const Fit fit = FitAt(points, centre, muzzle, barrel, left, lens, azimuth);
        const bool shows = fit.turn >= SMALLEST_TURN && fit.turn <= LARGEST_TURN;
        const float score = (fit.hitsScreen ? 1000.0f : 0.0f) + (shows ? 100.0f : 0.0f) +
                            std::min(fit.share, WIDTH_SHARE) * 50.0f -
                            std::abs(fit.turn - lens.azimuth) * 0.01f;
        if (score > bestScore) {
            bestScore = score;
            best = fit;
        }
    }
    return best.view;
}

struct KeptView {
    std::string gun;
    glm::mat4 gunToWorld;
    ViewLens lens;
    GunView view;
};

}  // namespace

GunView FitGunView(const GunModel& model, const glm::mat4& gunToWorld, const ViewLens& lens) {
    // Every build of the firing view fits the same guns the same way (tests and the monkey build
    // it again and again): each fit is made once a run.
    static std::mutex guard;
    static std::vector<KeptView> kept;
    const auto same = [&](const KeptView& k) {
        return k.gun == model.name && k.gunToWorld == gunToWorld &&
               k.lens.paneDistance == lens.paneDistance && k.lens.azimuth == lens.azimuth &&
               k.lens.elevation == lens.elevation && k.lens.muzzleGap == lens.muzzleGap;
    };
    {
        const std::lock_guard<std::mutex> lock(guard);
        for (const KeptView& k : kept) {
            if (same(k)) return k.view;
        }
    }
    const GunView view = FitFresh(model, gunToWorld, lens);
    const std::lock_guard<std::mutex> lock(guard);
    if (std::none_of(kept.begin(), kept.end(), same))
        kept.push_back({model.name, gunToWorld, lens, view});
    return view;
}

}  // namespace content
