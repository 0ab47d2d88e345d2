#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

/// The analytics service's client: what the game reports about play. Reach it as `App().Service<AnalyticsSdk>()`;
/// the program provides `AnalyticsLog`, a test a `RecordingAnalyticsSdk`. Main thread only.
class AnalyticsSdk {
public:
    enum class ProgressionStatus { Undefined, Start, Complete, Fail };
    enum class ResourceFlow { Undefined, Source, Sink };

    virtual ~AnalyticsSdk() = default;

    /// Starts the client, with submission on.
    virtual void Initialise() = 0;
    virtual void SetSubmission(bool enabled) = 0;
    virtual void SetCustomUserId(const std::string& id) = 0;
    virtual void SetCustomDimension01(const std::string& value) = 0;

    virtual void AddProgressionEvent(ProgressionStatus status, const std::string& first,
                                     const std::optional<std::string>& second, const std::optional<std::string>& third,
                                     std::optional<int> score) = 0;
    virtual void AddResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                                  const std::string& itemType, const std::string& itemId) = 0;
    virtual void AddDesignEvent(const std::string& eventId, std::optional<float> value) = 0;
    /// Of the severity "debug".
    virtual void AddErrorEvent(const std::string& message) = 0;
};

/// Writes each call as one JSON line to "Logs/analytics.jsonl" in the data folder while the setting "analyticsLog" is
/// on, and drops it otherwise: the game as shipped reports to no one. A file that reaches `maximumBytes` becomes
/// "analytics.1.jsonl", replacing an older one, so the log never holds more than twice that.
class AnalyticsLog final : public AnalyticsSdk {
public:
    static constexpr std::uintmax_t maximumBytes = 1 << 20;

    /// With the setting and the application's data folder.
    AnalyticsLog();
    /// Writes into `folder`, or nowhere when it is empty.
    explicit AnalyticsLog(std::filesystem::path folder, std::uintmax_t maximumBytes = AnalyticsLog::maximumBytes);

    void Initialise() override;
    void SetSubmission(bool enabled) override;
    void SetCustomUserId(const std::string& id) override;
    void SetCustomDimension01(const std::string& value) override;
    void AddProgressionEvent(ProgressionStatus status, const std::string& first,
                             const std::optional<std::string>& second, const std::optional<std::string>& third,
                             std::optional<int> score) override;
    void AddResourceEvent(ResourceFlow flow, const std::string& currency, float amount, const std::string& itemType,
                          const std::string& itemId) override;
    void AddDesignEvent(const std::string& eventId, std::optional<float> value) override;
    void AddErrorEvent(const std::string& message) override;

    /// Empty when nothing is written.
    std::filesystem::path File() const;

private:
    /// Events only while submission is on; the client's own settings always.
    void Write(const std::string& line, bool event = true);

    std::filesystem::path folder;
    std::uintmax_t limit;
    bool submitting = false;
};

/// Keeps each call as the line that `AnalyticsLog` would write, whatever the submission switch, for tests.
class RecordingAnalyticsSdk final : public AnalyticsSdk {
public:
    void Initialise() override;
    void SetSubmission(bool enabled) override;
    void SetCustomUserId(const std::string& id) override;
    void SetCustomDimension01(const std::string& value) override;
    void AddProgressionEvent(ProgressionStatus status, const std::string& first,
                             const std::optional<std::string>& second, const std::optional<std::string>& third,
                             std::optional<int> score) override;
    void AddResourceEvent(ResourceFlow flow, const std::string& currency, float amount, const std::string& itemType,
                          const std::string& itemId) override;
    void AddDesignEvent(const std::string& eventId, std::optional<float> value) override;
    void AddErrorEvent(const std::string& message) override;

    std::vector<std::string> Take() { return std::exchange(calls, {}); }

    std::vector<std::string> calls;
};

}  // namespace Engine
