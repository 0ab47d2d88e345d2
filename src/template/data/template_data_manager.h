#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "data/localisation/localisation_helper.h"
#include "data/tables/base_data_manager.h"

namespace Template {

/// The template's data manager and the UI's translator. It loads the game's translation table and the template's,
/// picks the language once the game's has arrived (the device's when the game supports it, else "en" and "en-US") and
/// translates through the game's table first and the template's for what that leaves untranslated; a key that neither
/// knows is tried once more in lower case, the tables' own form. The game's table
/// is required: a failed load is logged naming it, and keys then come back as they are.
class TemplateDataManager final : public Kelvane::DataManagement::BaseDataManager,
                                  public Kelvane::Localisation::ILocalisationConverter {
public:
    static void Describe(TypeBuilder<TemplateDataManager>& type) {
        type.Base<Kelvane::DataManagement::BaseDataManager>();
    }

    static constexpr std::string_view TemplateTableName = "data_template_localisation";
    static constexpr std::string_view GameTableName = "data_game_localisation";

    /// Starts both loads, as soon as the base knows the asset manager.
    void OnRegister() override;
    /// Not supported: throws `NotImplementedError`.
    void LoadRemoteData(std::function<void()> onComplete) override;

    std::string Language() const override { return language; }
    std::string LanguageCode() const override { return languageCode; }
    std::string ConvertLocalisationText(std::string_view key) override;

private:
    /// Chooses the language once the game's table is there, and hands it to each table that has none yet.
    void EnsureLanguage();
    /// The game's translation, or the template's where the game's has none; needs the game's table.
    std::string TranslateThroughBoth(std::string_view key) const;

    bool languageChosen = false;
    std::string language = "en";
    std::string languageCode = "en-US";
};

/// A translation row type named after the sheet of the translation tables that its rows are imported from.
template <class T>
void DescribeLocalisationSheet(TypeBuilder<T>& type, std::string sheet) {
    using Node = Kelvane::DataManagement::LocalisationDataStorageNode;
    type.template Base<Node>().Marked(Node::SheetAttribute(std::move(sheet)));
}

class LocalisationBuildings final : public Kelvane::DataManagement::LocalisationDataStorageNode {
public:
    static void Describe(TypeBuilder<LocalisationBuildings>& type) { DescribeLocalisationSheet(type, "Buildings"); }
};
class LocalisationClasses final : public Kelvane::DataManagement::LocalisationDataStorageNode {
public:
    static void Describe(TypeBuilder<LocalisationClasses>& type) { DescribeLocalisationSheet(type, "Classes"); }
};
class LocalisationGdpr final : public Kelvane::DataManagement::LocalisationDataStorageNode {
public:
    static void Describe(TypeBuilder<LocalisationGdpr>& type) { DescribeLocalisationSheet(type, "GDPR"); }
};
class LocalisationIdle final : public Kelvane::DataManagement::LocalisationDataStorageNode {
public:
    static void Describe(TypeBuilder<LocalisationIdle>& type) { DescribeLocalisationSheet(type, "Idle"); }
};
class LocalisationLoading final : public Kelvane::DataManagement::LocalisationDataStorageNode {
public:
    static void Describe(TypeBuilder<LocalisationLoading>& type) { DescribeLocalisationSheet(type, "Loading"); }
};
class LocalisationLocalNotifications final : public Kelvane::DataManagement::LocalisationDataStorageNode {
public:
    static void Describe(TypeBuilder<LocalisationLocalNotifications>& type) {
        DescribeLocalisationSheet(type, "Notification");
    }
};
class LocalisationOrnaments final : public Kelvane::DataManagement::LocalisationDataStorageNode {
public:
    static void Describe(TypeBuilder<LocalisationOrnaments>& type) { DescribeLocalisationSheet(type, "Ornaments"); }
};
class LocalisationTemplate final : public Kelvane::DataManagement::LocalisationDataStorageNode {
public:
    static void Describe(TypeBuilder<LocalisationTemplate>& type) { DescribeLocalisationSheet(type, "Template"); }
};
class LocalisationWorlds final : public Kelvane::DataManagement::LocalisationDataStorageNode {
public:
    static void Describe(TypeBuilder<LocalisationWorlds>& type) { DescribeLocalisationSheet(type, "Worlds"); }
};
class LocalisationZones final : public Kelvane::DataManagement::LocalisationDataStorageNode {
public:
    static void Describe(TypeBuilder<LocalisationZones>& type) { DescribeLocalisationSheet(type, "Zones"); }
};

/// Makes the data manager and the sheet row types known to content.
void RegisterTemplateDataTypes();

}  // namespace Template
