/*
 * Sets up the splash from authored data: the loading text takes the translation for the device's
 * language, and artwork linked to other platforms is switched off. The two components share no
 * state, and each does its work in its own engine callback.
 */
#include "template/startup/logo_splash.h"

#include "data/localisation/locale.h"
#include "engine/core/text.h"

namespace Template {

void LogoSplash::Translation::Describe(TypeBuilder<Translation>& type) {
    type.Field("language", &Translation::language).Field("text", &Translation::text);
}

void LogoSplash::Describe(TypeBuilder<LogoSplash>& type) {
    type.Base<Component>()
        .Field("loadingText", &LogoSplash::loadingText)
        .Field("loadingTextLocalisation", &LogoSplash::loadingTextLocalisation);
}

void LogoSplash::OnFirstFrame() {
    if (!loadingText || loadingTextLocalisation.empty()) return;
    const std::string& language = Locale::Language();
    for (const Translation& translation : loadingTextLocalisation) {
        // Only the authored side is lower-cased, so an entry "zh-Hant" meets the language
        // "zh-hant". The first match wins; without one the text stays as authored.
        if (ToLowerAscii(translation.language) != language) continue;
        loadingText->SetText(translation.text);
        return;
    }
}

void PlatformSplashSelector::PlatformSplashObjectLink::Describe(TypeBuilder<PlatformSplashObjectLink>& type) {
    type.Field("runtimePlatform", &PlatformSplashObjectLink::runtimePlatform)
        .Field("splashObject", &PlatformSplashObjectLink::splashObject);
}

void PlatformSplashSelector::Describe(TypeBuilder<PlatformSplashSelector>& type) {
    type.Base<EngineBehaviour>()
        .Field("platformSplashObjectLinks", &PlatformSplashSelector::platformSplashObjectLinks)
        .Field("defaultSplashObject", &PlatformSplashSelector::defaultSplashObject);
}

void PlatformSplashSelector::OnWake() {
    EngineBehaviour::OnWake();
    bool matched = false;
    for (const PlatformSplashObjectLink& link : platformSplashObjectLinks) {
        if (link.runtimePlatform == CurrentPlatform()) {
            // The object of a matching link keeps its authored active state; it is not switched on
            // here.
            matched = true;
        } else if (link.splashObject) {
            link.splashObject->SetActive(false);
        }
    }
    // Waits for the whole loop, since the matching link may be the last one. Without a match the
    // default object is left as it was.
    if (matched && defaultSplashObject) defaultSplashObject->SetActive(false);
}

}  // namespace Template
