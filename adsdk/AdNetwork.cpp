#include "adsdk/AdNetwork.h"

#include <algorithm>
#include <utility>

namespace adsdk {

namespace {

// Callers build their clock from frame counts times a frame time, which rounds: 15 frames of
// 1/60 s may come out a hair under 0.25 s. The slack keeps such a load on the frame it is meant
// for, without letting anything arrive a frame early.
constexpr double DUE_SLACK_SECONDS = 1e-9;

std::mutex defaultMutex;

std::shared_ptr<AdNetwork>& DefaultSlot() {
    static std::shared_ptr<AdNetwork> slot;
    return slot;
}

}  // namespace

AdNetwork::AdNetwork(AdNetworkSettings networkSettings)
    : settings(std::move(networkSettings)), random(settings.seed) {
    if (settings.workerThread) worker = std::thread([this] { WorkerLoop(); });
}

AdNetwork::~AdNetwork() {
    {
        std::lock_guard lock(jobMutex);
        stopping = true;
    }
    jobReady.notify_all();
    if (worker.joinable()) worker.join();
}

std::shared_ptr<AdNetwork> AdNetwork::Default() {
    std::lock_guard lock(defaultMutex);
    auto& slot = DefaultSlot();
    if (!slot) slot = std::make_shared<AdNetwork>();
    return slot;
}

void AdNetwork::SetDefault(std::shared_ptr<AdNetwork> network) {
    std::lock_guard lock(defaultMutex);
    DefaultSlot() = std::move(network);
}

void AdNetwork::DeliverDue(double simSeconds) {
    now = simSeconds;
    // Most frames have nothing due: leave the queue as it is, without the copies below.
    if (std::none_of(pending.begin(), pending.end(), [this](const Pending& entry) {
            return entry.dueTime <= now + DUE_SLACK_SECONDS;
        })) {
        return;
    }
    // Take the due ones out first: listeners may queue more (an interstitial shown from a loaded
    // listener), and those wait for the next frame instead of growing this walk.
    std::vector<Pending> due;
    std::deque<Pending> later;
    for (Pending& entry : pending) {
        if (entry.dueTime <= now + DUE_SLACK_SECONDS) {
            due.push_back(std::move(entry));
        } else {
            later.push_back(std::move(entry));
        }
    }
    pending = std::move(later);

    for (Pending& entry : due) {
        const auto target = entry.target.lock();
        if (!target || target->destroyed) continue;
        if (entry.result.valid()) {
            target->FinishLoad(entry.result.get());
        } else {
            target->Raise(entry.notification, "");
        }
    }
}

AdDisplay AdNetwork::Display() const {
    AdDisplay display;
    Display(display);
    return display;
}

void AdNetwork::Display(AdDisplay& display) const {
    size_t banners = 0;
    bool interstitial = false;
    for (const auto& weak : placements) {
        const auto placement = weak.lock();
        if (!placement || placement->destroyed) continue;
        if (placement->format == AdFormat::Banner) {
            BannerStrip& strip = banners < display.banners.size() ? display.banners[banners]
                                                                  : display.banners.emplace_back();
            ++banners;
            strip.adUnitId = placement->adUnitId;
            strip.position = placement->position;
            strip.size = placement->size;
            strip.shown = placement->IsOnScreen();
            strip.label = placement->label;
        } else if (placement->IsOnScreen()) {
            if (!display.interstitial) display.interstitial.emplace();
            display.interstitial->adUnitId = placement->adUnitId;
            display.interstitial->closeButton = CloseButtonRect();
            display.interstitial->label = placement->label;
            interstitial = true;
        }
    }
    display.banners.erase(display.banners.begin() + static_cast<std::ptrdiff_t>(banners),
                          display.banners.end());
    if (!interstitial) display.interstitial.reset();
}

bool AdNetwork::TapInterstitial(float x, float y) {
    const auto showing = ShowingInterstitial();
    if (!showing) return false;
    if (CloseButtonRect().Contains(x, y)) {
        showing->Close();
    } else {
        showing->Click();
    }
    return true;
}

bool AdNetwork::CloseInterstitial() {
    const auto showing = ShowingInterstitial();
    return showing && showing->Close();
}

void AdNetwork::RequestLoad(const std::shared_ptr<AdPlacement>& placement,
                            const AdRequest& request) {
    requests.push_back({placement->adUnitId, placement->format, request.TestDevices(), now});
    ++requestCount;
    if (requests.size() > MAX_KEPT_REQUESTS) requests.pop_front();
    Job job{placement->adUnitId, {}};
    std::future<ServeResult> result = job.promise.get_future();
    if (!worker.joinable()) {
        job.promise.set_value(Serve(job.adUnitId));
        pending.push_back({now + std::max(settings.latencySeconds, 0.0), placement,
                           AdNotification::Loaded, std::move(result)});
        return;
    }
    {
        std::lock_guard lock(jobMutex);
        jobs.push_back(std::move(job));
    }
    jobReady.notify_one();
    pending.push_back({now + std::max(settings.latencySeconds, 0.0), placement,
                       AdNotification::Loaded, std::move(result)});
}

void AdNetwork::QueueNotification(const std::shared_ptr<AdPlacement>& placement,
                                  AdNotification notification) {
    pending.push_back({now, placement, notification, {}});
}

bool AdNetwork::InterstitialOnScreen() const {
    return ShowingInterstitial() != nullptr;
}

std::shared_ptr<AdPlacement> AdNetwork::ShowingInterstitial() const {
    for (const auto& weak : placements) {
        auto placement = weak.lock();
        if (placement && placement->format == AdFormat::Interstitial && placement->IsOnScreen()) {
            return placement;
        }
    }
    return nullptr;
}

void AdNetwork::Register(const std::shared_ptr<AdPlacement>& placement) {
    // The game replaces its interstitial on every reload, so forget the ones that are gone.
    std::erase_if(placements,
                  [](const std::weak_ptr<AdPlacement>& weak) { return weak.expired(); });
    placements.push_back(placement);
}

void AdNetwork::WorkerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(jobMutex);
            jobReady.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (stopping) return;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        job.promise.set_value(Serve(job.adUnitId));
    }
}

ServeResult AdNetwork::Serve(const std::string& adUnitId) {
    // A malformed request is refused before the auction, so it draws nothing and leaves the fill
    // sequence of the valid ones unchanged.
    if (adUnitId.empty()) return {false, INVALID_AD_UNIT_MESSAGE, ""};
    if (random.NextUnit() < settings.fillRate) return {true, "", TEST_AD_LABEL};
    return {false, settings.noFillMessage, ""};
}

}  // namespace adsdk
