#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "framework/engine_behaviour.h"

namespace Kelvane {

/// Log categories, and a filter in front of the engine's log that lets lines through by category and message type.
/// A category is a class's full type name, or "<Uncategorised>" for generic classes, untagged lines and unknown tags.
/// The filter is installed only when asked for, and then stays.
class DebugLogging {
public:
    static constexpr const char* uncategorised = "<Uncategorised>";
    static constexpr const char* internalCategory = "Kelvane.DebugLogging";

    /// The five message types, as flags.
    struct LogTypeFlags {
        explicit LogTypeFlags(bool allSet = false)
            : log(allSet), warning(allSet), error(allSet), asset(allSet), exception(allSet) {}
        void Set(LogType type, bool enabled);
        bool Get(LogType type) const;
        bool Empty() const { return !(log || warning || error || asset || exception); }
        LogTypeFlags Add(const LogTypeFlags& other) const;

        bool log, warning, error, asset, exception;
    };

    /// The filter. Lines arrive from any thread; its tables are locked.
    class Handler final : public ILogHandler {
    public:
        explicit Handler(std::unordered_set<std::string> validCategorySet);

        void EnableCategory(const std::string& category, LogTypeFlags flags, bool additive);
        void EnableCategory(const std::string& category, LogType type, bool enabled);
        bool CategoryEnabled(std::string_view category, LogType type) const;
        /// Puts another handler behind the filter, and gives back the one that was there.
        std::shared_ptr<ILogHandler> Embed(std::shared_ptr<ILogHandler> handler);

        void LogMessage(LogType type, std::string_view tag, std::string_view message) override;
        void LogException(const std::exception& exception, std::string_view context) override;

    private:
        mutable std::mutex lock;
        std::shared_ptr<ILogHandler> defaultHandler;
        const std::unordered_set<std::string> categorySet;
        HashMap<std::string, LogTypeFlags> enabledCategoryMap;
    };

    static std::string GetLogCategory(const std::type_info& type);
    template <class T>
    static std::string GetLogCategory(const T& logObject) {
        return GetLogCategory(typeid(logObject));
    }

    /// Declares a category that is not a class's name, such as "AudioManager". Refused, with an error line, for the
    /// two reserved names.
    static void DeclareCategory(std::string category);
    /// Every known category, gathered anew.
    static std::unordered_set<std::string> Categories();

    /// The installed filter, installing it when there is none.
    static Handler& RegisterHandler();
    static void EnableCategory(const std::string& category, LogType type, bool enabled);
    static void EnableCategorySet(const std::unordered_set<std::string>& categories, LogTypeFlags flags, bool additive);
    /// Puts a handler behind the filter, and gives back the one that was there.
    static std::shared_ptr<ILogHandler> EmbedHandler(std::shared_ptr<ILogHandler> handler);
};

/// A failure under a log category, with a message. Its `Log` does nothing.
class LogError final : public IError {
public:
    LogError(std::string logCategory, std::string message)
        : logCategory(std::move(logCategory)), message(std::move(message)) {}
    template <std::derived_from<IDebugLogType> T>
    LogError(const T& logObject, std::string message)
        : LogError(DebugLogging::GetLogCategory(logObject), std::move(message)) {}
    void Log() override {}

    const std::string logCategory;
    const std::string message;
};

/// A failure that was an exception. Its `Log` does nothing.
class ExceptionError final : public IError {
public:
    explicit ExceptionError(std::exception_ptr exception) : exception(std::move(exception)) {}
    void Log() override {}

    const std::exception_ptr exception;
};

/// The category of asynchronous-operation reports.
struct OperationLog {
    static constexpr const char* Category = "Kelvane.AsynchronousOperation";
};

/// Marks nothing at run time; kept for the classes that time their work.
class ProfilerSampleGroup {
public:
    explicit ProfilerSampleGroup(std::string_view /*suffix*/ = {}) {}
    void BeginSample(const std::type_info& /*type*/) {}
    void EndSample() {}
};

}  // namespace Kelvane
