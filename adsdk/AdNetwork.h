#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "adsdk/AdDisplay.h"
#include "adsdk/AdNetworkSettings.h"
#include "adsdk/AdPlacement.h"
#include "adsdk/AdRequest.h"
#include "adsdk/AdRequestRecord.h"
#include "adsdk/ServeResult.h"
#include "adsdk/SplitMix64.h"

namespace adsdk {

/// The failure message of a load whose ad-unit id is empty.
inline constexpr const char* INVALID_AD_UNIT_MESSAGE = "Invalid ad unit id: empty";

/// The test-ad network behind every placement. A worker thread serves the load requests; their
/// results and every other notification are delivered on the main thread only, from DeliverDue,
/// at a time fixed by the game's simulated clock, so a run gives the same notifications at the
/// same frames whatever the worker's speed.
///
/// The clock: the network keeps the time last passed to DeliverDue (0 before the first call). A
/// load asked for at that time is due latencySeconds later; a notification that a player action
/// raises (opening, closed, leaving the application) is due at once, so it arrives with the next
/// DeliverDue. Pass the frame count times the frame time, not the time-scaled game time, so ads
/// keep arriving while the game is paused.
///
/// Every call is main thread only. Placements hold their network shared, so it outlives them.
class AdNetwork {
  public:
    /// Starts the worker thread.
    explicit AdNetwork(AdNetworkSettings networkSettings = {});
    /// Stops and joins the worker; results still queued are dropped undelivered.
    ~AdNetwork();
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    /// The process-wide network that placements use unless given one; made with default settings
    /// on first use.
    static std::shared_ptr<AdNetwork> Default();
    /// Replaces the process-wide network for placements created from now on (tests, seeded runs).
    static void SetDefault(std::shared_ptr<AdNetwork> network);

    /// Call at the start of every frame: sets the clock to simSeconds, then delivers every queued
    /// notification that is due, in the order they were queued, waiting for the worker if it has
    /// not served a due load yet. Notifications queued by the listeners arrive next time. Do not
    /// call it from a listener.
    void DeliverDue(double simSeconds);

    /// The clock: the time last passed to DeliverDue.
    double Now() const { return now; }
    /// Notifications queued and not yet delivered, including those of destroyed placements.
    std::size_t PendingCount() const { return pending.size(); }
    /// The settings the network was made with.
    const AdNetworkSettings& Settings() const { return settings; }
    /// The most recent loads asked for (at most MAX_KEPT_REQUESTS), oldest first. A game that
    /// runs for hours asks for thousands; keeping them all grew the game by every request.
    const std::deque<AdRequestRecord>& Requests() const { return requests; }
    /// Every load asked for since the network was made.
    std::size_t RequestCount() const { return requestCount; }
    static constexpr std::size_t MAX_KEPT_REQUESTS = 256;

    /// What is on screen now, for a renderer.
    AdDisplay Display() const;
    /// The same, written over `display` (a renderer keeps one from frame to frame, and its
    /// strings' storage with it).
    void Display(AdDisplay& display) const;
    /// The player taps the screen at a normalized point: with an interstitial on screen, a tap on
    /// its close control closes it and any other tap is a click on the ad. False, and nothing
    /// happens, when no interstitial is on screen, so the tap belongs to the game.
    bool TapInterstitial(float x, float y);
    /// The player closes the interstitial on screen (the back key); false when there is none.
    bool CloseInterstitial();

    /// Where the close control of an interstitial sits, in normalized coordinates.
    static NormalizedRect CloseButtonRect() { return {0.90f, 0.02f, 0.08f, 0.08f}; }

  private:
    friend class AdPlacement;

    struct Pending {
        double dueTime = 0.0;
        std::weak_ptr<AdPlacement> target;
        AdNotification notification = AdNotification::Loaded;
        /// Valid for a load; the worker fulfils it.
        std::future<ServeResult> result;
    };

    struct Job {
        std::string adUnitId;
        std::promise<ServeResult> promise;
    };

    void RequestLoad(const std::shared_ptr<AdPlacement>& placement, const AdRequest& request);
    void QueueNotification(const std::shared_ptr<AdPlacement>& placement,
                           AdNotification notification);
    bool InterstitialOnScreen() const;
    std::shared_ptr<AdPlacement> ShowingInterstitial() const;
    void Register(const std::shared_ptr<AdPlacement>& placement);

    void WorkerLoop();
    ServeResult Serve(const std::string& adUnitId);

    const AdNetworkSettings settings;

    // Main thread only.
    double now = 0.0;
    std::deque<Pending> pending;
    std::vector<std::weak_ptr<AdPlacement>> placements;
    std::deque<AdRequestRecord> requests;
    std::size_t requestCount = 0;

    // Shared with the worker.
    std::mutex jobMutex;
    std::condition_variable jobReady;
    std::deque<Job> jobs;
    bool stopping = false;

    // Worker only: it draws in the order requests were queued, so the fills follow the seed.
    SplitMix64 random;

    std::thread worker;
};

}  // namespace adsdk
