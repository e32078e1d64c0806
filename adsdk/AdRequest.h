#pragma once

#include <string>
#include <vector>

namespace adsdk {

/// What a placement asks the network for. Immutable once built; copy it freely.
class AdRequest {
  public:
    /// Collects the parts of a request; AdRequest::Builder().AddTestDevice(id).Build().
    class Builder {
      public:
        /// Lists a device that must receive test ads; kept in the order added, duplicates and
        /// empty ids included, because the network reports the list exactly as asked.
        Builder& AddTestDevice(std::string deviceId);
        /// The finished request; the builder stays usable.
        AdRequest Build() const;

      private:
        std::vector<std::string> testDevices;
    };

    /// The test devices in the order they were added.
    const std::vector<std::string>& TestDevices() const { return testDevices; }

  private:
    explicit AdRequest(std::vector<std::string> devices);

    std::vector<std::string> testDevices;
};

}  // namespace adsdk
