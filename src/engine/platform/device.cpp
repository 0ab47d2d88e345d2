#include "engine/platform/device.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <random>

#include "engine/platform/preferences.h"
#include "engine/scene/application.h"
#include "engine/scene/settings.h"

namespace Engine {

std::string DesktopDevice::DeviceId() {
    auto& preferences = App().Service<Preferences>();
    if (std::string_view stored = preferences.GetString(deviceIdKey); !stored.empty()) return std::string(stored);
    // From the system's entropy rather than the application's generator, whose seed tests and replays fix.
    std::random_device entropy;
    std::string id;
    static constexpr char digits[] = "0123456789abcdef";
    for (int index = 0; index < 32; ++index) id += digits[entropy() % 16];
    preferences.SetString(deviceIdKey, id);
    return id;
}

std::optional<std::string> DesktopDevice::LaunchLink() {
    std::string link = App().GetSettings().Text("launchLink");
    if (link.empty()) return std::nullopt;
    return link;
}

bool DesktopDevice::InternetReachable() {
    // Asked every frame by whatever waits for a network, so the system's list of interfaces is read again only
    // every few seconds.
    const auto now = std::chrono::steady_clock::now();
    if (reachableAsked && now - *reachableAsked < reachableFor) return reachable;
    reachableAsked = now;
    reachable = false;
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return false;
    for (const ifaddrs* entry = interfaces; entry && !reachable; entry = entry->ifa_next) {
        const bool up = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING);
        const bool address =
            entry->ifa_addr && (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6);
        reachable = up && address && !(entry->ifa_flags & IFF_LOOPBACK);
    }
    freeifaddrs(interfaces);
    return reachable;
}

bool RecordingDevice::ApplicationInstalled(const std::string& applicationId) {
    asked.push_back(applicationId);
    return std::ranges::find(installed, applicationId) != installed.end();
}

}  // namespace Engine
