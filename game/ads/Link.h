#pragma once
// Opens the game's store pages through the platform: the page to rate the game and a page with
// more games of the same publisher. One instance serves the whole run.

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace game {

class Link : public engine::Component {
  public:
    static inline engine::Ref<Link> Instance;

    /// URL of the rate-us page.
    std::string rate;
    /// URL of the more-games page.
    std::string more;
    /// When true, OpenMore searches the store for the publisher instead of opening `more`.
    bool goPlayStore = false;

    void OpenRate();
    void OpenMore();

    /// The store search for a publisher: the name follows the prefix unchanged, unescaped.
    static std::string StoreSearchUrl(const std::string& companyName);

    void OnCreate() override;

  private:
    void Open(const std::string& url);
};

}  // namespace game
