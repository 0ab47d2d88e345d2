#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/inspector/inspector_attributes.h"
#include "engine/core/enumeration.h"
#include "foundation/io/paths.h"
#include "framework/engine_behaviour.h"

namespace Kelvane {

/// The build's configuration, read from the resource "configuration/appconfig".
class ApplicationConfiguration final : public EngineDataAsset {
public:
    enum class Platform { Android = 2, iOS = 3, OSX = 4, Windows = 5, Amazon = 6 };
    BOOST_DESCRIBE_NESTED_ENUM(Platform, Android, iOS, OSX, Windows, Amazon)

    static void Describe(TypeBuilder<ApplicationConfiguration>& type) {
        type.Base<EngineDataAsset>()
            .Field("CurrentPlatform", &ApplicationConfiguration::CurrentPlatform, ReadOnlyInInspectorAttribute())
            .Field("CurrentPlatformIndex", &ApplicationConfiguration::CurrentPlatformIndex,
                   ReadOnlyInInspectorAttribute())
            .Field("CurrentPlatformName", &ApplicationConfiguration::CurrentPlatformName,
                   ReadOnlyInInspectorAttribute())
            .Field("branch", &ApplicationConfiguration::branch, ReadOnlyInInspectorAttribute())
            .Field("commitHash", &ApplicationConfiguration::commitHash, ReadOnlyInInspectorAttribute());
    }

    Platform CurrentPlatform = Platform::Android;
    int CurrentPlatformIndex = 0;
    std::string CurrentPlatformName;
    std::string branch;      ///< Of the source the build was made from.
    std::string commitHash;  ///< The same.
};

/// Who the running program is. Only the program knows, so it provides this service at start-up; until then both
/// are empty.
struct ApplicationIdentity {
    std::string identifier;
    std::string version;
};

/// The build's configuration, loaded once it is first asked for.
struct ApplicationHelper {
    static constexpr std::string_view assetResourcesPath = "Configuration/AppConfig";

    /// Throws `NullReferenceError` while the resource is missing; the next call tries again.
    static const ApplicationConfiguration& Configuration();
    static ApplicationConfiguration::Platform CurrentPlatform() { return Configuration().CurrentPlatform; }
    static int CurrentPlatformIndex() { return Configuration().CurrentPlatformIndex; }
    static const std::string& CurrentPlatformName() { return Configuration().CurrentPlatformName; }
    static const std::string& CurrentBranch() { return Configuration().branch; }
    static const std::string& CurrentCommitHash() { return Configuration().commitHash; }
    static const std::string& BundleIdentifier() { return App().Service<ApplicationIdentity>().identifier; }
    static const std::string& BundleVersion() { return App().Service<ApplicationIdentity>().version; }
    /// Always throws `NotImplementedError`.
    [[noreturn]] static std::int64_t BuildNumber();
};

/// Hands text and files to another program through the platform's share sheet.
struct SocialSharingHelper {
    static void Share(std::string body, std::string subject, bool chooser, std::string chooserText, std::string url,
                      std::vector<std::string> filePathList);
    static void ShareImage(std::string body, std::string subject, const Io::Path::SystemPath& imagePath);
};

}  // namespace Kelvane
