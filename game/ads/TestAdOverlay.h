#pragma once
// The test ads on screen: the banner strips and the full-screen interstitial the network shows,
// drawn over the game and always marked as test ads. The ads layer adds them to each frame's
// draw list; the renderer only draws what it is handed.

#include "adsdk/AdDisplay.h"

namespace engine {
struct DrawList;
class World;
}  // namespace engine

namespace game {

/// Appends what `display` shows to the frame's overlay layer (screen pixels, origin bottom left).
void PaintTestAds(const adsdk::AdDisplay& display, engine::DrawList& frame);

/// Paints the default network's ads into every frame of `world` from now on.
void AddTestAdOverlay(engine::World& world);

/// The device's presses the default network's interstitial takes while it is on show, before the
/// game sees them: a pointer going down at (x, y), 0 to 1 from the top left, is its tap (its close
/// box closes it); the back key closes it. False when none is on show: the game has the press.
bool TestAdTakesTap(float x, float y);
bool TestAdTakesBack();

}  // namespace game
