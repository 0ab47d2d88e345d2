#include "framework/logging/debug_logging_configuration.h"

#include <fstream>

#include "framework/logging/debug_logging.h"

namespace Kelvane {

void DebugLoggingConfiguration::Describe(TypeBuilder<DebugLoggingConfiguration>& type) {
    type.Base<DataAsset>()
        .Field("logEnabledCategoryList", &DebugLoggingConfiguration::logEnabledCategoryList)
        .Field("warningDisabledCategoryList", &DebugLoggingConfiguration::warningDisabledCategoryList)
        .Field("errorDisabledCategoryList", &DebugLoggingConfiguration::errorDisabledCategoryList)
        .Field("logToFile", &DebugLoggingConfiguration::logToFile);
}

void DebugLoggingConfiguration::Activate() {
    if (logToFile && !defaultLogHandler) {
        const auto folder = App().DataFolder() / "Kelvane";
        std::filesystem::create_directories(folder);
        logFilePath = folder / "DebugLogging.log";
        auto old = logFilePath;
        old += ".old";
        std::filesystem::remove(old);
        std::error_code missing;
        std::filesystem::rename(logFilePath, old, missing);
        if (missing && missing != std::errc::no_such_file_or_directory) {
            throw IoError("Cannot keep the previous log file: " + missing.message());
        }
        // Shares itself without owning itself twice: the engine's asset keeps it alive.
        defaultLogHandler = DebugLogging::EmbedHandler(Share(*this));
    }
    DebugLogging::EnableCategory(DebugLogging::uncategorised, LogType::Log, false);
    for (const auto& category : logEnabledCategoryList) DebugLogging::EnableCategory(category, LogType::Log, true);
    for (const auto& category : warningDisabledCategoryList) {
        DebugLogging::EnableCategory(category, LogType::Warning, false);
    }
    for (const auto& category : errorDisabledCategoryList) {
        DebugLogging::EnableCategory(category, LogType::Error, false);
    }
}

void DebugLoggingConfiguration::Append(std::string_view line) const {
    std::ofstream file(logFilePath, std::ios::app | std::ios::binary);
    if (!file) throw IoError("Cannot append to the log file " + logFilePath.string());
    file << line << '\n';
}

void DebugLoggingConfiguration::LogMessage(LogType type, std::string_view tag, std::string_view message) {
    if (!message.empty()) Append(std::string(EnumName(type)) + ": " + std::string(message));
    if (defaultLogHandler) defaultLogHandler->LogMessage(type, tag, message);
}

void DebugLoggingConfiguration::LogException(const std::exception& exception, std::string_view context) {
    Append(std::string("Exception: ") + exception.what());
    if (defaultLogHandler) defaultLogHandler->LogException(exception, context);
}

}  // namespace Kelvane
