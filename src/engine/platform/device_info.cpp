/*
 * Fills `DeviceInfo` from Linux's sysfs, where each value is a small text file, and provides the
 * desktop's share sheet, which only logs a warning and refuses.
 */
#include "engine/platform/device_info.h"

#include <filesystem>
#include <fstream>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/text.h"

namespace Engine {

namespace {

namespace fs = std::filesystem;

// A file that is missing or unreadable gives an empty string, which callers treat as unknown.
std::string ReadLine(const fs::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return std::string(Trim(line));
}

}  // namespace

DeviceInfo::DeviceInfo() {
    model = ReadLine("/sys/devices/virtual/dmi/id/product_name");
    if (model.empty()) model = "Unknown";
    std::error_code error;
    // Given the error code, a missing folder yields an empty range instead of throwing, and the
    // battery's defaults stay.
    for (const fs::directory_entry& supply : fs::directory_iterator("/sys/class/power_supply", error)) {
        if (ReadLine(supply.path() / "type") != "Battery") continue;
        const std::string status = ToLowerAscii(ReadLine(supply.path() / "status"));
        static constexpr std::pair<std::string_view, BatteryStatus> statuses[] = {
            {"charging", BatteryStatus::Charging},
            {"discharging", BatteryStatus::Discharging},
            {"not charging", BatteryStatus::NotCharging},
            {"full", BatteryStatus::Full}};
        for (const auto& [name, value] : statuses) {
            if (status == name) batteryStatus = value;
        }
        // The capacity is a percentage: "57" becomes 0.57. Text that is no number leaves -1.
        if (const std::optional<int> capacity = ParseInt(ReadLine(supply.path() / "capacity"))) {
            batteryLevel = static_cast<float>(*capacity) / 100;
        }
        // Only the first battery found counts.
        break;
    }
}

bool ShareSheet::Share(const Request& request) {
    Log::Warning(fmt::format("Sharing is not available here: \"{}\" was not shared", request.subject));
    return false;
}

}  // namespace Engine
