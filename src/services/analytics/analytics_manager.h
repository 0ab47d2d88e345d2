#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/manager.h"
#include "services/analytics/event_data.h"

namespace Kelvane::Analytics {

class AnalyticsManager;

/// One analytics back end. The manager makes one of each kind listed in the `AnalyticsControllerRegistry`.
class IAnalyticsController {
public:
    virtual ~IAnalyticsController() = default;
    virtual void SetupController(AnalyticsManager& ownerManager, int sessionTimeout) = 0;
    virtual void SetPlayerId(const std::string& id) = 0;
    virtual void SetExperiment(const std::string& experiment) = 0;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    virtual void LogCustomEvent(const std::string& eventName, const EventData& eventData) = 0;
};

/// The kinds of analytics back end, in the order the manager makes them. The program lists them where it is put
/// together; reach it as `App().Service<AnalyticsControllerRegistry>()`.
class AnalyticsControllerRegistry {
public:
    using Factory = std::function<std::unique_ptr<IAnalyticsController>()>;

    template <class C>
    void Add() {
        factories.push_back([] { return std::make_unique<C>(); });
    }
    void Add(Factory factory) { factories.push_back(std::move(factory)); }
    const std::vector<Factory>& Factories() const { return factories; }

private:
    std::vector<Factory> factories;
};

/// The back-end-neutral analytics service: it adds the common parameters to an event and passes it to every back end,
/// or keeps it, in order, until the manager is active. It activates itself while it is initialised. What a back end
/// throws reaches the caller of `LogCustomEvent`, and the back ends after it miss that event.
class AnalyticsManager : public Manager {
public:
    static void Describe(TypeBuilder<AnalyticsManager>& type) { type.Base<Manager>(); }

    static constexpr std::string_view MonetisationEventName = "Monetisation", ProgressionEventName = "Progression",
                                      ResourceEventName = "Resource", DesignEventName = "Design",
                                      DebugEventName = "Debug", FirstParameterKey = "First",
                                      SecondParameterKey = "Second", ThirdParameterKey = "Third",
                                      StatusParameterKey = "Status", ValueParameterKey = "Value",
                                      FlowTypeParameterKey = "FlowType", ItemTypeParameterKey = "ItemType",
                                      ItemIdParameterKey = "ItemID", AmountParameterKey = "Amount",
                                      CurrencyParameterKey = "Currency", ScoreParameterKey = "Score";

    void OnInitialise() override;

    /// Adds the common parameters to `eventData` itself when asked, so the caller sees them too.
    void LogCustomEvent(const std::string& eventName, EventData& eventData, bool addCommonParameters);
    void LogCustomEvent(const std::string& eventName, EventData&& eventData, bool addCommonParameters) {
        LogCustomEvent(eventName, eventData, addCommonParameters);
    }
    /// Reaches the back ends once they exist; until then a later name replaces an earlier one, and an empty one is
    /// dropped.
    void SetExperiment(const std::string& experimentId);
    void Activate();
    void Deactivate();

    bool Activated() const { return activated; }
    const std::vector<std::unique_ptr<IAnalyticsController>>& Controllers() const { return analyticsControllers; }

protected:
    /// Seconds.
    virtual int SessionTimeout() const = 0;
    virtual std::string GetPlayerId() = 0;
    virtual void AddCommonParameters(EventData& eventData) = 0;

private:
    struct CachedEvent {
        std::string name;
        EventData data;
    };

    void InitialiseControllers(const std::string& id);
    void SendCachedEvents();
    template <class Action>
    void ForEachController(Action action) {
        // A back end may log while it handles an event; it then sees the list as it was.
        for (std::size_t index = 0; index < analyticsControllers.size(); ++index) action(*analyticsControllers[index]);
    }

    std::vector<std::unique_ptr<IAnalyticsController>> analyticsControllers;
    std::optional<std::string> experiement;
    std::vector<CachedEvent> cachedEvents;
    std::string playerId;
    bool activated = false;
    bool initialised = false;
};

}  // namespace Kelvane::Analytics
