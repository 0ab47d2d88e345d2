#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/format.h"
#include "services/analytics/analytics_manager.h"

namespace Kelvane::Analytics {

/// The one analytics back end: turns "Progression", "Resource", "Design" and "Debug" events into calls of the
/// application's `AnalyticsSdk`, and drops every other name. Wrongly typed or missing data drops the event, or sends
/// the shorter form of a progression; it never throws.
class GameAnalyticsController final : public IAnalyticsController {
public:
    void SetupController(AnalyticsManager&, int) override {}
    void SetPlayerId(const std::string& id) override;
    void SetExperiment(const std::string& experiment) override;
    /// The first one starts the service, later ones switch submission back on.
    void Activate() override;
    void Deactivate() override;
    void LogCustomEvent(const std::string& eventName, const EventData& eventData) override;

    // The readers of event data, by exact type. A text reader finds a text, or a present value that is neither text
    // nor number as an absent text; it does not find a number.
    static bool GetEventDataString(const EventData& eventData, std::string_view key, std::optional<std::string>& value);
    static bool GetEventDataInteger(const EventData& eventData, std::string_view key, std::int32_t& value);
    static bool GetEventDataFloat(const EventData& eventData, std::string_view key, float& value);
    /// A member's name, in its exact case, or a member's number.
    template <class E>
    static bool GetEventDataEnumeration(const EventData& eventData, std::string_view key, E& value) {
        std::optional<std::string> text;
        value = E{};
        if (!GetEventDataString(eventData, key, text) || !text) return false;
        for (const Enumerator& member : Enumerators<E>()) {
            if (member.name == *text) {
                value = static_cast<E>(member.value);
                return true;
            }
        }
        if (std::optional<std::int64_t> number = ParseInt64(*text);
            number && FindEnumerator(Enumerators<E>(), *number)) {
            value = static_cast<E>(*number);
            return true;
        }
        return false;
    }
    static void AddEventDataParamater(const EventData& eventData, std::string_view key,
                                      std::vector<std::string>& parts);

private:
    void LogProgression(const EventData& eventData);
    void LogResource(const EventData& eventData);
    void LogDesign(const EventData& eventData);
    void LogDebug(const EventData& eventData);

    bool initialised = false;
    bool activated = false;
};

}  // namespace Kelvane::Analytics
