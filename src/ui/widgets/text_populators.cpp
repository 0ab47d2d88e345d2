/*
 * Puts the text of a UI node, and its look, into a text component. Both refreshes take one path:
 * stop when the component or the node is absent, bring font, colour and size up to date, build the
 * string, then pass it to `SetText`, which writes only a difference. The localised one translates,
 * then formats, then changes case, so the case rules also reach whatever the formatting put in.
 */
#include "ui/widgets/text_populators.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "engine/platform/system_locale.h"
#include "engine/scene/application.h"

namespace Kelvane::Ui {

void UiRawTextPopulator::Refresh() {
    Text* target = text.Get();
    const UiDataStorageNodeRawText* data = node.Get();
    if (!target || !data) return;
    const std::string& raw = textValue.Peek();
    std::string shown = data->bypassFormatting ? raw : data->FormatText(raw);
    ShowLook(*target);
    SetText(*target, std::move(shown));
}

namespace {

// The text goes through ICU as a whole, not letter by letter, because a change of case can change
// the length: "ß" becomes "SS" in capitals.
template <class Convert>
std::string ConvertCase(const std::string& text, const std::string& language, Convert convert) {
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

void UiTextPopulator::Initialise(UiDataStorageNodeText& data, Text& target) {
    // The component's authored text is read here and kept as the fallback key, since a refresh
    // later overwrites it on the component.
    textValue = {data, data.text, std::make_shared<LocalisationString>(data.text.Converter(), target.GetText())};
}

void UiTextPopulator::Refresh() {
    Text* target = text.Get();
    UiDataStorageNodeText* data = node.Get();
    if (!target || !data) return;
    ShowLook(*target);
    const LocalisationPointer& localised = textValue.Peek();
    if (localised == textValue.Default() && data->text.Converter()) {
        // The node may have started after set-up: the authored key translates as the node's own text would.
        localised->Initialise(data->text.Converter());
    }
    // A null localisation is formatted as an empty string instead of being read through.
    std::string shown = data->Format(localised ? localised->Value() : std::string());
    switch (mode) {
        case DisplayMode::AsIs: break;
        case DisplayMode::UpperCase: shown = ToUpperCase(shown, App().Service<SystemLocale>().language); break;
        case DisplayMode::LowerCase: shown = ToLowerCase(shown, App().Service<SystemLocale>().language); break;
        // Reached only by a value outside the three modes. The look has been written by then, but
        // the text stays as it was.
        default: throw InvalidOperationError("Unsupported display mode: " + std::to_string(static_cast<int>(mode)));
    }
    SetText(*target, std::move(shown));
}

void RegisterTextPopulators() {
    Register<UiRawTextPopulator, UiTextPopulator>();
}

}  // namespace Kelvane::Ui
