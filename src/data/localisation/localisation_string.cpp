/*
 * Looks a key's translation up through the converter once and reuses it until the key is set
 * again.
 */
#include "data/localisation/localisation_string.h"

namespace Kelvane::Localisation {

void LocalisationString::SetKey(std::string key) {
    localisationKey = std::move(key);
    localisationValue.reset();
}

std::string LocalisationString::Value() {
    if (localisationValue) return *localisationValue;
    // This text is not kept, so a converter given later still takes effect.
    if (!converter) return "*" + localisationKey;
    localisationValue = converter->ConvertLocalisationText(localisationKey);
    return *localisationValue;
}

}  // namespace Kelvane::Localisation
