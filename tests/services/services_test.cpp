/*
 * Flattens one analytics event into a single text line, such as "start level=3" for an event
 * "start" whose `level` holds 3, and appends it to the list the recorder was given. Each value is
 * formatted by the type it holds.
 */
#include "services/services_test.h"

#include "engine/core/format.h"

namespace Kelvane::Testing {

void RecordingAnalyticsController::LogCustomEvent(const std::string& name, const Analytics::EventData& data) {
    std::string line = name;
    for (const auto& [key, value] : data) {
        line += " " + key + "=";
        line += std::visit(
            [](const auto& held) -> std::string {
                using T = std::decay_t<decltype(held)>;
                // `held` is a const reference, so without the decay above no comparison would
                // match and each value would fall to the last branch.
                if constexpr (std::is_same_v<T, std::nullptr_t>) {
                    return "null";
                } else if constexpr (std::is_same_v<T, std::string>) {
                    return held;
                } else if constexpr (std::is_same_v<T, bool>) {
                    return held ? "true" : "false";
                } else if constexpr (std::is_same_v<T, Analytics::EnumValue>) {
                    return held.name;
                } else if constexpr (std::is_same_v<T, float>) {
                    // The suffix keeps a float apart from another number type that formats to the
                    // same digits.
                    return FormatNumber(held) + "f";
                } else {
                    return FormatNumber(held);
                }
            },
            value);
    }
    lines.push_back(line);
}

}  // namespace Kelvane::Testing
