#pragma once

#include <optional>
#include <string>

#include "data/localisation/localisation_helper.h"
#include "engine/core/type_builder.h"
#include "foundation/engine_names.h"

namespace Kelvane::Localisation {

/// A text that is shown translated: its key, and the translation once looked up. Content writes it as its key. The
/// converter, when there is one, must outlive it.
class LocalisationString {
public:
    static void Describe(TypeBuilder<LocalisationString>& type) {
        type.Field("localisationKey", &LocalisationString::localisationKey).Primary("localisationKey");
    }

    LocalisationString() = default;
    LocalisationString(std::string initialKey) : localisationKey(std::move(initialKey)) {}
    LocalisationString(ILocalisationConverter* converter, std::string initialKey)
        : localisationKey(std::move(initialKey)), converter(converter) {}

    const std::string& Key() const { return localisationKey; }
    /// Forgets the translation.
    void SetKey(std::string key);
    /// The translation, looked up once; without a converter "*" + the key, which shows what is untranslated.
    std::string Value();
    operator std::string() { return Value(); }

    /// Neither forgets the translation.
    void Initialise(ILocalisationConverter* localisationConverter) { converter = localisationConverter; }
    void Initialise(const LocalisationString& other) { converter = other.converter; }
    /// Takes the other's key and forgets the translation; the converter stays.
    void Copy(const LocalisationString& other) { SetKey(other.localisationKey); }

private:
    std::string localisationKey;
    std::optional<std::string> localisationValue;
    ILocalisationConverter* converter = nullptr;
};

}  // namespace Kelvane::Localisation
