#include "engine/platform/device.h"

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

bool RecordingDevice::ApplicationInstalled(const std::string& applicationId) {
    asked.push_back(applicationId);
    return std::ranges::find(installed, applicationId) != installed.end();
}

}  // namespace Engine
