#pragma once

#include <chrono>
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
    /// Whether the internet can be reached by any network at all; a yes promises no particular server.
    virtual bool InternetReachable() = 0;
};

/// The desktop: a random id made on the first start and kept in the preferences (never the machine's own), the launch
/// link of the setting "launchLink", no other application installed, and the internet reachable while a network
/// interface other than the loopback one is up with an address.
class DesktopDevice final : public Device {
public:
    static constexpr std::string_view deviceIdKey = "Device_Id";

    std::string DeviceId() override;
    std::optional<std::string> LaunchLink() override;
    bool ApplicationInstalled(const std::string&) override { return false; }
    /// Read from the system at most every five seconds.
    bool InternetReachable() override;

private:
    static constexpr std::chrono::seconds reachableFor{5};
    std::optional<std::chrono::steady_clock::time_point> reachableAsked;
    bool reachable = false;
};

/// Answers what a test sets, and notes the applications asked about.
class RecordingDevice final : public Device {
public:
    std::string DeviceId() override { return deviceId; }
    std::optional<std::string> LaunchLink() override { return launchLink; }
    bool ApplicationInstalled(const std::string& applicationId) override;
    bool InternetReachable() override { return internetReachable; }

    std::string deviceId = "test-device";
    bool internetReachable = true;
    std::optional<std::string> launchLink;
    std::vector<std::string> installed, asked;
};

}  // namespace Engine
