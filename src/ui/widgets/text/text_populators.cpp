/*
 * Turns a localised value into the string a label shows. ShownText translates it, has the node
 * format it and then changes its case through ICU, using the device's language.
 */
#include "ui/widgets/text/text_populators.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "engine/platform/system_locale.h"
#include "engine/scene/application.h"

namespace Kelvane::Ui {

namespace {

template <class Convert>
std::string ConvertCase(const std::string& text, const std::string& language, Convert convert) {
    // Case mapping depends on the language and can change the length ("ß" becomes "SS"), so the
    // whole string is converted, not single bytes.
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
    convert(unicode, icu::Locale(language.c_str()));
    std::string converted;
    unicode.toUTF8String(converted);
    return converted;
}

}  // namespace

std::string ToUpperCase(const std::string& text, const std::string& language) {
    return ConvertCase(text, language,
                       [](icu::UnicodeString& unicode, const icu::Locale& locale) { unicode.toUpper(locale); });
}

std::string ToLowerCase(const std::string& text, const std::string& language) {
    return ConvertCase(text, language,
                       [](icu::UnicodeString& unicode, const icu::Locale& locale) { unicode.toLower(locale); });
}

std::string ShownText(UiDataStorageNodeText& data, const ElementValue<LocalisationValue>& value, TextDisplayMode mode) {
    const LocalisationPointer& localised = value.Peek();
    // Only the component's authored default is initialised here, and only once the node has a
    // converter.
    if (localised == value.Default() && data.text.Converter()) {
        // The node may have started after set-up: the authored key translates as the node's own text would.
        localised->Initialise(data.text.Converter());
    }
    // Formatting comes before the case change, so what the format adds is converted too. A null
    // value is formatted as an empty string.
    std::string shown = data.Format(localised ? localised->Value() : std::string());
    switch (mode) {
        case TextDisplayMode::AsIs: return shown;
        case TextDisplayMode::UpperCase: return ToUpperCase(shown, App().Service<SystemLocale>().language);
        case TextDisplayMode::LowerCase: return ToLowerCase(shown, App().Service<SystemLocale>().language);
    }
    // Reached only by a value outside the enum, such as one cast from a number.
    throw InvalidOperationError("Unsupported display mode: " + std::to_string(static_cast<int>(mode)));
}

void RegisterTextPopulators() {
    Register<UiRawTextPopulator, UiRawMeshTextPopulator, UiTextPopulator, UiMeshTextPopulator>();
}

}  // namespace Kelvane::Ui
