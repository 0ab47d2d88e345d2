#pragma once

#include <functional>
#include <memory>

#include "framework/manager.h"
#include "services/adverts/advert_reasons.h"
#include "services/analytics/event_data.h"
#include "template/configuration/runtime_configuration.h"

namespace Game {
class GameExperimentManager;
}

namespace Kelvane {
class TouchManager;
}

namespace Template {

class BaseTemplateInitialiser;
class TemplateAdvertManager;
class TemplateAnalyticsManager;
class TemplateDataManager;
class TemplateExperimentManager;

/// The base of every game manager of the template: typed access to what the start-up component holds, and the advert
/// policy flags. Its initialiser must be the template's start-up component; the accessors throw otherwise.
class BaseTemplateGameManager : public Manager {
public:
    static void Describe(TypeBuilder<BaseTemplateGameManager>& type) { type.Base<Manager>(); }

    using AdvertServedReason = ::Template::AdvertServedReason;
    using AdvertServedStatus = ::Template::AdvertServedStatus;
    using AdvertUnavailableReason = ::Template::AdvertUnavailableReason;
    enum class GdprMode { None, Welcome, Confirm, Settings, Information, Access, BasicWelcome, BasicConfirm };
    BOOST_DESCRIBE_NESTED_ENUM(GdprMode, None, Welcome, Confirm, Settings, Information, Access, BasicWelcome,
                               BasicConfirm)

    BaseTemplateInitialiser& TemplateInitialiser() const;
    /// Null where another initialiser acquired the manager.
    BaseTemplateInitialiser* FindTemplateInitialiser() const;
    const std::shared_ptr<Template::RuntimeConfiguration>& RuntimeConfiguration() const;
    TemplateAnalyticsManager& AnalyticsManager() const;
    TemplateAdvertManager& AdvertManager() const;
    TemplateExperimentManager& ExperimentManager() const;
    Game::GameExperimentManager& GameExperimentManager() const;
    TemplateDataManager& DataManager() const;
    Kelvane::TouchManager& TouchManager() const;
    /// A game event through the start-up's analytics.
    void LogAnalytics(const std::string& eventName, Kelvane::Analytics::EventData& eventData) const;
    /// Loaded on first read and kept; read again while it is missing.
    const std::shared_ptr<Template::TemplateConfiguration>& TemplateConfiguration();

    virtual bool AdvertsSupported() const;
    /// The experiment variable "ads_enabled" is 0.
    bool AdsDisabledMode() const;
    /// The experiment variable "ads_banners_enabled" is 0.
    bool AdsBannersDisabledMode() const;
    /// False without a network; the network's answer once activated; the device's region before that.
    virtual bool GdprApplicable() const;
    bool InitialiseAdvertManager(std::function<void()> onComplete, std::function<void()> onFailed);

private:
    std::shared_ptr<Template::TemplateConfiguration> templateConfiguration;
};

}  // namespace Template
