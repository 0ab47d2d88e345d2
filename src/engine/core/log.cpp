/*
 * Passes messages and exceptions to one handler for the whole process, which is standard error
 * until `SetHandler` replaces it. The mutex guards the handler and stays held while it runs, so
 * messages from several threads arrive one at a time. A handler must therefore not call `Log`
 * itself, as the mutex is not recursive.
 */
#include "engine/core/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

#include <fmt/format.h>

namespace Engine {

namespace {

class StandardErrorLog final : public ILogHandler {
public:
    void LogMessage(LogType type, std::string_view tag, std::string_view message) override {
        const std::string_view level = type == LogType::Log ? "" : EnumName(type);
        // Empty parts bring no separator: `Info("ready")` prints just "ready".
        fmt::print(stderr, "{}{}{}{}{}\n", level, level.empty() ? "" : ": ", tag, tag.empty() ? "" : ": ", message);
    }
    void LogException(const std::exception& exception, std::string_view context) override {
        fmt::print(stderr, "Exception: {}{}{}\n", context, context.empty() ? "" : ": ", exception.what());
    }
};

struct LogState {
    std::mutex mutex;
    std::shared_ptr<ILogHandler> handler = std::make_shared<StandardErrorLog>();
    // Atomic because it is raised and read without the mutex.
    std::atomic<int> errors = 0;
};

LogState& State() {
    // Made on first use, so logging already works while other static objects are being
    // constructed.
    static LogState state;
    return state;
}

bool IsError(LogType type) {
    return type == LogType::Error || type == LogType::Assert || type == LogType::Exception;
}

}  // namespace

void Log::Write(LogType type, std::string_view tag, std::string_view message) {
    LogState& state = State();
    // Counted before the handler runs, whatever it does with the message.
    if (IsError(type)) ++state.errors;
    const std::lock_guard lock(state.mutex);
    state.handler->LogMessage(type, tag, message);
}

void Log::Info(std::string_view message) {
    Write(LogType::Log, {}, message);
}

void Log::Warning(std::string_view message) {
    Write(LogType::Warning, {}, message);
}

void Log::Error(std::string_view message) {
    Write(LogType::Error, {}, message);
}

void Log::Exception(const std::exception& exception, std::string_view context) {
    LogState& state = State();
    ++state.errors;
    const std::lock_guard lock(state.mutex);
    state.handler->LogException(exception, context);
}

std::shared_ptr<ILogHandler> Log::Handler() {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    // The copy keeps the handler alive after it is replaced.
    return state.handler;
}

void Log::SetHandler(std::shared_ptr<ILogHandler> handler) {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    // Null brings back the standard one, so writers need no null check.
    state.handler = handler ? std::move(handler) : std::make_shared<StandardErrorLog>();
}

int Log::ErrorCount() {
    return State().errors;
}

}  // namespace Engine
