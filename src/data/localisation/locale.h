#pragma once

#include <string>
#include <string_view>

#include "engine/core/format.h"

namespace Kelvane {

/// The device's language, region and culture, and whether the region falls under EU rules. Read from the platform's
/// `SystemLocale` on first need and kept for the life of the application: a change of device language while running
/// is not seen.
class Locale {
public:
    static constexpr std::string_view DefaultLanguage = "en";
    static constexpr std::string_view DefaultRegion = "US";
    static constexpr std::string_view DefaultLanguageCode = "en-US";

    /// Lower case, with the script when there is one: "zh-hant".
    static const std::string& Language();
    /// Upper case: "TW".
    static const std::string& Region();
    /// `Language` + "-" + `Region`: "zh-hant-TW".
    static std::string LanguageCode();
    /// `Language` + "_" + `Region`.
    static std::string Identifier();

    /// One of the 28 regions of the EU's rules, in any letter case.
    static bool IsEuRegion(std::string_view region);
    /// GB, or an EU region.
    static bool IsGdprRegion(std::string_view region);
    static bool EuRegion() { return IsEuRegion(Region()); }
    static bool GdprRegion() { return IsGdprRegion(Region()); }

    /// The culture of `LanguageCode`, or of en-US when the culture data does not know it.
    static const Engine::Culture& CultureInfo();
};

}  // namespace Kelvane
