#pragma once

#include <string>
#include <vector>

#include "engine/canvas/text.h"
#include "framework/engine_behaviour.h"

namespace Template {

/// The platforms a build can run on; the desktop's is `LinuxPlayer`.
enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };
BOOST_DESCRIBE_ENUM(RuntimePlatform, LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer)

/// The platform this program runs on.
constexpr RuntimePlatform CurrentPlatform() {
    return RuntimePlatform::LinuxPlayer;
}

/// On the splash that covers the start: shows its loading text in the device's language, when a translation has it.
class LogoSplash final : public Component {
public:
    struct Translation {
        static void Describe(TypeBuilder<Translation>& type);
        std::string language;
        std::string text;
    };

    static void Describe(TypeBuilder<LogoSplash>& type);

    void OnFirstFrame() override;

    Ref<Text> loadingText;
    /// Matched by language, lower-cased, against the device's language, such as "pt" or "zh-hant".
    std::vector<Translation> loadingTextLocalisation;
};

/// Keeps the splash artwork meant for the running platform: every linked object of another platform is deactivated,
/// and the default object too once any link matched.
class PlatformSplashSelector final : public EngineBehaviour {
public:
    struct PlatformSplashObjectLink {
        static void Describe(TypeBuilder<PlatformSplashObjectLink>& type);
        RuntimePlatform runtimePlatform = RuntimePlatform::LinuxPlayer;
        Ref<SceneObject> splashObject;
    };

    static void Describe(TypeBuilder<PlatformSplashSelector>& type);

    void OnWake() override;

    std::vector<PlatformSplashObjectLink> platformSplashObjectLinks;
    Ref<SceneObject> defaultSplashObject;
};

}  // namespace Template
