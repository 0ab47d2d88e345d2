#pragma once

#include <set>
#include <string>
#include <string_view>

namespace Kelvane::Localisation {

/// How UI nodes and texts reach the application's translations.
class ILocalisationConverter {
public:
    virtual ~ILocalisationConverter() = default;
    virtual std::string Language() const = 0;
    virtual std::string LanguageCode() const = 0;
    virtual std::string ConvertLocalisationText(std::string_view key) = 0;
};

/// The rules of translation keys.
struct LocalisationHelper {
    static constexpr std::string_view Prefix = "loc_";

    /// The 34 language codes that the game can be translated into.
    static std::set<std::string> SupportedLocalisationKeys();
    /// "loc_" + the key in lower case.
    static std::string FormatLocalisationKey(std::string_view unformattedKey);
    /// "loc_" + the sheet, as given, + "_" + the key in lower case.
    static std::string FormatLocalisationKey(std::string_view sheet, std::string_view unformattedKey);
    static std::string LocaliseKey(ILocalisationConverter& converter, std::string_view unformattedKey);
};

}  // namespace Kelvane::Localisation
