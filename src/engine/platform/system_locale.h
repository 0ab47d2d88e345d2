#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/format.h"

namespace Engine {

/// The device's language and region, as the environment tells them. Reach it as `App().Service<SystemLocale>()`,
/// which reads the environment once; a test provides its own.
struct SystemLocale {
    /// From `LC_ALL`, `LC_MESSAGES` or `LANG`, the first that is set; "C", "POSIX" and none at all are en-US.
    SystemLocale();
    SystemLocale(std::string language, std::string script, std::string country);

    /// A POSIX locale name, "language[_COUNTRY][.codeset][@modifier]"; a modifier that names a script ("latin",
    /// "cyrillic") gives it.
    static SystemLocale Parse(std::string_view posixName);
    /// Whether the culture data has a locale of that name ("zh-Hant-TW", "pt_BR"), or of its language and region.
    static bool IsKnown(std::string_view localeName);

    /// How this locale writes numbers and dates: the culture of its language, script and country, or en-US's when the
    /// culture data does not know them. Made on first use and kept.
    const Culture& CurrentCulture() const;

    std::string language;  ///< ISO 639, lower case: "pt".
    std::string script;    ///< ISO 15924, title case, "Hant", or empty.
    std::string country;   ///< ISO 3166, upper case: "BR"; may be empty.

private:
    mutable std::optional<Culture> culture;
};

}  // namespace Engine
