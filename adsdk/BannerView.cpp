/*
 * Forwards a banner's calls to one shared AdPlacement, which holds its state and listeners.
 * Loading and tapping queue their notifications on the network, and listeners run later, from
 * DeliverDue. Getters read the placement directly, so they still answer after Destroy.
 */
#include "adsdk/BannerView.h"

#include <utility>

#include "adsdk/AdPlacement.h"

namespace adsdk {

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position,
                       std::shared_ptr<AdNetwork> network)
    : placement(AdPlacement::Create(std::move(network), AdFormat::Banner, std::move(adUnitId), size,
                                    position)) {}

BannerView::~BannerView() {
    // DeliverDue may still hold the placement when a listener deletes this view; the destroyed
    // flag then stops the remaining listeners.
    placement->Destroy();
}

void BannerView::LoadAd(const AdRequest& request) {
    placement->Load(request);
}

void BannerView::Show() {
    // The outcome can be dropped: a banner's Show is refused only after Destroy.
    placement->Show();
}

void BannerView::Hide() {
    placement->Hide();
}

void BannerView::Destroy() {
    placement->Destroy();
}

bool BannerView::Click() {
    return placement->Click();
}

bool BannerView::Close() {
    return placement->Close();
}

bool BannerView::IsLoaded() const {
    return placement->loaded;
}

bool BannerView::IsShown() const {
    return placement->shown;
}

bool BannerView::IsOnScreen() const {
    return placement->IsOnScreen();
}

const std::string& BannerView::AdUnitId() const {
    return placement->adUnitId;
}

const AdSize& BannerView::Size() const {
    return placement->size;
}

AdPosition BannerView::Position() const {
    return placement->position;
}

AdEvent<>& BannerView::OnAdLoaded() {
    // The reference points into the placement, so don't keep it beyond the view.
    return placement->onAdLoaded;
}

AdEvent<const std::string&>& BannerView::OnAdFailedToLoad() {
    return placement->onAdFailedToLoad;
}

AdEvent<>& BannerView::OnAdOpening() {
    return placement->onAdOpening;
}

AdEvent<>& BannerView::OnAdClosed() {
    return placement->onAdClosed;
}

AdEvent<>& BannerView::OnAdLeavingApplication() {
    return placement->onAdLeavingApplication;
}

}  // namespace adsdk
