/*
 * Reads loosely typed event data and hands it to the SDK service in the fixed shape of a
 * progression, resource, design or error event. LogCustomEvent picks a private method by event
 * name. That method pulls its fields through the typed readers, which return false for a missing
 * or wrongly typed entry, and then calls the SDK or returns without sending. Activate and
 * Deactivate share two flags, so the SDK is initialised once and afterwards only has its
 * submission switched.
 */
#include "services/analytics/game_analytics_controller.h"

#include "engine/core/format.h"
#include "engine/core/text.h"
#include "engine/platform/analytics_sdk.h"
#include "engine/scene/application.h"

namespace Kelvane::Analytics {

namespace {

AnalyticsSdk& Sdk() {
    return App().Service<AnalyticsSdk>();
}

// The numbers matter as well as the names: LogProgression casts a member straight to
// AnalyticsSdk::ProgressionStatus, so the order must stay in step with it. Undefined is 0, the E{}
// that a failed lookup leaves.
enum class Status { Undefined, Start, Complete, Fail };
BOOST_DESCRIBE_ENUM(Status, Undefined, Start, Complete, Fail)
enum class Flow { Undefined, Source, Sink };
// Source is 1 and Sink is 2 here, while TemplateAnalyticsManager::Flow has Sink as 0 and Source as
// 1. The flow crosses over as a name, and only this enumeration's number is cast for the SDK.
BOOST_DESCRIBE_ENUM(Flow, Undefined, Source, Sink)

bool IsNumber(const EventValue& value) {
    // A bool or an EnumValue is no number here, so the text reader reports it as present but
    // without text.
    return std::holds_alternative<std::int32_t>(value) || std::holds_alternative<std::int64_t>(value) ||
           std::holds_alternative<float>(value) || std::holds_alternative<double>(value);
}

std::string TextForm(const EventValue& value) {
    return std::visit(
        [](const auto& held) -> std::string {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>) {
                return "";
            } else if constexpr (std::is_same_v<T, std::string>) {
                return held;
            } else if constexpr (std::is_same_v<T, bool>) {
                return held ? "True" : "False";
            } else if constexpr (std::is_same_v<T, EnumValue>) {
                return held.name;
            } else {
                return FormatNumber(held);
            }
        },
        value);
}

}  // namespace

void GameAnalyticsController::SetPlayerId(const std::string& id) {
    Sdk().SetCustomUserId(id);
}

void GameAnalyticsController::SetExperiment(const std::string& experiment) {
    Sdk().SetCustomDimension01(experiment);
}

void GameAnalyticsController::Activate() {
    if (!initialised) {
        Sdk().Initialise();
        initialised = true;
    } else if (!activated) {
        Sdk().SetSubmission(true);
    }
    activated = true;
}

void GameAnalyticsController::Deactivate() {
    if (!initialised || !activated) return;
    Sdk().SetSubmission(false);
    // initialised stays true, so the next Activate resumes submission instead of initialising
    // again.
    activated = false;
}

void GameAnalyticsController::LogCustomEvent(const std::string& eventName, const EventData& eventData) {
    if (eventName == AnalyticsManager::ProgressionEventName) {
        LogProgression(eventData);
    } else if (eventName == AnalyticsManager::ResourceEventName) {
        LogResource(eventData);
    } else if (eventName == AnalyticsManager::DesignEventName) {
        LogDesign(eventData);
    } else if (eventName == AnalyticsManager::DebugEventName) {
        LogDebug(eventData);
    }
}

bool GameAnalyticsController::GetEventDataString(const EventData& eventData, std::string_view key,
                                                 std::optional<std::string>& value) {
    // Cleared first so that a failed lookup cannot leave an earlier text in the caller's variable.
    value.reset();
    const EventValue* found = eventData.Find(key);
    if (!found || IsNumber(*found)) return false;
    if (const auto* text = std::get_if<std::string>(found)) value = *text;
    return true;
}

bool GameAnalyticsController::GetEventDataInteger(const EventData& eventData, std::string_view key,
                                                  std::int32_t& value) {
    const EventValue* found = eventData.Find(key);
    // Nothing is converted: an int64_t 5 gives 0 and false. Only the return value tells that from
    // a stored 0.
    const auto* integer = found ? std::get_if<std::int32_t>(found) : nullptr;
    value = integer ? *integer : 0;
    return integer != nullptr;
}

bool GameAnalyticsController::GetEventDataFloat(const EventData& eventData, std::string_view key, float& value) {
    const EventValue* found = eventData.Find(key);
    const auto* number = found ? std::get_if<float>(found) : nullptr;
    value = number ? *number : 0;
    return number != nullptr;
}

void GameAnalyticsController::AddEventDataParamater(const EventData& eventData, std::string_view key,
                                                    std::vector<std::string>& parts) {
    std::optional<std::string> text;
    // A number adds no part, but a bool adds an empty one.
    if (GetEventDataString(eventData, key, text)) parts.push_back(text.value_or(""));
}

void GameAnalyticsController::LogProgression(const EventData& eventData) {
    Status status = Status::Undefined;
    GetEventDataEnumeration(eventData, AnalyticsManager::StatusParameterKey, status);
    std::optional<std::string> first, second, third;
    GetEventDataString(eventData, AnalyticsManager::FirstParameterKey, first);
    GetEventDataString(eventData, AnalyticsManager::SecondParameterKey, second);
    GetEventDataString(eventData, AnalyticsManager::ThirdParameterKey, third);
    std::int32_t score = 0;
    const bool hasScore = GetEventDataInteger(eventData, AnalyticsManager::ScoreParameterKey, score);
    if (!first) return;
    // A third level needs a second above it: "game" with only a third part is sent as "game"
    // alone.
    if (!second) third.reset();
    Sdk().AddProgressionEvent(static_cast<AnalyticsSdk::ProgressionStatus>(status), *first, second, third,
                              hasScore ? std::optional(score) : std::nullopt);
}

void GameAnalyticsController::LogResource(const EventData& eventData) {
    Flow flow = Flow::Undefined;
    std::optional<std::string> itemType, itemId, currency;
    float amount = 0;
    // Each text takes two checks, because the reader also returns true with an empty optional, for
    // instance for a bool.
    if (!GetEventDataEnumeration(eventData, AnalyticsManager::FlowTypeParameterKey, flow) ||
        !GetEventDataString(eventData, AnalyticsManager::ItemTypeParameterKey, itemType) || !itemType ||
        !GetEventDataString(eventData, AnalyticsManager::ItemIdParameterKey, itemId) || !itemId ||
        !GetEventDataString(eventData, AnalyticsManager::CurrencyParameterKey, currency) || !currency ||
        !GetEventDataFloat(eventData, AnalyticsManager::AmountParameterKey, amount)) {
        return;
    }
    Sdk().AddResourceEvent(static_cast<AnalyticsSdk::ResourceFlow>(flow), *currency, amount, *itemType, *itemId);
}

void GameAnalyticsController::LogDesign(const EventData& eventData) {
    std::vector<std::string> parts;
    for (int index = 0;; ++index) {
        const std::string key = std::to_string(index);
        // The first missing key ends the list: with "0", "1" and "3" present, "3" is not read.
        if (!eventData.Contains(key)) break;
        AddEventDataParamater(eventData, key, parts);
    }
    if (parts.empty()) return;
    float value = 0;
    const bool hasValue = GetEventDataFloat(eventData, AnalyticsManager::ValueParameterKey, value);
    // "World" and "3" under "0" and "1" give "World:3"; an integer 3 under "1" would be skipped
    // and give "World".
    Sdk().AddDesignEvent(Join(parts, ":"), hasValue ? std::optional(value) : std::nullopt);
}

void GameAnalyticsController::LogDebug(const EventData& eventData) {
    const EventValue* found = eventData.Find(AnalyticsManager::ValueParameterKey);
    // Any type will do here, since TextForm has a text for each; a nullptr_t is sent as an empty
    // message.
    if (found) Sdk().AddErrorEvent(TextForm(*found));
}

}  // namespace Kelvane::Analytics
