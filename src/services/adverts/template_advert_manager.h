#pragma once

#include <functional>
#include <memory>

#include "services/adverts/advert_manager.h"

namespace Template {

using Kelvane::Utilities::Adverts::AdType;

/// Where an advert network would come from: the program provides none, so the facade stays unavailable and every
/// advert path finds no advert at once. A test provides one as `App().Provide<AdvertNetwork>(...)`.
struct AdvertNetwork {
    std::function<std::shared_ptr<Kelvane::Utilities::Adverts::IAdvertPlatform>()> create;
};

/// The template's advert facade: it takes the network of `AdvertNetwork` when there is one, and passes its clicks to
/// the analytics.
class TemplateAdvertManager : public Kelvane::Utilities::Adverts::AdvertManager {
public:
    static void Describe(TypeBuilder<TemplateAdvertManager>& type) {
        type.Base<Kelvane::Utilities::Adverts::AdvertManager>();
    }

    using AdvertManager::Activate;
    using AdvertManager::Deactivate;

    void AdvertClicked(AdType type);

protected:
    bool Activate(std::function<void(bool)> onActivated,
                  std::shared_ptr<Kelvane::Utilities::Adverts::IAdvertPlatform>& platform) override;
    void Deactivate(Kelvane::Utilities::Adverts::IAdvertPlatform& platform) override;

private:
    Connection clicks;
};

}  // namespace Template
