#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/manager.h"

namespace Kelvane {

/// Settings of the category filter and the optional log file. Once activated with `logToFile`, it writes every line
/// that passes the filter to "DebugLogging.log" in the folder "Kelvane" of the data folder, keeping the previous file
/// with ".old" appended, and passes the line on.
class DebugLoggingConfiguration final : public DataAsset, public ILogHandler {
public:
    static void Describe(TypeBuilder<DebugLoggingConfiguration>& type);

    void Activate();
    void LogMessage(LogType type, std::string_view tag, std::string_view message) override;
    void LogException(const std::exception& exception, std::string_view context) override;

    const std::filesystem::path& LogFilePath() const { return logFilePath; }

    std::vector<std::string> logEnabledCategoryList;
    std::vector<std::string> warningDisabledCategoryList;
    std::vector<std::string> errorDisabledCategoryList;
    bool logToFile = false;

private:
    void Append(std::string_view line) const;

    std::shared_ptr<ILogHandler> defaultLogHandler;
    std::filesystem::path logFilePath;
};

/// The first manager every initialiser acquires. It does not activate its configuration.
class DebugLoggingConfigurationManager final : public Manager {
public:
    static void Describe(TypeBuilder<DebugLoggingConfigurationManager>& type) {
        type.Base<Manager>().Field("configuration", &DebugLoggingConfigurationManager::configuration);
    }

    std::shared_ptr<DebugLoggingConfiguration> configuration;
};

}  // namespace Kelvane
