/*
 * Turns both link requests into one OpenUrl call on the platform; a failure ends in an error line
 * and is not passed back to the caller.
 */
#include "game/ads/Link.h"

#include "engine/Platform.h"
#include "engine/World.h"
#include "game/state/Report.h"

namespace game {

void Link::OnCreate() {
    engine::World& world = GetWorld();
    if (Link* existing = Instance.Get(); existing != nullptr && existing != this) {
        // A later copy leaves here before it registers, so the first instance keeps serving with
        // its own links.
        world.Destroy(&Object());
        return;
    }
    world.DontDestroyOnLoad(&Object());
    Instance = RefAs<Link>();
}

std::string Link::StoreSearchUrl(const std::string& companyName) {
    return "market://search?q=" + companyName;
}

void Link::OpenRate() {
    Open(rate);
}

void Link::OpenMore() {
    if (goPlayStore) {
        Open(StoreSearchUrl(GetWorld().GetPlatform().CompanyName()));
    } else {
        Open(more);
    }
}

void Link::Open(const std::string& url) {
    std::string error;
    if (!GetWorld().GetPlatform().OpenUrl(url, error)) {
        ReportError("Cannot open \"" + url + "\": " + error);
    }
}

}  // namespace game
