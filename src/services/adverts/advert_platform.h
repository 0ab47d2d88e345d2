#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/enumeration.h"
#include "engine/core/event.h"
#include "foundation/engine_names.h"

namespace Kelvane::Utilities::Adverts {

enum class AdType { Interstitial, OfferWall, VideoReward, Banner };
BOOST_DESCRIBE_ENUM(AdType, Interstitial, OfferWall, VideoReward, Banner)
enum class BannerPosition { Bottom, Top, BottomLeft, BottomRight, TopLeft, TopRight, Center };
BOOST_DESCRIBE_ENUM(BannerPosition, Bottom, Top, BottomLeft, BottomRight, TopLeft, TopRight, Center)
enum class AdTestDeviceType { Network, Facebook };
BOOST_DESCRIBE_ENUM(AdTestDeviceType, Network, Facebook)

class AdvertManager;

/// One advert network, behind the facade. None ships with the game. A network reports its initialisation once,
/// answers every request with exactly one of its two callbacks and ends every display with exactly one of watched,
/// cancelled or error; its callbacks and events may arrive on any thread. Its queries answer at once.
class IAdvertPlatform {
public:
    using Action = std::function<void()>;
    using ErrorAction = std::function<void(const std::string& message)>;
    using RewardAction = std::function<void(const std::string& name, double value)>;

    virtual ~IAdvertPlatform() = default;

    virtual bool Initialise(AdvertManager& manager, const std::string& appId, const std::string& securityToken,
                            const std::string& bannerId, const std::string& interstitialId,
                            const std::string& rewardedId, std::function<void(bool)> onInitialised) = 0;
    virtual bool Initialised() const = 0;
    /// None when the network cannot tell; the device's region then decides.
    virtual std::optional<bool> GdprApplicable() const = 0;
    virtual void SetGdprAgeConfirmed(bool value) = 0;
    virtual void SetGdprConsentGiven(bool value) = 0;
    virtual void OnFrame() = 0;
    virtual void OnPausing(bool paused) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    /// Whether the player pays, and how much, for networks that sort players.
    virtual void SetSegment(bool paying, double value) = 0;
    virtual void RequestGdprConsent(Action onComplete) = 0;
    virtual void AddTestDevice(AdTestDeviceType type, const std::string& deviceId) = 0;

    virtual bool IsAdOfTypeSupported(AdType type) const = 0;
    virtual bool IsAdOfTypeRequested(AdType type) const = 0;
    virtual bool HasAdOfType(AdType type) const = 0;
    virtual bool IsAdOfTypeCapped(AdType type, const std::string& placement, Action uncappedAction) = 0;
    virtual bool DisplayingAdOfType(AdType type) const = 0;
    virtual bool HidingAdOfType(AdType type) const = 0;
    virtual void RequestAd(AdType type, Action complete, ErrorAction failed) = 0;
    virtual void DisplayAd(AdType type, Action adFullyWatched, Action userCancelled, ErrorAction completionError,
                           RewardAction rewardGiven, const std::string& placement) = 0;
    virtual void HideAd(AdType type, bool hidden) = 0;
    virtual void CloseAd(AdType type) = 0;
    virtual void SetBannerPosition(BannerPosition position) = 0;
    virtual void SetBannerPlacement(const std::string& placement) = 0;

    /// A click on an advert.
    Event<AdType> ClickedEvent;
    /// A type became available or unavailable.
    Event<AdType, bool> AvailabilityEvent;
};

}  // namespace Kelvane::Utilities::Adverts
