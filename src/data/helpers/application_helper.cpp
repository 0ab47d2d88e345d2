#include "data/helpers/application_helper.h"

#include "engine/platform/device_info.h"
#include "engine/scene/resources.h"

namespace Kelvane {

namespace {

/// What `ApplicationHelper` keeps, per application.
struct ConfigurationCache {
    std::shared_ptr<ApplicationConfiguration> configuration;
};

}  // namespace

const ApplicationConfiguration& ApplicationHelper::Configuration() {
    ConfigurationCache& cache = App().Service<ConfigurationCache>();
    if (!cache.configuration) {
        cache.configuration = LoadResource<ApplicationConfiguration>(assetResourcesPath);
        if (!cache.configuration) {
            throw NullReferenceError("Failed to load application-configuration '" + std::string(assetResourcesPath) +
                                     "'.");
        }
    }
    return *cache.configuration;
}

std::int64_t ApplicationHelper::BuildNumber() {
    throw NotImplementedError(
        "The build number must be read from the running application: the version entered in the engine can be "
        "changed afterwards by the platform's build tool.");
}

void SocialSharingHelper::Share(std::string body, std::string subject, bool chooser, std::string chooserText,
                                std::string url, std::vector<std::string> filePathList) {
    App().Service<ShareSheet>().Share({std::move(body), std::move(subject), chooser, std::move(chooserText),
                                       std::move(url), std::move(filePathList)});
}

void SocialSharingHelper::ShareImage(std::string body, std::string subject, const Io::Path::SystemPath& imagePath) {
    Share(std::move(body), std::move(subject), true, "Select app to share with", {}, {imagePath.PathString()});
}

}  // namespace Kelvane
