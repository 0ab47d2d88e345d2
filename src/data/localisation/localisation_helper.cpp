/*
 * Builds translation keys, prefix first and the key in lower case, and hands them to a converter;
 * it also lists the supported language codes.
 */
#include "data/localisation/localisation_helper.h"

#include <array>

#include "engine/core/text.h"

namespace Kelvane::Localisation {

std::set<std::string> LocalisationHelper::SupportedLocalisationKeys() {
    static constexpr std::array<std::string_view, 34> codes = {
        "en", "fr", "es", "pt", "it", "de", "zh", "zh-hans", "zh-hant", "nl", "ja", "ko", "vi", "ru", "sv", "da", "fi",
        "nb", "tr", "el", "id", "ms", "th", "hi", "hu",      "pl",      "cs", "sk", "uk", "hr", "ca", "ro", "he", "ar"};
    // Each call builds a new set, in alphabetical order.
    return {codes.begin(), codes.end()};
}

std::string LocalisationHelper::FormatLocalisationKey(std::string_view unformattedKey) {
    // The prefix goes on unconditionally: "Play" becomes "loc_play", but "loc_play" becomes
    // "loc_loc_play".
    return std::string(Prefix) + Engine::ToLowerAscii(unformattedKey);
}

std::string LocalisationHelper::FormatLocalisationKey(std::string_view sheet, std::string_view unformattedKey) {
    return std::string(Prefix) + std::string(sheet) + "_" + Engine::ToLowerAscii(unformattedKey);
}

std::string LocalisationHelper::LocaliseKey(ILocalisationConverter& converter, std::string_view unformattedKey) {
    return converter.ConvertLocalisationText(FormatLocalisationKey(unformattedKey));
}

}  // namespace Kelvane::Localisation
