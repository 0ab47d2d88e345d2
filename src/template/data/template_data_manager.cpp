/*
 * Turns text keys into text through two tables whose loads are started at registration. A lookup
 * first settles the language, then asks the tables with the key as given, and last in lower case.
 * Because the language is handed out during lookups and not when a load ends, the two tables may
 * arrive in either order.
 */
#include "template/data/template_data_manager.h"

#include "data/localisation/locale.h"
#include "engine/core/text.h"

namespace Template {

using Kelvane::DataManagement::LocalisationDataStorage;

void TemplateDataManager::OnRegister() {
    BaseDataManager::OnRegister();
    LoadLocalisationStorage(nullptr, std::string(GameTableName));
    LoadLocalLocalisationStorage(nullptr, std::string(TemplateTableName));
}

void TemplateDataManager::LoadRemoteData(std::function<void()> /*onComplete*/) {
    throw Kelvane::NotImplementedError("The template's data manager loads no remote data");
}

void TemplateDataManager::EnsureLanguage() {
    LocalisationDataStorage* game = GetLocalisationDataStorage();
    // The choice is made once: the flag is set even when the device's language is not among the
    // game's, and the defaults then stay.
    if (!languageChosen && game) {
        languageChosen = true;
        const std::string& device = Kelvane::Locale::Language();
        if (game->Localisations().contains(device)) {
            language = device;
            languageCode = Kelvane::Locale::LanguageCode();
        }
    }
    if (!languageChosen) return;
    for (LocalisationDataStorage* table : {game, GetLocalLocalisationDataStorage()}) {
        // A table that loads after the choice gets its language here on the next lookup; one that
        // already has a language is left alone.
        if (table && !table->Language()) table->SetLanguage(languageCode);
    }
}

std::string TemplateDataManager::ConvertLocalisationText(std::string_view key) {
    EnsureLanguage();
    // Without the game's table no language is chosen, and neither table can translate yet.
    if (!GetLocalisationDataStorage()) return std::string(key);
    std::string result = TranslateThroughBoth(key);
    if (result != key) return result;
    // The tables keep their keys in lower case, while names such as an advert type's come capitalised.
    const std::string lower = Engine::ToLowerAscii(key);
    if (lower == key) return result;
    std::string translated = TranslateThroughBoth(lower);
    // If the lower-case try fails too, the caller gets its own spelling back: an unknown
    // "VideoReward" returns as "VideoReward", not "videoreward".
    return translated == lower ? result : translated;
}

std::string TemplateDataManager::TranslateThroughBoth(std::string_view key) const {
    std::string result = GetLocalisationDataStorage()->Translate(key);
    LocalisationDataStorage* shared = GetLocalLocalisationDataStorage();
    if (shared && result == key) return shared->Translate(key);
    return result;
}

void RegisterTemplateDataTypes() {
    Register<TemplateDataManager, LocalisationBuildings, LocalisationClasses, LocalisationGdpr, LocalisationIdle,
             LocalisationLoading, LocalisationLocalNotifications, LocalisationOrnaments, LocalisationTemplate,
             LocalisationWorlds, LocalisationZones>();
}

}  // namespace Template
