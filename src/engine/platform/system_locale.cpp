/*
 * Reads the locale from the environment, splits its name into language, script and country, and
 * matches these against ICU's list of locales to choose a culture. The default constructor goes
 * through `Parse`; `CurrentCulture` joins the parts again and asks `IsKnown` before using them.
 */
#include "engine/platform/system_locale.h"

#include <unicode/locid.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "engine/core/text.h"

namespace Engine {

SystemLocale::SystemLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable that is set but empty counts as unset, and the next one is tried.
        if (value && *value) {
            *this = Parse(value);
            return;
        }
    }
    *this = Parse("C");
}

SystemLocale::SystemLocale(std::string language, std::string script, std::string country)
    : language(std::move(language)), script(std::move(script)), country(std::move(country)) {}

// Cuts from the back: "sr_RS.UTF-8@latin" loses "latin", then ".UTF-8", and "sr_RS" splits into
// "sr" and "RS", with script "Latn". Without a separator the whole rest is the language and the
// country stays empty.
SystemLocale SystemLocale::Parse(std::string_view posixName) {
    std::string_view rest = posixName;
    std::string_view modifier;
    if (const auto at = rest.find('@'); at != std::string_view::npos) {
        modifier = rest.substr(at + 1);
        rest = rest.substr(0, at);
    }
    if (const auto dot = rest.find('.'); dot != std::string_view::npos) rest = rest.substr(0, dot);
    if (rest.empty() || rest == "C" || rest == "POSIX") return {"en", "", "US"};

    // The default constructor must not be used here: it calls `Parse` itself and would recurse.
    SystemLocale locale({}, {}, {});
    const auto separator = rest.find_first_of("_-");
    locale.language = ToLowerAscii(rest.substr(0, separator));
    if (separator != std::string_view::npos) locale.country = ToUpperAscii(rest.substr(separator + 1));
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> scripts = {
        {{"latin", "Latn"}, {"cyrillic", "Cyrl"}, {"devanagari", "Deva"}}};
    for (const auto& [name, code] : scripts) {
        if (EqualsIgnoreCase(modifier, name)) locale.script = code;
    }
    return locale;
}

// The culture is kept after the first call, so later changes to the public fields do not reach it.
// The reference points into this object and must not outlive it.
const Culture& SystemLocale::CurrentCulture() const {
    if (culture) return *culture;
    std::string code = ToLowerAscii(language);
    if (!script.empty()) code += "-" + ToLowerAscii(script);
    code += "-" + ToUpperAscii(country);
    culture = Culture::FromLocale(IsKnown(code) ? std::string_view(code) : std::string_view("en-US"));
    return *culture;
}

bool SystemLocale::IsKnown(std::string_view localeName) {
    std::string name(localeName);
    // ICU separates the parts of a locale name with underscores.
    std::replace(name.begin(), name.end(), '-', '_');
    const icu::Locale wanted = icu::Locale::createCanonical(name.c_str());
    if (wanted.isBogus() || !*wanted.getLanguage()) return false;
    int32_t count = 0;
    const icu::Locale* available = icu::Locale::getAvailableLocales(count);
    for (int32_t index = 0; index < count; ++index) {
        const icu::Locale& known = available[index];
        if (std::string_view(known.getLanguage()) != wanted.getLanguage()) continue;
        // A part that the wanted name lacks matches anything, so "pt" finds any Portuguese locale.
        if (*wanted.getCountry() && std::string_view(known.getCountry()) != wanted.getCountry()) continue;
        // Scripts are compared only when both sides name one: "en-Latn-US" still matches "en_US".
        if (*wanted.getScript() && *known.getScript() && std::string_view(known.getScript()) != wanted.getScript()) {
            continue;
        }
        return true;
    }
    return false;
}

}  // namespace Engine
