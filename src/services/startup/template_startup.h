#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/platform/uri.h"
#include "foundation/engine_names.h"

namespace Kelvane::Services {

/// What the services need of the template's start-up component, which lives in a layer above them. Its managers
/// reach it through their initialiser.
class ITemplateStartup {
public:
    using DeepLinkAction = std::function<void(const Uri& link, bool firstSession)>;

    virtual ~ITemplateStartup() = default;

    /// The id the analytics know the player by.
    virtual std::string DeviceId() = 0;
    /// Calls the action at once for every deep link accepted so far, in order, then for each new one until the
    /// connection ends.
    virtual Connection RegisterDeepLinkAction(DeepLinkAction action) = 0;
    /// Accepts a link of the game's own scheme and ignores any other.
    virtual void RegisterDeepLink(std::string_view url) = 0;
    virtual bool ApplicationInstalled(const std::string& applicationId, const std::string& deepLinkIdentifier) = 0;
    /// The game's own id among the games it promotes.
    virtual std::string DeepLinkIdentifier() const = 0;
    /// Whether the launch flag was absent at this start.
    virtual bool FirstSession() const = 0;
};

}  // namespace Kelvane::Services
