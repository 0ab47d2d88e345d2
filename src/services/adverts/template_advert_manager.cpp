/*
 * Connects a supplied advert network to the facade and reports clicks on its adverts to the
 * analytics for as long as the network stays active.
 */
#include "services/adverts/template_advert_manager.h"

#include "framework/hierarchy/initialiser.h"
#include "services/analytics/template_analytics_manager.h"

namespace Template {

bool TemplateAdvertManager::Activate(std::function<void(bool)> onActivated,
                                     std::shared_ptr<Kelvane::Utilities::Adverts::IAdvertPlatform>& platform) {
    // Cleared first, so an early false leaves the caller without a network.
    platform = nullptr;
    const AdvertNetwork* network = App().FindService<AdvertNetwork>();
    if (!network || !network->create) return false;
    platform = network->create();
    if (!platform) return false;
    // Clicks are promised to the analytics whenever a network is supplied.
    clicks = platform->ClickedEvent.Add(OnMainThread<AdType>([this](AdType type) { AdvertClicked(type); }));
    // The result is not used here; success or failure arrives through `onActivated`.
    platform->Initialise(*this, "", "", "", "", "", std::move(onActivated));
    return true;
}

void TemplateAdvertManager::Deactivate(Kelvane::Utilities::Adverts::IAdvertPlatform&) {
    clicks = {};
}

void TemplateAdvertManager::AdvertClicked(AdType type) {
    // Without an analytics manager the click is dropped silently.
    if (auto* analytics = Require(GetInitialiser()).TryGetManager<TemplateAnalyticsManager>()) {
        analytics->LogAdvertClicked(type);
    }
}

}  // namespace Template
