#pragma once

#include <exception>
#include <memory>
#include <string_view>

#include "engine/core/enumeration.h"
#include "engine/core/function_ref.h"

namespace Engine {

enum class LogType { Error, Assert, Warning, Log, Exception };
BOOST_DESCRIBE_ENUM(LogType, Error, Assert, Warning, Log, Exception)

/// Where log lines go. Calls come from any thread, but one at a time.
class ILogHandler {
public:
    virtual ~ILogHandler() = default;
    /// `tag` is the line's category, or empty.
    virtual void LogMessage(LogType type, std::string_view tag, std::string_view message) = 0;
    /// `context` says where it was caught, or is empty.
    virtual void LogException(const std::exception& exception, std::string_view context) = 0;
};

/// The log, safe on any thread. It goes to standard error until the handler is replaced; an `Application` puts back
/// the handler it found when it ends.
namespace Log {

void Write(LogType type, std::string_view tag, std::string_view message);
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Exception(const std::exception& exception, std::string_view context = {});

std::shared_ptr<ILogHandler> Handler();
void SetHandler(std::shared_ptr<ILogHandler> handler);

/// Errors, failed assertions and exceptions logged since the process started, whatever the handler did with them.
int ErrorCount();

}  // namespace Log

}  // namespace Engine
