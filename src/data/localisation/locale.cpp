/*
 * Answers questions about the device's language and region from one snapshot. The first call makes
 * `Cache` build `LocaleCache`, which copies the platform's `SystemLocale` and puts the codes into
 * a fixed letter case; later calls read that copy, so language, region and culture agree with each
 * other.
 */
#include "data/localisation/locale.h"

#include <algorithm>
#include <array>

#include "engine/core/text.h"
#include "engine/platform/system_locale.h"
#include "engine/scene/application.h"

namespace Kelvane {

namespace {

constexpr std::array<std::string_view, 28> euRegions = {"AT", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "ES", "FI",
                                                        "FR", "GB", "GR", "HR", "HU", "IE", "IT", "LT", "LU", "LV",
                                                        "MT", "NL", "PL", "PT", "RO", "SE", "SI", "SK"};

/// What `Locale` keeps, per application.
struct LocaleCache {
    LocaleCache() : device(Engine::App().Service<Engine::SystemLocale>()) {
        // Language "zh" with script "Hant" gives "zh-hant"; an empty script adds no dash, so "en"
        // stays "en".
        language = Engine::ToLowerAscii(device.language);
        if (!device.script.empty()) language += "-" + Engine::ToLowerAscii(device.script);
        region = Engine::ToUpperAscii(device.country);
    }

    /// As it was when first read.
    Engine::SystemLocale device;
    std::string language, region;
};

LocaleCache& Cache() {
    return Engine::App().Service<LocaleCache>();
}

}  // namespace

const std::string& Locale::Language() {
    return Cache().language;
}

const std::string& Locale::Region() {
    return Cache().region;
}

std::string Locale::LanguageCode() {
    return Language() + "-" + Region();
}

std::string Locale::Identifier() {
    return Language() + "_" + Region();
}

bool Locale::IsEuRegion(std::string_view region) {
    // The list is upper case and the search exact, so "de" must become "DE" before it can be
    // found.
    const std::string upper = Engine::ToUpperAscii(region);
    return std::find(euRegions.begin(), euRegions.end(), upper) != euRegions.end();
}

bool Locale::IsGdprRegion(std::string_view region) {
    return Engine::EqualsIgnoreCase(region, "GB") || IsEuRegion(region);
}

const Engine::Culture& Locale::CultureInfo() {
    return Cache().device.CurrentCulture();
}

}  // namespace Kelvane
