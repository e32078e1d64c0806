/*
 * Build copies the builder's device list, so devices added to the builder afterwards never reach a
 * request already built.
 */
#include "adsdk/AdRequest.h"

#include <utility>

namespace adsdk {

AdRequest::Builder& AdRequest::Builder::AddTestDevice(std::string deviceId) {
    testDevices.push_back(std::move(deviceId));
    return *this;
}

AdRequest AdRequest::Builder::Build() const {
    return AdRequest(testDevices);
}

AdRequest::AdRequest(std::vector<std::string> devices) : testDevices(std::move(devices)) {}

}  // namespace adsdk
