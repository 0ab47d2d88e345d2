/*
 * Turns each analytics call into one line of JSON, which `AnalyticsLog` appends to a file and
 * `RecordingAnalyticsSdk` keeps in memory. Both build their event lines with the same helpers, so
 * a change of format reaches the log and the tests together. In the log all calls end in `Write`,
 * which decides whether the line is dropped and whether the file must first make way for a new
 * one. Events are dropped there until `Initialise` or `SetSubmission(true)` has run.
 */
#include "engine/platform/analytics_sdk.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <system_error>

#include "engine/core/log.h"
#include "engine/scene/application.h"
#include "engine/scene/settings.h"

namespace Engine {

namespace {

using Json = nlohmann::ordered_json;

// The enum's value is the index, so the names must stay in the order of the enumerators.
const char* StatusName(AnalyticsSdk::ProgressionStatus status) {
    static constexpr const char* names[] = {"Undefined", "Start", "Complete", "Fail"};
    return names[static_cast<int>(status)];
}

// Indexed by the enum's value, as in `StatusName`.
const char* FlowName(AnalyticsSdk::ResourceFlow flow) {
    static constexpr const char* names[] = {"Undefined", "Source", "Sink"};
    return names[static_cast<int>(flow)];
}

// One line per call, shared by the log and the recorder so that a test sees what a player's log would hold.
std::string Line(Json call) {
    // An indent of -1 keeps the whole object on one line, and line breaks inside strings are
    // escaped. Invalid UTF-8 is replaced; the default handler would throw, and a bad name would
    // then break the caller.
    return call.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Absent parts are left out rather than written as null. A start of "world1" with score 5 gives
// {"call":"progression","status":"Start","first":"world1","score":5}, in this order because the
// JSON type keeps insertion order.
std::string ProgressionLine(AnalyticsSdk::ProgressionStatus status, const std::string& first,
                            const std::optional<std::string>& second, const std::optional<std::string>& third,
                            std::optional<int> score) {
    Json call{{"call", "progression"}, {"status", StatusName(status)}, {"first", first}};
    if (second) call["second"] = *second;
    if (third) call["third"] = *third;
    if (score) call["score"] = *score;
    return Line(std::move(call));
}

// The amount is widened to double on its way into JSON, so 0.1f appears as 0.10000000149011612;
// compare with that in mind.
std::string ResourceLine(AnalyticsSdk::ResourceFlow flow, const std::string& currency, float amount,
                         const std::string& itemType, const std::string& itemId) {
    return Line({{"call", "resource"},
                 {"flow", FlowName(flow)},
                 {"currency", currency},
                 {"amount", amount},
                 {"itemType", itemType},
                 {"itemId", itemId}});
}

std::string DesignLine(const std::string& eventId, std::optional<float> value) {
    Json call{{"call", "design"}, {"id", eventId}};
    if (value) call["value"] = *value;
    return Line(std::move(call));
}

}  // namespace

// With the setting off the folder is an empty path, which is the one sign `Write` needs to drop
// everything.
AnalyticsLog::AnalyticsLog()
    : AnalyticsLog(App().GetSettings().Flag("analyticsLog") ? App().DataFolder() / "Logs" : std::filesystem::path()) {}

AnalyticsLog::AnalyticsLog(std::filesystem::path folder, std::uintmax_t maximumBytes)
    : folder(std::move(folder)), limit(maximumBytes) {}

std::filesystem::path AnalyticsLog::File() const {
    return folder.empty() ? folder : folder / "analytics.jsonl";
}

void AnalyticsLog::Write(const std::string& line, bool event) {
    if (folder.empty() || (event && !submitting)) return;
    // No error is acted on here: a folder that cannot be made shows itself when the file does not
    // open, and that is logged below.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path file = File();
    // The extra 1 is the line break. With a limit of 100 and 80 bytes in the file, a line of 19
    // still fits, while one of 20 moves the file away first. The size must be asked before `error`
    // is tested: for a file that does not exist yet it fails, and there is nothing to rename.
    if (std::filesystem::file_size(file, error) + line.size() + 1 > limit && !error) {
        std::filesystem::rename(file, folder / "analytics.1.jsonl", error);
    }
    // Opened anew for each line, so after a rename this creates the fresh file.
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << line << '\n';
    if (!out) Log::Warning("Could not write the analytics log " + file.string());
}

void AnalyticsLog::Initialise() {
    submitting = true;
    Write(Line({{"call", "initialise"}}), false);
}

// The switch is itself written even when it turns submission off, so the log shows where the
// events stop.
void AnalyticsLog::SetSubmission(bool enabled) {
    submitting = enabled;
    Write(Line({{"call", "submission"}, {"enabled", enabled}}), false);
}

void AnalyticsLog::SetCustomUserId(const std::string& id) {
    Write(Line({{"call", "userId"}, {"id", id}}), false);
}

void AnalyticsLog::SetCustomDimension01(const std::string& value) {
    Write(Line({{"call", "dimension01"}, {"value", value}}), false);
}

void AnalyticsLog::AddProgressionEvent(ProgressionStatus status, const std::string& first,
                                       const std::optional<std::string>& second,
                                       const std::optional<std::string>& third, std::optional<int> score) {
    Write(ProgressionLine(status, first, second, third, score));
}

void AnalyticsLog::AddResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                                    const std::string& itemType, const std::string& itemId) {
    Write(ResourceLine(flow, currency, amount, itemType, itemId));
}

void AnalyticsLog::AddDesignEvent(const std::string& eventId, std::optional<float> value) {
    Write(DesignLine(eventId, value));
}

// The severity is fixed, as the interface offers no other.
void AnalyticsLog::AddErrorEvent(const std::string& message) {
    Write(Line({{"call", "error"}, {"severity", "Debug"}, {"message", message}}));
}

// Nothing is remembered here but the line: events are recorded even if this was never called.
void RecordingAnalyticsSdk::Initialise() {
    calls.push_back(Line({{"call", "initialise"}}));
}

void RecordingAnalyticsSdk::SetSubmission(bool enabled) {
    calls.push_back(Line({{"call", "submission"}, {"enabled", enabled}}));
}

void RecordingAnalyticsSdk::SetCustomUserId(const std::string& id) {
    calls.push_back(Line({{"call", "userId"}, {"id", id}}));
}

void RecordingAnalyticsSdk::SetCustomDimension01(const std::string& value) {
    calls.push_back(Line({{"call", "dimension01"}, {"value", value}}));
}

// Goes through the log's own helper, so an expected line in a test is also the line in the file.
void RecordingAnalyticsSdk::AddProgressionEvent(ProgressionStatus status, const std::string& first,
                                                const std::optional<std::string>& second,
                                                const std::optional<std::string>& third, std::optional<int> score) {
    calls.push_back(ProgressionLine(status, first, second, third, score));
}

void RecordingAnalyticsSdk::AddResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                                             const std::string& itemType, const std::string& itemId) {
    calls.push_back(ResourceLine(flow, currency, amount, itemType, itemId));
}

void RecordingAnalyticsSdk::AddDesignEvent(const std::string& eventId, std::optional<float> value) {
    calls.push_back(DesignLine(eventId, value));
}

void RecordingAnalyticsSdk::AddErrorEvent(const std::string& message) {
    calls.push_back(Line({{"call", "error"}, {"severity", "Debug"}, {"message", message}}));
}

}  // namespace Engine
