/*
 * Draws the ads on show as quads and text, and passes taps and the back key to the interstitial.
 * The registered painter refreshes one kept display record from the default network in each frame,
 * then hands it to the painting function. Banners are appended before the interstitial, and each
 * backing quad before its text, so the order of the calls is the layering.
 */
#include "game/ads/TestAdOverlay.h"

#include <algorithm>
#include <string>

#include "adsdk/AdNetwork.h"
#include "engine/World.h"
#include "engine/render/DrawList.h"

namespace game {

void PaintTestAds(const adsdk::AdDisplay& display, engine::DrawList& frame) {
    using engine::AddQuad;
    using engine::AddText;
    using engine::DrawTextAlign;
    std::vector<engine::DrawPrimitive>& out = frame.overlay;
    const glm::ivec2 screen = frame.screen;
    const glm::vec2 screenSize(screen);
    // Interstitial text, corners and borders are sized for a screen 720 pixels high: at 1080 the
    // scale is 1.5, so the 96 pixel label becomes 144.
    const float uiScale = screenSize.y / 720.0f;
    for (const adsdk::BannerStrip& banner : display.banners) {
        if (!banner.shown) continue;
        const float w = static_cast<float>(banner.size.WidthOn(screen.x));
        const float h = static_cast<float>(banner.size.HeightOn(screen.y));
        const float x = (screenSize.x - w) * 0.5f;
        // The y axis points up, so a top banner starts its own height below the upper edge: 50
        // pixels high on a 720 screen gives 670.
        const float y = banner.position == adsdk::AdPosition::Top ? screenSize.y - h : 0.0f;
        AddQuad(out, {x, y}, {w, h}, {0.97f, 0.97f, 0.94f, 1.0f}, {0.15f, 0.45f, 0.85f, 1.0f}, 0.0f,
                2.0f);
        // A quarter of the strip, but capped: at scale 1 a 320 pixel strip gets an 80 pixel badge,
        // a 728 pixel one 110 instead of 182. The height of 0.7 leaves the 0.15 offset free above
        // and below.
        const glm::vec2 badge{std::min(w * 0.25f, 110.0f * uiScale), h * 0.7f};
        AddQuad(out, {x + h * 0.15f, y + h * 0.15f}, badge, {0.15f, 0.45f, 0.85f, 1.0f}, {}, 4.0f,
                0.0f);
        AddText(out, {x + h * 0.15f, y + h * 0.15f}, badge, adsdk::TEST_AD_LABEL, h * 0.38f,
                {1, 1, 1, 1}, DrawTextAlign::Centre);
        const std::string_view label =
            banner.label.empty() ? std::string_view(adsdk::TEST_AD_LABEL) : banner.label;
        // The badge itself starts 0.15 h in, so this leaves 0.25 h between badge and label and 0.2
        // h at the right end.
        AddText(out, {x + badge.x + h * 0.4f, y}, {w - badge.x - h * 0.6f, h}, label, h * 0.36f,
                {0.1f, 0.1f, 0.12f, 1.0f}, DrawTextAlign::Centre);
    }
    if (display.interstitial) {
        const adsdk::InterstitialScreen& ad = *display.interstitial;
        AddQuad(out, {0, 0}, screenSize, {0.06f, 0.10f, 0.20f, 1.0f});
        const glm::vec2 card{screenSize.x * 0.6f, screenSize.y * 0.5f};
        const glm::vec2 cardMin = (screenSize - card) * 0.5f;
        AddQuad(out, cardMin, card, {0.15f, 0.45f, 0.85f, 1.0f}, {1, 1, 1, 1}, 24.0f * uiScale,
                3.0f * uiScale);
        AddText(out, cardMin + glm::vec2(0, card.y * 0.45f), {card.x, card.y * 0.5f}, ad.label,
                96.0f * uiScale, {1, 1, 1, 1}, DrawTextAlign::Centre);
        // Kept between frames: an interstitial on show is drawn without allocating.
        thread_local std::string caption;
        caption.assign("Interstitial \u2022 ");
        caption += ad.adUnitId;
        AddText(out, cardMin + glm::vec2(0, card.y * 0.15f), {card.x, card.y * 0.25f}, caption,
                28.0f * uiScale, {0.9f, 0.93f, 1.0f, 1.0f}, DrawTextAlign::Centre);
        // The close control, where the network takes taps on it (normalized, origin top left).
        const adsdk::NormalizedRect& c = ad.closeButton;
        const glm::vec2 closeSize{c.width * screenSize.x, c.height * screenSize.y};
        // Flips the origin from top to bottom: a box at y 0.05 with height 0.1 has its lower edge
        // at 0.85 of the screen height.
        const glm::vec2 closeMin{c.x * screenSize.x, (1.0f - c.y - c.height) * screenSize.y};
        // The largest square that fits, centred in the tap area: 128 by 72 pixels gives a side of
        // 72 with 28 left over on both sides.
        const float side = std::min(closeSize.x, closeSize.y);
        const glm::vec2 box{side, side};
        const glm::vec2 boxMin = closeMin + (closeSize - box) * 0.5f;
        AddQuad(out, boxMin, box, {1, 1, 1, 1}, {0.1f, 0.1f, 0.1f, 1.0f}, side * 0.5f,
                2.0f * uiScale);
        AddText(out, boxMin, box, "\u2715", side * 0.55f, {0.1f, 0.1f, 0.1f, 1.0f},
                DrawTextAlign::Centre);
    }
}

namespace {
// Null without a network or without an interstitial; otherwise the returned pointer keeps the
// network alive while the caller acts on it.
std::shared_ptr<adsdk::AdNetwork> NetworkWithInterstitialOnShow() {
    auto network = adsdk::AdNetwork::Default();
    if (!network || !network->Display().interstitial) return nullptr;
    return network;
}
}  // namespace

bool TestAdTakesTap(float x, float y) {
    auto network = NetworkWithInterstitialOnShow();
    if (!network) return false;
    network->TapInterstitial(x, y);
    // The press is used up wherever it lands, even outside the close box, so the game under the ad
    // does not react to it.
    return true;
}

bool TestAdTakesBack() {
    auto network = NetworkWithInterstitialOnShow();
    if (!network) return false;
    network->CloseInterstitial();
    return true;
}

void AddTestAdOverlay(engine::World& world) {
    // What is on show is kept from frame to frame, so that the strip costs no allocation.
    auto display = std::make_shared<adsdk::AdDisplay>();
    world.AddOverlayPainter([display](engine::DrawList& frame) {
        // Looked up again in each frame, so the painter follows a change of default network and
        // draws nothing while there is none.
        if (auto network = adsdk::AdNetwork::Default()) {
            network->Display(*display);
            PaintTestAds(*display, frame);
        }
    });
}

}  // namespace game
