#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Engine {

/// What the game asks of the device it runs on. Reach it as `App().Service<Device>()`; the program provides a
/// `DesktopDevice`, a test a `RecordingDevice`.
class Device {
public:
    virtual ~Device() = default;
    /// An id for this installation, the same at every start.
    virtual std::string DeviceId() = 0;
    /// The address the game was launched with, if any.
    virtual std::optional<std::string> LaunchLink() = 0;
    /// Whether another application of that id is installed.
    virtual bool ApplicationInstalled(const std::string& applicationId) = 0;
};

/// The desktop: a random id made on the first start and kept in the preferences (never the machine's own), the launch
/// link of the setting "launchLink", and no other application installed.
class DesktopDevice final : public Device {
public:
    static constexpr std::string_view deviceIdKey = "Device_Id";

    std::string DeviceId() override;
    std::optional<std::string> LaunchLink() override;
    bool ApplicationInstalled(const std::string&) override { return false; }
};

/// Answers what a test sets, and notes the applications asked about.
class RecordingDevice final : public Device {
public:
    std::string DeviceId() override { return deviceId; }
    std::optional<std::string> LaunchLink() override { return launchLink; }
    bool ApplicationInstalled(const std::string& applicationId) override;

    std::string deviceId = "test-device";
    std::optional<std::string> launchLink;
    std::vector<std::string> installed, asked;
};

}  // namespace Engine
