#pragma once

#include <string>
#include <vector>

#include "engine/core/enumeration.h"

namespace Engine {

enum class BatteryStatus { Unknown, Charging, Discharging, NotCharging, Full };
BOOST_DESCRIBE_ENUM(BatteryStatus, Unknown, Charging, Discharging, NotCharging, Full)

/// What the program can tell of the machine it runs on. Reach it as `App().Service<DeviceInfo>()`, read from the
/// system once; a test provides its own.
struct DeviceInfo {
    /// From the system.
    DeviceInfo();
    DeviceInfo(std::string model, BatteryStatus batteryStatus, float batteryLevel)
        : model(std::move(model)), batteryStatus(batteryStatus), batteryLevel(batteryLevel) {}

    std::string model;
    BatteryStatus batteryStatus = BatteryStatus::Unknown;
    /// From 0 to 1; -1 without a battery.
    float batteryLevel = -1;
};

/// Hands text and files to another program, as a phone's share sheet does. This one, the desktop's, has nothing to
/// hand them to: it says so and answers false. A platform that can share overrides `Share`. Reach it as
/// `App().Service<ShareSheet>()`.
class ShareSheet {
public:
    struct Request {
        std::string body, subject;
        bool chooser = false;
        std::string chooserText;
        /// Wins over the files.
        std::string url;
        std::vector<std::string> filePaths;
    };

    virtual ~ShareSheet() = default;
    virtual bool Share(const Request& request);
};

}  // namespace Engine
